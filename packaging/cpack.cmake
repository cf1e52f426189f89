# `make package`: a Debian package of what `cmake --install` installs, under
# /usr, depending on the packages the program needs at run time.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME nupo)
set(CPACK_PACKAGE_VERSION ${NUPO_DISPLAY_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT ${NUPO_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "ヌポの判断: Nupo makes up your mind when you cannot")
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Type a topic and two to seven choices, then click the little mascot Nupo:\n"
    "it picks one of the choices at random, each equally likely, and tells you\n"
    "the verdict. The program is in Japanese.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The Qt libraries come from the binary's own links; the layout names the IPA
# Gothic faces, and no library pulls them in. Built against Qt's private
# headers, the program holds only with the Qt it was built with, which Debian
# names by the ABI its Qt core library provides: qt6-base-abi on Debian 12,
# qt6-base-private-abi from Qt 6.6 on.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-ipafont-gothic, qt6-base-abi (= ${Qt6Core_VERSION}) | qt6-base-private-abi (= ${Qt6Core_VERSION})")
# A Wayland desktop shows the window natively, not through Xwayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
# The debug symbols beside it, as nupo-dbgsym_VERSION_ARCH.ddeb: CPack splits
# them off the unstripped program and strips what the package holds; then
# the symbols' package is made again as Debian makes one (cpack-debug-symbols.cmake).
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/cpack-debug-symbols.cmake)
# Before that, the package's own files (cpack-staging.cmake): Debian's
# copyright file and changelog, the program without the compiler's notes.
set(CPACK_NUPO_OBJCOPY ${CMAKE_OBJCOPY})
set(CPACK_NUPO_PROGRAM ${CMAKE_INSTALL_BINDIR}/nupo)
set(CPACK_NUPO_DOCDIR ${CMAKE_INSTALL_DOCDIR})
set(CPACK_NUPO_DEBIAN_DOCUMENTS ${PROJECT_BINARY_DIR}/packaging/copyright ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/cpack-staging.cmake)
# `make package_source` packs the source tree as it lies; the release is
# `make dist`'s tarball of a commit.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\.git/" "/\\.git$" "/build[^/]*/")

# Every file carries the release's day (midnight UTC, as the changelog says),
# not the time of the build, unless SOURCE_DATE_EPOCH gives another.
string(REGEX MATCH "^([0-9]+)-0*([0-9]+)-0*([0-9]+)$" date "${NUPO_RELEASE_DATE}")
set(year ${CMAKE_MATCH_1})
set(month ${CMAKE_MATCH_2})
set(day ${CMAKE_MATCH_3})
# Days since 1970-01-01 of a date in the Gregorian calendar, counted in years
# that begin in March so that the leap day falls last.
if(month LESS_EQUAL 2)
    math(EXPR year "${year} - 1")
endif()
math(EXPR day_of_year "(153 * ((${month} + 9) % 12) + 2) / 5 + ${day} - 1")
math(EXPR days "${year} * 365 + ${year} / 4 - ${year} / 100 + ${year} / 400 + ${day_of_year} - 719468")
math(EXPR CPACK_NUPO_RELEASE_EPOCH "${days} * 86400")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack-time.cmake)
unset(date)
unset(year)
unset(month)
unset(day)
unset(day_of_year)
unset(days)
include(CPack)
