# Read by CPack before it packages: the release's day as the time of every
# file, where SOURCE_DATE_EPOCH gives none.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ENV{SOURCE_DATE_EPOCH} ${CPACK_NUPO_RELEASE_EPOCH})
endif()
