# Run by CPack once the packages are made: the debug symbols' package made
# again as Debian's own are, as CPack 3.25 writes its md5sums with the
# staging folder's path, the symbols executable and no documents; every
# file is dated as the package's are.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "\\.ddeb$")
        continue()
    endif()
    find_program(DPKG_DEB dpkg-deb REQUIRED)
    set(tree "${CPACK_TOPLEVEL_DIRECTORY}/debug-symbols")
    file(REMOVE_RECURSE "${tree}")
    execute_process(COMMAND ${DPKG_DEB} --raw-extract "${package}" "${tree}" COMMAND_ERROR_IS_FATAL ANY)

    file(GLOB_RECURSE symbols LIST_DIRECTORIES false "${tree}/usr/lib/debug/*.debug")
    foreach(file IN LISTS symbols)
        file(CHMOD "${file}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    endforeach()
    # Its documents are the program's package's, by a link, as Debian's own
    # symbols' packages have them.
    set(documents "${tree}${CPACK_PACKAGING_INSTALL_PREFIX}/share/doc")
    file(MAKE_DIRECTORY "${documents}")
    file(CHMOD "${documents}/.." "${documents}"
        PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    file(CREATE_LINK ${CPACK_PACKAGE_NAME} "${documents}/${CPACK_PACKAGE_NAME}-dbgsym" SYMBOLIC)

    # A link has no sum.
    file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${tree}" "${tree}/usr/*.debug")
    list(SORT files)
    set(sums)
    foreach(file IN LISTS files)
        file(MD5 "${tree}/${file}" sum)
        string(APPEND sums "${sum}  ${file}\n")
    endforeach()
    file(WRITE "${tree}/DEBIAN/md5sums" "${sums}")
    file(CHMOD "${tree}/DEBIAN/md5sums" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

    execute_process(COMMAND find "${tree}" -exec touch --no-dereference --date=@$ENV{SOURCE_DATE_EPOCH} {} +
        COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${DPKG_DEB} --root-owner-group -Zgzip --build "${tree}" "${package}"
        OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE "${tree}")
endforeach()
