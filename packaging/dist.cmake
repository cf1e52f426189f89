# `make dist`: the source release, nupo-VERSION.tar.gz in OUTPUT, of the
# commit checked out as git archives it: every file the commit holds, under
# nupo-VERSION/, dated by the commit, compressed without a name or a time, so
# that the same commit gives the same bytes.
# cmake -DOUTPUT=DIR -P dist.cmake
include(${CMAKE_CURRENT_LIST_DIR}/version.cmake)
set(source "${CMAKE_CURRENT_LIST_DIR}/..")
find_program(GIT git)
find_program(GZIP gzip REQUIRED)
if(NOT GIT OR NOT EXISTS "${source}/.git")
    message(FATAL_ERROR "A release is made from a git checkout; ${source} is none")
endif()
execute_process(COMMAND ${GIT} -C "${source}" status --porcelain --untracked-files=no
    OUTPUT_VARIABLE changed COMMAND_ERROR_IS_FATAL ANY)
if(changed)
    message(WARNING "Changes not committed are not in the release:\n${changed}")
endif()
set(name nupo-${NUPO_DISPLAY_VERSION})
file(MAKE_DIRECTORY "${OUTPUT}")
execute_process(COMMAND ${GIT} -C "${source}" archive --format=tar --prefix=${name}/ HEAD
    COMMAND ${GZIP} -9n
    OUTPUT_FILE "${OUTPUT}/${name}.tar.gz" COMMAND_ERROR_IS_FATAL ANY)
message(STATUS "The release: ${OUTPUT}/${name}.tar.gz")
