# What the program is called as on a desktop and in packages; included before
# any target, as the program shows some of it. Its number and day are in
# version.cmake.
set(NUPO_DEVELOPER "nupo maintainers")

# The application id is the project's own, and so is the domain it is
# named in: the homepage is there unless set otherwise, the screenshots
# published under it in screenshots/. Set empty, the metainfo names neither.
set(NUPO_APP_ID "jp.nupo.handan" CACHE STRING "Reverse-DNS id of the desktop entry, icon and metainfo")
string(REGEX MATCH "^([^.]+)\\.([^.]+)" domain "${NUPO_APP_ID}")
set(NUPO_HOMEPAGE "https://${CMAKE_MATCH_2}.${CMAKE_MATCH_1}" CACHE STRING
    "The project's web home; docs/screenshots/*.png are published under it, in screenshots/")
unset(domain)
set(NUPO_MAINTAINER "nupo maintainers <maintainers@nupo.example>" CACHE STRING "Maintainer of the Debian package")
