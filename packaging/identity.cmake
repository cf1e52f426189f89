# What the program is called as on a desktop and in packages; included before
# any target, as the program shows some of it. Its number and day are in
# version.cmake.
set(NUPO_DEVELOPER "nupo maintainers")

# The application id is the project's own. The project has no web home yet:
# where it has one, NUPO_HOMEPAGE names it in the metainfo, with the
# screenshots published under it; until then the metainfo names neither.
set(NUPO_APP_ID "jp.nupo.handan" CACHE STRING "Reverse-DNS id of the desktop entry, icon and metainfo")
set(NUPO_HOMEPAGE "" CACHE STRING
    "The project's web home; docs/screenshots/*.png are published under it, in screenshots/")
set(NUPO_MAINTAINER "nupo maintainers <maintainers@nupo.example>" CACHE STRING "Maintainer of the Debian package")
