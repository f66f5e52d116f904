# The Windows build from the main build: where MinGW-w64 is installed, every build runs the
# `windows` preset's build (build-windows/Vantrel.exe), so that the tests that run the launcher
# under Wine find it made from the same sources. Without MinGW-w64 those tests skip. The
# sanitizer build leaves it to the default one, so that two builds never share its folder at once.
set(VANTREL_WINDOWS_PROGRAM ${CMAKE_SOURCE_DIR}/build-windows/Vantrel.exe)
find_program(VANTREL_MINGW_CXX x86_64-w64-mingw32-g++)
if(VANTREL_MINGW_CXX AND NOT VANTREL_SANITIZE)
    # Its own build tree, configured the first time (later builds configure it again themselves
    # when its build files change); its ninja is held to a few jobs beside this build's.
    add_custom_target(vantrel_windows_program ALL
        COMMAND test -f build-windows/build.ninja || ${CMAKE_COMMAND} --preset windows
            -DVANTREL_PANEL_IDENTITY=${VANTREL_PANEL_IDENTITY} > /dev/null
        COMMAND ${CMAKE_COMMAND} --build ${CMAKE_SOURCE_DIR}/build-windows --parallel 4
        WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
        COMMENT "The launcher for Windows: build-windows/Vantrel.exe"
        USES_TERMINAL)
endif()
