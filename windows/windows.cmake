# The Windows build: build-windows/Vantrel.exe, a static PE32+ of MinGW-w64 that runs on desktop
# Windows and Wine. Three parts, linked together:
#   - the launcher (launcher/), compiled as the device's toolchain takes it: C++03 on a 16-bit
#     wchar_t over MinGW-w64's own Windows headers, only the framework's headers and the device's
#     own calls coming from the project (platform/include/device); devicebase.h stands in for
#     what the device's windows.h has beyond desktop Windows'. Its resources are compiled by
#     windres.
#   - the class framework (platform/framework/), the same sources as the panel's, over real
#     Win32, with the text routines of platform/text/ it uses;
#   - the device's part desktop Windows lacks (windows/): the panel's drivers, the device's calls
#     and the trace. The launcher's and the framework's calls that the panel traces reach it
#     through routed_calls.h, included before every source of theirs (docs/windows.md).
enable_language(RC)

# Headers of platform/ are included by their path from the repository's root; only the folders
# the Windows build compiles are reachable, through links of their own.
set(VANTREL_WINDOWS_ROOT ${CMAKE_BINARY_DIR}/layers/windows)
file(REMOVE_RECURSE ${VANTREL_WINDOWS_ROOT})
file(MAKE_DIRECTORY ${VANTREL_WINDOWS_ROOT}/platform)
foreach(folder text framework devices)
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/platform/${folder}
        ${VANTREL_WINDOWS_ROOT}/platform/${folder} SYMBOLIC)
endforeach()

set(VANTREL_WINDOWS_WARNINGS -Wall -Wextra -Werror)
# Forced includes, kept whole: CMake would otherwise fold the repeated -include into one.
set(VANTREL_FORCED_INCLUDES "SHELL:-include ${CMAKE_SOURCE_DIR}/windows/routed_calls.h"
    "SHELL:-include devicebase.h")

# The text routines the framework's strings use.
add_library(vantrel_windows_text STATIC
    platform/text/utf.cpp platform/text/case_fold.cpp platform/text/format.cpp
    platform/text/wide_string.cpp platform/devices/device_name.cpp)
target_compile_features(vantrel_windows_text PUBLIC cxx_std_20)
target_compile_options(vantrel_windows_text PRIVATE ${VANTREL_WINDOWS_WARNINGS})
target_include_directories(vantrel_windows_text PUBLIC ${VANTREL_WINDOWS_ROOT})

# The class framework over real Win32.
file(GLOB FRAMEWORK_SOURCES CONFIGURE_DEPENDS platform/framework/*.cpp)
add_library(vantrel_windows_framework STATIC ${FRAMEWORK_SOURCES})
target_compile_features(vantrel_windows_framework PUBLIC cxx_std_20)
# Its units are wchar_t, seen as char16_t by the text routines (utf16_units.h).
target_compile_options(vantrel_windows_framework PRIVATE ${VANTREL_WINDOWS_WARNINGS} -fno-strict-aliasing
    ${VANTREL_FORCED_INCLUDES})
target_compile_definitions(vantrel_windows_framework PUBLIC UNICODE _UNICODE)
target_include_directories(vantrel_windows_framework PUBLIC
    ${CMAKE_SOURCE_DIR}/platform/include/device)
target_link_libraries(vantrel_windows_framework PUBLIC vantrel_windows_text)

# The device's part that desktop Windows lacks.
file(GLOB DEVICE_PART_SOURCES CONFIGURE_DEPENDS windows/*.cpp)
list(REMOVE_ITEM DEVICE_PART_SOURCES ${CMAKE_SOURCE_DIR}/windows/main.cpp)
add_library(vantrel_windows_device STATIC ${DEVICE_PART_SOURCES})
target_compile_features(vantrel_windows_device PUBLIC cxx_std_20)
target_compile_options(vantrel_windows_device PRIVATE ${VANTREL_WINDOWS_WARNINGS})
target_compile_definitions(vantrel_windows_device PRIVATE UNICODE _UNICODE
    VANTREL_PANEL_IDENTITY="${VANTREL_PANEL_IDENTITY}")
target_include_directories(vantrel_windows_device PRIVATE ${CMAKE_SOURCE_DIR}
    ${CMAKE_SOURCE_DIR}/platform/include/device)
target_link_libraries(vantrel_windows_device PUBLIC vantrel_windows_text)

# The launcher, and the program. The device check (`make device-check`) is this build.
file(GLOB_RECURSE LAUNCHER_SOURCES CONFIGURE_DEPENDS launcher/*.cpp)
add_executable(vantrel_windows WIN32 ${LAUNCHER_SOURCES} launcher/res/Vantrel.rc windows/main.cpp)
set_target_properties(vantrel_windows PROPERTIES OUTPUT_NAME Vantrel
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
# The entry point is the device part's, in the program itself so that the C runtime's start finds
# it; it is C++20, the launcher's sources C++03.
set_source_files_properties(windows/main.cpp PROPERTIES COMPILE_OPTIONS "-std=c++20"
    INCLUDE_DIRECTORIES "${CMAKE_SOURCE_DIR}")
target_compile_options(vantrel_windows PRIVATE
    $<$<COMPILE_LANGUAGE:CXX>:-std=c++03 -Wall -Werror>
    "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${CMAKE_SOURCE_DIR}/windows/routed_calls.h>"
    "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include devicebase.h>")
target_compile_definitions(vantrel_windows PRIVATE UNICODE _UNICODE)
target_include_directories(vantrel_windows PRIVATE platform/include/device launcher
    launcher/res ${CMAKE_BINARY_DIR}/generated)
# Static, so that it needs nothing but Windows (or Wine); wWinMain is the device part's.
target_link_options(vantrel_windows PRIVATE -static -municode)
target_link_libraries(vantrel_windows PRIVATE
    -Wl,--start-group vantrel_windows_framework vantrel_windows_device -Wl,--end-group
    comdlg32 comctl32 gdi32 user32 shell32)
