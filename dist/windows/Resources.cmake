# Vexilo.exe's Windows resources: the icon (every size of dist/icons/png/ in one .ico, made
# by make_ico.py), the version record (Vexilo.rc.in, from the project's version) and the
# manifest (Vexilo.manifest); and the GUI subsystem, so that no console window opens.
# Included by app/CMakeLists.txt for a Windows build.

find_program(VEXILO_HOST_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)

function(vexilo_windows_resources target)
    set(here ${PROJECT_SOURCE_DIR}/dist/windows)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/windows-resources)
    file(MAKE_DIRECTORY ${out})

    set(pngs)
    foreach(size IN LISTS VEXILO_ICON_SIZES)
        list(APPEND pngs ${PROJECT_SOURCE_DIR}/dist/icons/png/vexilo-${size}.png)
    endforeach()
    add_custom_command(OUTPUT ${out}/vexilo.ico
        COMMAND ${VEXILO_HOST_PYTHON} ${here}/make_ico.py ${out}/vexilo.ico ${pngs}
        DEPENDS ${here}/make_ico.py ${pngs}
        COMMENT "Making the program's icon, vexilo.ico"
        VERBATIM)
    add_custom_target(${target}_icon DEPENDS ${out}/vexilo.ico)

    set(VEXILO_RC_VERSION_COMMAS
        "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},${PROJECT_VERSION_TWEAK}")
    set(VEXILO_RC_VERSION
        "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.${PROJECT_VERSION_TWEAK}")
    configure_file(${here}/Vexilo.manifest.in ${out}/Vexilo.manifest @ONLY)
    configure_file(${here}/Vexilo.rc.in ${out}/Vexilo.rc @ONLY)
    set_source_files_properties(${out}/Vexilo.rc PROPERTIES
        OBJECT_DEPENDS "${out}/vexilo.ico;${out}/Vexilo.manifest")
    target_sources(${target} PRIVATE ${out}/Vexilo.rc)
    add_dependencies(${target} ${target}_icon)
    set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE TRUE)
endfunction()
