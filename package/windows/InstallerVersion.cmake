# The installer's ProductVersion for a release of Orvanel. Windows Installer reads a version as
# major.minor.build, major and minor at most 255 and build at most 65535, and a newer installer
# replaces an older one only when its version compares greater: 0.812 as it stands has a minor
# part of 812. Orvanel's versions are decimal fractions, ordered as numbers (0.79 < 0.8 < 0.811 <
# 0.812), so the fraction's first five digits, with zeros appended, become two digits of minor and
# three of build:
#
#   0.79 -> 0.79.0   0.8 -> 0.80.0   0.811 -> 0.81.100   0.812 -> 0.81.200   1.0 -> 1.0.0
#
# which orders as the fractions do, for every version of up to five decimals. A release of two
# decimals keeps the three parts its version read as when installers carried it as it stands
# (0.79 is 0.79.0), and one of one decimal reads less as it stands (0.8.0 against 0.80.0), so an
# installer replaces those too.
#
# In a build, include it and call orvanel_installer_version(<version> <variable>); as a script,
# cmake -DVERSION=<version> -P InstallerVersion.cmake prints the mapping of one version.
function(orvanel_installer_version version variable)
    if(NOT version MATCHES "^([0-9]+)\\.([0-9]+)$")
        message(FATAL_ERROR "The installer's version is made from <major>.<decimals>, not ${version}")
    endif()
    set(major ${CMAKE_MATCH_1})
    set(decimals ${CMAKE_MATCH_2})
    string(LENGTH ${decimals} length)
    if(major GREATER 255 OR length GREATER 5)
        message(FATAL_ERROR "${version} is beyond the installer's versions: a major part up to "
            "255 and up to five decimals")
    endif()
    string(SUBSTRING "${decimals}00000" 0 5 decimals)
    string(SUBSTRING ${decimals} 0 2 minor)
    string(SUBSTRING ${decimals} 2 3 build)
    # Decimal, whatever zeros lead.
    math(EXPR minor "1${minor} - 100")
    math(EXPR build "1${build} - 1000")
    set(${variable} ${major}.${minor}.${build} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE AND DEFINED VERSION)
    orvanel_installer_version(${VERSION} installer_version)
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo ${installer_version})
endif()
