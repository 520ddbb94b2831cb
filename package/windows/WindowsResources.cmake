# The resources of the Windows build's files: every file's version, and the program's icon and
# manifest.
set(windows_resources ${CMAKE_CURRENT_LIST_DIR})
# Windows versions have four numbers: 0.812 is 0.812.0.0.
set(version_parts)
foreach(part MAJOR MINOR PATCH TWEAK)
    if(PROJECT_VERSION_${part} STREQUAL "")
        list(APPEND version_parts 0)
    else()
        list(APPEND version_parts ${PROJECT_VERSION_${part}})
    endif()
endforeach()
list(JOIN version_parts "," version_commas)
list(JOIN version_parts "." version_dots)

# Gives target a VERSIONINFO from the project version, described as description.
function(orvanel_windows_version target description)
    set(file_description ${description})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
        set(file_name ${target}.exe)
        set(file_type VFT_APP)
    else()
        set(file_name ${target}.dll)
        set(file_type VFT_DLL)
    endif()
    configure_file(${windows_resources}/VersionInfo.rc.in ${target}-version.rc @ONLY)
    target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}-version.rc)
endfunction()

# Gives a program its icon, drawn from the Linux icon's picture at the sizes Windows shows (16 px
# in lists to 256 px in Explorer's largest view), its manifest, made from the template manifest
# (orvanel.manifest.in for the windowed program, orvanel-convert.manifest.in for the console
# command), and its version, described as description.
function(orvanel_windows_program target svg description manifest)
    find_program(RSVG_CONVERT rsvg-convert REQUIRED)
    find_program(ICOTOOL icotool REQUIRED)
    set(pictures)
    set(commands)
    foreach(size 16 20 24 32 40 48 64 96 128 256)
        set(png ${CMAKE_CURRENT_BINARY_DIR}/icon-${size}.png)
        list(APPEND commands COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${svg})
        # The largest stays PNG inside the icon, as Windows itself stores it.
        if(size EQUAL 256)
            list(APPEND pictures -r ${png})
        else()
            list(APPEND pictures ${png})
        endif()
    endforeach()
    set(icon ${CMAKE_CURRENT_BINARY_DIR}/${target}.ico)
    add_custom_command(OUTPUT ${icon} ${commands}
        COMMAND ${ICOTOOL} -c -o ${icon} ${pictures}
        DEPENDS ${svg} VERBATIM)

    set(file_name ${target}.exe)
    set(file_description ${description})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${windows_resources}/${manifest})
    set(manifest_file ${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest)
    configure_file(${windows_resources}/${manifest} ${manifest_file} @ONLY)
    set(manifest ${manifest_file})
    configure_file(${windows_resources}/Orvanel.rc.in ${target}.rc @ONLY)
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${icon};${manifest}")
    target_sources(${target} PRIVATE ${rc})
    orvanel_windows_version(${target} "${description}")
endfunction()
