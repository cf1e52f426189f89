# Run by CPack on what it installed, before it splits the debug symbols off:
# takes the compiler's notes (.comment, .note) out of the program.
execute_process(COMMAND ${CPACK_NUPO_OBJCOPY} --remove-section=.comment --remove-section=.note
    ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/${CPACK_NUPO_PROGRAM} COMMAND_ERROR_IS_FATAL ANY)
