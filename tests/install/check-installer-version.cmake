# The installer's versions (package/windows/InstallerVersion.cmake) order as Orvanel's releases do
# and stay within Windows Installer's limits: every release of package/changelog (the newest
# first there), and releases to come, each later one here compared greater part by part, as
# Windows Installer compares them.
# cmake -DSOURCE=<the source folder> -P check-installer-version.cmake
include(${SOURCE}/package/windows/InstallerVersion.cmake)

# Oldest first: one, two, three and more decimals beside one another, and a new major version.
set(releases 0.09 0.1 0.11 0.111 0.2 0.79 0.799 0.8 0.80001 0.801 0.81 0.811 0.8111 0.812
    0.8125 0.813 0.9 0.95 0.999 0.99999 1.0 1.01 1.1 2.0 255.99999)

file(STRINGS ${SOURCE}/package/changelog entries REGEX "^orvanel \\(")
set(changelog)
foreach(entry IN LISTS entries)
    string(REGEX REPLACE "^orvanel \\(([^)]+)\\).*" "\\1" version "${entry}")
    list(PREPEND changelog ${version})
endforeach()
if(NOT changelog)
    message(FATAL_ERROR "package/changelog names no release")
endif()

set(failures 0)
foreach(list releases changelog)
    set(previous)
    set(previous_installer)
    foreach(version IN LISTS ${list})
        orvanel_installer_version(${version} installer)
        if(NOT installer MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)$"
            OR CMAKE_MATCH_1 GREATER 255 OR CMAKE_MATCH_2 GREATER 255
            OR CMAKE_MATCH_3 GREATER 65535)
            message(SEND_ERROR "${version} becomes ${installer}, beyond the installer's limits")
            math(EXPR failures "${failures} + 1")
        endif()
        if(previous AND NOT installer VERSION_GREATER previous_installer)
            message(SEND_ERROR "${version} (${installer}) does not come after ${previous} "
                "(${previous_installer})")
            math(EXPR failures "${failures} + 1")
        endif()
        message(STATUS "${version} -> ${installer}")
        set(previous ${version})
        set(previous_installer ${installer})
    endforeach()
endforeach()
if(failures)
    message(FATAL_ERROR "${failures} failed")
endif()
