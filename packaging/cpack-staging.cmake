# Run by CPack on what it installed, before it splits the debug symbols off;
# a source package has nothing of this.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
# Debian's copyright file and changelog in place of the licence alone.
file(REMOVE "${root}/${CPACK_NUPO_DOCDIR}/LICENSE")
file(COPY ${CPACK_NUPO_DEBIAN_DOCUMENTS} DESTINATION "${root}/${CPACK_NUPO_DOCDIR}"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
# The compiler's notes (.comment, .note) go, as Debian's own packages lose
# them, unless nothing is to be stripped.
if(NOT "$ENV{DEB_BUILD_OPTIONS}" MATCHES "(^|[ ,])nostrip([ ,]|$)")
    execute_process(COMMAND ${CPACK_NUPO_OBJCOPY} --remove-section=.comment --remove-section=.note
        "${root}/${CPACK_NUPO_PROGRAM}" COMMAND_ERROR_IS_FATAL ANY)
endif()
