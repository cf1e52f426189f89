# The release's number and day, set here alone. CHANGELOG.md's first heading
# and the manual page's title line name them too; configuring stops where
# either says otherwise. Included before project(), and by dist.cmake.

set(NUPO_VERSION 1.0.0.1)
set(NUPO_RELEASE_DATE 2026-12-22)

# The version as the program shows it: major, minor in two digits and the
# fourth number in four, so that 1.0.0.1 is written 1.00.0001.
string(REGEX MATCH "^([0-9]+)\\.([0-9]+)\\.([0-9]+)\\.([0-9]+)$" parts "${NUPO_VERSION}")
if(NOT parts OR NOT CMAKE_MATCH_3 EQUAL 0)
    message(FATAL_ERROR "The shown version has a place for four numbers, the third 0, not for ${NUPO_VERSION}")
endif()
function(nupo_zero_padded out value width)
    string(LENGTH "${value}" length)
    set(padded "${value}")
    if(length LESS width)
        math(EXPR zeros "${width} - ${length}")
        string(REPEAT "0" ${zeros} padding)
        set(padded "${padding}${value}")
    endif()
    set(${out} "${padded}" PARENT_SCOPE)
endfunction()
set(major "${CMAKE_MATCH_1}")
nupo_zero_padded(minor "${CMAKE_MATCH_2}" 2)
nupo_zero_padded(tweak "${CMAKE_MATCH_4}" 4)
set(NUPO_DISPLAY_VERSION "${major}.${minor}.${tweak}")

set(release_root "${CMAKE_CURRENT_LIST_DIR}/..")
file(STRINGS "${release_root}/CHANGELOG.md" heading REGEX "^## " LIMIT_COUNT 1 ENCODING UTF-8)
if(NOT heading STREQUAL "## ${NUPO_DISPLAY_VERSION} — ${NUPO_RELEASE_DATE}")
    message(FATAL_ERROR "CHANGELOG.md's first release reads \"${heading}\"; packaging/version.cmake gives "
        "\"## ${NUPO_DISPLAY_VERSION} — ${NUPO_RELEASE_DATE}\"")
endif()
file(STRINGS "${release_root}/packaging/nupo.1" title REGEX "^\\.TH " LIMIT_COUNT 1)
if(NOT title MATCHES "^\\.TH NUPO 1 ${NUPO_RELEASE_DATE} \"nupo ${NUPO_DISPLAY_VERSION}\" ")
    message(FATAL_ERROR "The manual page's title line reads '${title}'; packaging/version.cmake gives "
        "${NUPO_DISPLAY_VERSION} of ${NUPO_RELEASE_DATE}")
endif()
unset(parts)
unset(major)
unset(minor)
unset(tweak)
unset(release_root)
unset(heading)
unset(title)
