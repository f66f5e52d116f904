# The platform's libraries: one static library a folder of platform/, whose headers only it and
# the libraries that link it can include, and whose calls the build checks against what it links.
#
#   vantrel_platform_library(NAME [FOLDER folder] [FILES stem...] [EXCLUDE stem...] [PIC]
#       [DEPENDS name...] [LIBS target...] [SEES name...])
#
# Makes the library platform_NAME of the sources in platform/FOLDER (NAME unless given) and the
# folders below it, or of the files platform/STEM.* alone. A folder or file that another library
# claims belongs to that library, whichever is declared first; EXCLUDE claims files for no library
# (a program's own sources). DEPENDS names the platform libraries it uses, LIBS the others; SEES
# names platform libraries whose headers it includes without calling their code (the interfaces a
# module implements). PIC builds it so that a module may link it.
#
# Each library's headers are reached through a root of its own in the build tree,
# layers/platform_NAME/platform/..., that holds a link to each header it owns; that root is its
# public include path, so a library that does not link it cannot include them.
#
# For each library the build links a program of the whole archive and what it declares, so a
# call into a library it does not link fails the build as an undefined reference.

set(VANTREL_LAYERS ${CMAKE_BINARY_DIR}/layers)
set(VANTREL_LINK_CHECK_MAIN ${VANTREL_LAYERS}/link_check.cpp)
file(CONFIGURE OUTPUT ${VANTREL_LINK_CHECK_MAIN}
    CONTENT "// The program that checks a platform library's link; it is never run.\nint main() {}\n")

# The ground every layer stands on: the facade headers, which the system's code includes (the
# class framework and the device's own calls in platform/include/device, the core library and
# the C library's wide routines in platform/include/win32), and the platform's own error and
# fault types.
add_library(platform_ground INTERFACE)
file(REMOVE_RECURSE ${VANTREL_LAYERS}/platform_ground)
file(MAKE_DIRECTORY ${VANTREL_LAYERS}/platform_ground/platform)
foreach(header result.h fault.h)
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/platform/${header}
        ${VANTREL_LAYERS}/platform_ground/platform/${header} SYMBOLIC)
endforeach()
target_include_directories(platform_ground INTERFACE
    ${CMAKE_SOURCE_DIR}/platform/include/device ${CMAKE_SOURCE_DIR}/platform/include/win32
    ${VANTREL_LAYERS}/platform_ground)
# A touch of memory the panel's program may not touch throws from the instruction that made it
# (platform/panel/access_trap.h), in the platform and in everything built on it.
target_compile_options(platform_ground INTERFACE -fnon-call-exceptions)
# The sources' folder is no part of it: a program looks only relative to itself
# (platform/install/).
target_compile_definitions(platform_ground INTERFACE VANTREL_VERSION="${PROJECT_VERSION}")

# The files below platform/ that belong to TARGET: those under its claims for which no longer
# claim of another owner matches.
function(_vantrel_platform_files target out_sources out_headers)
    get_property(claims GLOBAL PROPERTY VANTREL_PLATFORM_CLAIMS)
    get_property(own TARGET ${target} PROPERTY VANTREL_CLAIMS)
    set(candidates "")
    foreach(prefix ${own})
        if(prefix MATCHES "/$")
            file(GLOB_RECURSE found LIST_DIRECTORIES false CONFIGURE_DEPENDS
                ${CMAKE_SOURCE_DIR}/platform/${prefix}*.cpp ${CMAKE_SOURCE_DIR}/platform/${prefix}*.h)
        else()
            file(GLOB found LIST_DIRECTORIES false CONFIGURE_DEPENDS
                ${CMAKE_SOURCE_DIR}/platform/${prefix}cpp ${CMAKE_SOURCE_DIR}/platform/${prefix}h)
        endif()
        list(APPEND candidates ${found})
    endforeach()
    set(sources "")
    set(headers "")
    foreach(file ${candidates})
        file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR}/platform ${file})
        set(owner "")
        set(owner_length -1)
        foreach(claim ${claims})
            string(REPLACE "|" ";" claim ${claim})
            list(GET claim 0 claimant)
            list(GET claim 1 prefix)
            string(LENGTH "${prefix}" length)
            string(FIND "${relative}" "${prefix}" at)
            if(at EQUAL 0 AND length GREATER owner_length)
                set(owner ${claimant})
                set(owner_length ${length})
            endif()
        endforeach()
        if(owner STREQUAL target)
            if(file MATCHES "\\.cpp$")
                list(APPEND sources ${file})
            else()
                list(APPEND headers ${relative})
            endif()
        endif()
    endforeach()
    set(${out_sources} ${sources} PARENT_SCOPE)
    set(${out_headers} ${headers} PARENT_SCOPE)
endfunction()

# Gives TARGET the sources it owns and a root with a link to each header it owns.
function(_vantrel_platform_fill target)
    _vantrel_platform_files(${target} sources headers)
    set_property(TARGET ${target} PROPERTY SOURCES ${sources})
    set(root ${VANTREL_LAYERS}/${target})
    file(REMOVE_RECURSE ${root})
    foreach(header ${headers})
        cmake_path(GET header PARENT_PATH folder)
        file(MAKE_DIRECTORY ${root}/platform/${folder})
        file(CREATE_LINK ${CMAKE_SOURCE_DIR}/platform/${header} ${root}/platform/${header} SYMBOLIC)
    endforeach()
endfunction()

function(vantrel_platform_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "PIC" "FOLDER" "FILES;EXCLUDE;DEPENDS;LIBS;SEES")
    set(target platform_${name})
    if(arg_FILES)
        list(TRANSFORM arg_FILES APPEND "." OUTPUT_VARIABLE own)
    elseif(arg_FOLDER)
        set(own "${arg_FOLDER}/")
    else()
        set(own "${name}/")
    endif()
    list(TRANSFORM arg_EXCLUDE APPEND "." OUTPUT_VARIABLE excluded)

    # The libraries declared before it whose folders hold what it claims give it up.
    get_property(libraries GLOBAL PROPERTY VANTREL_PLATFORM_LIBRARIES)
    set(enclosing "")
    foreach(library ${libraries})
        get_property(claims TARGET ${library} PROPERTY VANTREL_CLAIMS)
        foreach(claim ${claims})
            foreach(prefix ${own})
                string(FIND "${prefix}" "${claim}" at)
                if(at EQUAL 0)
                    list(APPEND enclosing ${library})
                endif()
            endforeach()
        endforeach()
    endforeach()
    foreach(prefix ${own})
        set_property(GLOBAL APPEND PROPERTY VANTREL_PLATFORM_CLAIMS "${target}|${prefix}")
    endforeach()
    foreach(prefix ${excluded})
        set_property(GLOBAL APPEND PROPERTY VANTREL_PLATFORM_CLAIMS "-|${prefix}")
    endforeach()
    set_property(GLOBAL APPEND PROPERTY VANTREL_PLATFORM_LIBRARIES ${target})

    add_library(${target} STATIC)
    set_property(TARGET ${target} PROPERTY VANTREL_CLAIMS ${own})
    _vantrel_platform_fill(${target})
    list(REMOVE_DUPLICATES enclosing)
    foreach(library ${enclosing})
        _vantrel_platform_fill(${library})
    endforeach()

    target_include_directories(${target} PUBLIC ${VANTREL_LAYERS}/${target})
    target_compile_options(${target} PRIVATE ${VANTREL_WARNINGS})
    list(TRANSFORM arg_DEPENDS PREPEND platform_)
    target_link_libraries(${target} PUBLIC platform_ground ${arg_DEPENDS} ${arg_LIBS})
    foreach(seen ${arg_SEES})
        target_include_directories(${target} PUBLIC ${VANTREL_LAYERS}/platform_${seen})
    endforeach()
    if(arg_PIC)
        # A module's copy calls its own routines directly, as the program's does.
        set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
        target_compile_options(${target} PRIVATE -fno-semantic-interposition)
    endif()

    set(check link_check_${name})
    add_executable(${check} ${VANTREL_LINK_CHECK_MAIN})
    # Only its link counts, so it keeps no symbols.
    target_link_options(${check} PRIVATE LINKER:--strip-all
        LINKER:--whole-archive $<TARGET_FILE:${target}> LINKER:--no-whole-archive)
    target_link_libraries(${check} PRIVATE ${target})
    set_target_properties(${check} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VANTREL_LAYERS}/checks)
endfunction()

# An include root of folders outside platform/ (the system's, the tools'), as links to them.
function(vantrel_folder_root target)
    set(root ${VANTREL_LAYERS}/${target})
    file(REMOVE_RECURSE ${root})
    foreach(folder ${ARGN})
        cmake_path(GET folder PARENT_PATH parent)
        file(MAKE_DIRECTORY ${root}/${parent})
        file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    endforeach()
    target_include_directories(${target} PUBLIC ${root})
endfunction()
