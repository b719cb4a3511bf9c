# The Windows build, cross-compiled on Debian (./vexilo windows), included by the top
# CMakeLists.txt after Qt is found:
#
#   1. GoogleTest from its source (Debian's googletest package ships it in
#      /usr/src/googletest), built with the cross compiler, since Debian has no MinGW build
#      of it;
#   2. Boost's headers (libboost-math-dev) in a folder of their own, which need no building;
#   3. the MinGW runtime's folders (VEXILO_MINGW_RUNTIME_DIRS), where the program's C++
#      runtime DLLs come from;
#   4. the test binaries run under Wine: build-windows/wine-run.sh is the emulator that ctest
#      starts each of them with (CMAKE_CROSSCOMPILING_EMULATOR), in a Wine prefix of the
#      build tree's own, as an ordinary user, with a copy of Qt's runtime in the tree.

# -- 1. GoogleTest -----------------------------------------------------------------------------
set(VEXILO_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's source, built for Windows")
if(EXISTS ${VEXILO_GTEST_SOURCE}/CMakeLists.txt)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
    add_subdirectory(${VEXILO_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    # (GoogleTest's own CMakeLists.txt names them so from 1.12 on.)
    if(NOT TARGET GTest::gtest)
        add_library(GTest::gtest ALIAS gtest)
        add_library(GTest::gmock ALIAS gmock)
    endif()
    set(GTest_FOUND TRUE)
else()
    message(STATUS "GoogleTest's source not found in ${VEXILO_GTEST_SOURCE}: the tests are left out")
    set(GTest_FOUND FALSE)
endif()

# -- 2. Boost's headers ------------------------------------------------------------------------
# Only boost/: the build machine's /usr/include holds glibc's headers too, which must never
# reach the Windows compiler.
set(VEXILO_BOOST_HEADERS /usr/include/boost CACHE PATH "Boost's headers (the folder boost/)")
set(boost_root ${CMAKE_BINARY_DIR}/boost-headers)
file(MAKE_DIRECTORY ${boost_root})
if(NOT EXISTS ${boost_root}/boost)
    file(CREATE_LINK ${VEXILO_BOOST_HEADERS} ${boost_root}/boost SYMBOLIC)
endif()
set(Boost_INCLUDE_DIR ${boost_root} CACHE PATH "Boost's headers for the Windows build" FORCE)
set(Boost_NO_BOOST_CMAKE ON)

# -- 3. The MinGW runtime ----------------------------------------------------------------------
set(VEXILO_MINGW_RUNTIME_DIRS)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
        message(FATAL_ERROR "The MinGW runtime's ${dll} is missing (${path})")
    endif()
    get_filename_component(dir "${path}" DIRECTORY)
    get_filename_component(dir "${dir}" REALPATH)
    list(APPEND VEXILO_MINGW_RUNTIME_DIRS ${dir})
endforeach()
list(REMOVE_DUPLICATES VEXILO_MINGW_RUNTIME_DIRS)

# -- 4. Wine -----------------------------------------------------------------------------------
get_filename_component(VEXILO_QT_PREFIX "${Qt6_DIR}/../../.." ABSOLUTE)
# Qt's DLLs and plugins and the MinGW runtime, copied into the tree for the tests: the
# ordinary user Wine runs as may not read the machine's Qt cache (under root's home). Qt
# finds its plugins beside its DLLs' folder (plugins/ next to bin/).
set(VEXILO_TEST_RUNTIME ${CMAKE_BINARY_DIR}/qt-runtime)
file(GLOB qt_dlls ${VEXILO_QT_PREFIX}/bin/*.dll)
set(runtime_dlls)
foreach(dir ${VEXILO_MINGW_RUNTIME_DIRS})
    foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
        if(EXISTS ${dir}/${dll})
            list(APPEND runtime_dlls ${dir}/${dll})
        endif()
    endforeach()
endforeach()
file(COPY ${qt_dlls} ${runtime_dlls} DESTINATION ${VEXILO_TEST_RUNTIME}/bin)
file(COPY ${VEXILO_QT_PREFIX}/plugins DESTINATION ${VEXILO_TEST_RUNTIME})
# The folder as Wine sees it (its drive Z: is the build machine's /).
string(REPLACE "/" "\\" VEXILO_WINE_PATH "Z:${VEXILO_TEST_RUNTIME}/bin")
set(VEXILO_WINEPREFIX ${CMAKE_BINARY_DIR}/wine CACHE PATH "The Wine prefix the tests run in")
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in ${CMAKE_BINARY_DIR}/wine-run.sh
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE
               @ONLY)
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    # --test: a run that Wine failed to bring up is started once more (wine-run.sh.in).
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run.sh --test)
endif()
