# What the program is called and numbered as on a desktop and in packages;
# included before any target, as the program shows some of it.

# The version as the program shows it: major, minor in two digits and the
# fourth number in four, so that 1.0.0.1 is written 1.00.0001.
if(NOT PROJECT_VERSION_PATCH EQUAL 0)
    message(FATAL_ERROR "The shown version has no place for the third number of ${PROJECT_VERSION}")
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

nupo_zero_padded(minor "${PROJECT_VERSION_MINOR}" 2)
nupo_zero_padded(tweak "${PROJECT_VERSION_TWEAK}" 4)
set(NUPO_DISPLAY_VERSION "${PROJECT_VERSION_MAJOR}.${minor}.${tweak}")
unset(minor)
unset(tweak)
set(NUPO_RELEASE_DATE "2026-12-22")
set(NUPO_DEVELOPER "nupo maintainers")

# The project has no web home yet: the application id is its own, while the
# screenshots' address and the maintainer are to be set when it has one.
set(NUPO_APP_ID "jp.nupo.handan" CACHE STRING "Reverse-DNS id of the desktop entry, icon and metainfo")
set(NUPO_SCREENSHOTS_URL "https://nupo.example/screenshots" CACHE STRING
    "Web address where docs/screenshots/*.png are published")
set(NUPO_MAINTAINER "nupo maintainers <maintainers@nupo.example>" CACHE STRING "Maintainer of the Debian package")
