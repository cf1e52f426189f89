# Read by CPack before it packages: the release's day as the time of every
# file, where SOURCE_DATE_EPOCH gives none; no debug symbols split off where
# DEB_BUILD_OPTIONS holds nostrip, as the program keeps them.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ENV{SOURCE_DATE_EPOCH} ${CPACK_NUPO_RELEASE_EPOCH})
endif()
if("$ENV{DEB_BUILD_OPTIONS}" MATCHES "(^|[ ,])nostrip([ ,]|$)")
    set(CPACK_DEBIAN_DEBUGINFO_PACKAGE OFF)
endif()
