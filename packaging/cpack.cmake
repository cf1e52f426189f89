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
# Gothic faces, and no library pulls them in.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic")
# A Wayland desktop shows the window natively, not through Xwayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
include(CPack)
