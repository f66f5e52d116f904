# The platform's libraries: one static library a folder of platform/ (or a few files of one),
# whose headers only it and the libraries that link it can include, and whose calls the build
# checks against what it declares.
#
#   vantrel_platform_library(NAME [FOLDER folder] [FILES stem...] [EXCLUDE stem...] [PIC]
#       [PUBLIC_DEPENDS name...] [DEPENDS name...] [PUBLIC_LIBS target...] [LIBS target...]
#       [PUBLIC_SEES name...] [SEES name...])
#
# Makes the library platform_NAME of the sources in platform/FOLDER (NAME unless given) and the
# folders below it, or of the files platform/STEM.* alone. A folder or file that another library
# claims belongs to that library, whichever is declared first; EXCLUDE claims files for no library
# (a program's own sources). PIC builds it so that a module may link it.
#
# What a library uses it declares itself; what it declares is private to it unless its own
# headers need it:
#   DEPENDS         platform libraries its sources use (include and call);
#   PUBLIC_DEPENDS  those its headers include, which whoever includes its headers needs too;
#   LIBS, PUBLIC_LIBS  the same for libraries outside the platform;
#   SEES, PUBLIC_SEES  platform libraries whose headers it includes without calling their code
#                   (the interfaces a module implements, a module's entry point).
# So a library sees the headers of what it declares and of their PUBLIC_DEPENDS, and nothing
# else: a framework source that includes the window manager fails to compile unless the
# framework declares the window manager. Libraries are declared from the bottom up: a library
# names only libraries declared before it (SEES aside, which may name a module's library
# declared later).
#
# Each library's headers are reached through a root of its own in the build tree,
# layers/platform_NAME/platform/..., that holds a link to each header it owns; that root is its
# public include path, so a library that does not see it cannot include them.
#
# link_check_NAME checks the calls, in two steps. The link of a small program of the whole
# archive and what it links finds a call that nothing linked defines (a library outside the
# platform it does not use, through any of its libraries). The link alone cannot find a call into
# a platform library below a declared one, since a static library's link takes those too, so the
# check first compares symbols (cmake/call_check.cpp, layers/symbols/): a symbol the library uses
# that neither it nor what it may call defines, and that another platform library defines, fails
# the build, naming the object and the call. What it may call is what it may include: its
# DEPENDS and PUBLIC_DEPENDS, and their PUBLIC_DEPENDS.

set(VANTREL_LAYERS ${CMAKE_BINARY_DIR}/layers)
set(VANTREL_LINK_CHECK_MAIN ${VANTREL_LAYERS}/link_check.cpp)
file(CONFIGURE OUTPUT ${VANTREL_LINK_CHECK_MAIN}
    CONTENT "// The program that checks a platform library's link; it is never run.\nint main() {}\n")

# The ground every layer stands on: the facade headers, which the system's code includes (the
# class framework and the device's own calls in platform/include/device, the core library and
# the C library's wide routines in platform/include/win32), and the platform's own error and
# fault types.
add_library(platform_ground INTERFACE)

# The program that checks each library's calls (see _vantrel_platform_finish).
add_executable(vantrel_call_check ${CMAKE_CURRENT_LIST_DIR}/call_check.cpp)
target_compile_options(vantrel_call_check PRIVATE ${VANTREL_WARNINGS})
set_target_properties(vantrel_call_check PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VANTREL_LAYERS})
file(REMOVE_RECURSE ${VANTREL_LAYERS}/platform_ground)
file(MAKE_DIRECTORY ${VANTREL_LAYERS}/platform_ground/platform)
foreach(header result.h fault.h win32_error.h handle_table.h)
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
    cmake_parse_arguments(PARSE_ARGV 1 arg "PIC" "FOLDER"
        "FILES;EXCLUDE;PUBLIC_DEPENDS;DEPENDS;PUBLIC_LIBS;LIBS;PUBLIC_SEES;SEES")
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

    # What its calls may reach: each library it declares, with what that one's headers need.
    set(reach "")
    foreach(used ${arg_PUBLIC_DEPENDS} ${arg_DEPENDS})
        if(NOT TARGET platform_${used})
            message(FATAL_ERROR "platform_${name} names ${used}, which is not declared before it "
                "(libraries are declared from the bottom up)")
        endif()
    endforeach()
    foreach(used ${arg_PUBLIC_DEPENDS} ${arg_DEPENDS})
        get_property(interface TARGET platform_${used} PROPERTY VANTREL_INTERFACE)
        list(APPEND reach ${interface})
    endforeach()
    set(interface ${target})
    foreach(used ${arg_PUBLIC_DEPENDS})
        get_property(used_interface TARGET platform_${used} PROPERTY VANTREL_INTERFACE)
        list(APPEND interface ${used_interface})
    endforeach()
    list(REMOVE_DUPLICATES reach)
    list(REMOVE_ITEM reach ${target})
    list(REMOVE_DUPLICATES interface)
    set_target_properties(${target} PROPERTIES VANTREL_REACH "${reach}"
        VANTREL_INTERFACE "${interface}" VANTREL_OWN "${own}"
        VANTREL_PUBLIC_DEPENDS "${arg_PUBLIC_DEPENDS}" VANTREL_DEPENDS "${arg_DEPENDS}"
        VANTREL_PUBLIC_SEES "${arg_PUBLIC_SEES}" VANTREL_SEES "${arg_SEES}")

    target_include_directories(${target} PUBLIC ${VANTREL_LAYERS}/${target})
    target_compile_options(${target} PRIVATE ${VANTREL_WARNINGS})
    list(TRANSFORM arg_PUBLIC_DEPENDS PREPEND platform_)
    list(TRANSFORM arg_DEPENDS PREPEND platform_)
    target_link_libraries(${target} PUBLIC platform_ground ${arg_PUBLIC_DEPENDS} ${arg_PUBLIC_LIBS}
        PRIVATE ${arg_DEPENDS} ${arg_LIBS})
    foreach(seen ${arg_PUBLIC_SEES})
        target_include_directories(${target} PUBLIC ${VANTREL_LAYERS}/platform_${seen})
    endforeach()
    foreach(seen ${arg_SEES})
        target_include_directories(${target} PRIVATE ${VANTREL_LAYERS}/platform_${seen})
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

# Once every library is declared: each link check checks the library's calls against the
# others, and the whole platform is known.
function(_vantrel_platform_finish)
    get_property(libraries GLOBAL PROPERTY VANTREL_PLATFORM_LIBRARIES)
    set(symbols ${VANTREL_LAYERS}/symbols)
    file(MAKE_DIRECTORY ${symbols})
    foreach(library ${libraries})
        add_custom_command(OUTPUT ${symbols}/${library}.symbols
            COMMAND vantrel_call_check symbols ${CMAKE_NM} $<TARGET_FILE:${library}>
                ${symbols}/${library}.symbols
            DEPENDS vantrel_call_check ${library}
            COMMENT "Listing the symbols of ${library}" VERBATIM)
    endforeach()
    foreach(library ${libraries})
        get_property(reach TARGET ${library} PROPERTY VANTREL_REACH)
        set(others ${libraries})
        list(REMOVE_ITEM others ${library} ${reach})
        set(stamp ${VANTREL_LAYERS}/checks/${library}.calls)
        set(inputs ${libraries})
        list(TRANSFORM inputs PREPEND ${symbols}/)
        list(TRANSFORM inputs APPEND .symbols)
        add_custom_command(OUTPUT ${stamp}
            COMMAND vantrel_call_check calls ${symbols} ${stamp} ${library} ${reach} -- ${others}
            DEPENDS vantrel_call_check ${inputs}
            COMMENT "Checking the calls of ${library}" VERBATIM)
        string(REGEX REPLACE "^platform_" "link_check_" check ${library})
        target_sources(${check} PRIVATE ${stamp})
        get_property(programs GLOBAL PROPERTY VANTREL_CHECKED_PROGRAMS)
        foreach(program ${programs})
            add_dependencies(${program} ${check})
        endforeach()
    endforeach()
    # The libraries as declared, one a line, for the test that docs/layers.md states them:
    # platform_NAME|what it holds|what its headers use|what its sources use.
    set(declared "")
    foreach(library ${libraries})
        get_property(own TARGET ${library} PROPERTY VANTREL_OWN)
        list(TRANSFORM own REPLACE "\\.$" ".*")
        foreach(kind PUBLIC_ "")
            get_property(depends TARGET ${library} PROPERTY VANTREL_${kind}DEPENDS)
            get_property(seen TARGET ${library} PROPERTY VANTREL_${kind}SEES)
            foreach(name ${seen})
                if(NOT TARGET platform_${name})
                    message(FATAL_ERROR "${library} sees ${name}, which is no platform library")
                endif()
            endforeach()
            list(TRANSFORM seen APPEND " (headers)")
            set(used ${depends} ${seen})
            list(SORT used)
            list(JOIN used ", " used_${kind})
        endforeach()
        list(JOIN own ", " own)
        string(APPEND declared "${library}|${own}|${used_PUBLIC_}|${used_}\n")
    endforeach()
    set(list_file ${VANTREL_LAYERS}/libraries.txt)
    file(CONFIGURE OUTPUT ${list_file} CONTENT "${declared}")
    add_test(NAME layers/table COMMAND ${CMAKE_COMMAND} -DDECLARED=${list_file}
        -DTABLE=${CMAKE_SOURCE_DIR}/docs/layers.md
        -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/CheckLibraryTable.cmake)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _vantrel_platform_finish)

# TARGET is built only once every library's link check has passed, so that a build of it alone
# fails on a wrong-way include or call as the whole build does.
function(vantrel_platform_checked target)
    set_property(GLOBAL APPEND PROPERTY VANTREL_CHECKED_PROGRAMS ${target})
endfunction()

# Links TARGET to every platform library declared so far.
function(vantrel_platform_gather target)
    get_property(libraries GLOBAL PROPERTY VANTREL_PLATFORM_LIBRARIES)
    target_link_libraries(${target} INTERFACE ${libraries})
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
