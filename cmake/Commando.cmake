# Helpers shared by every target of the project.

set(COMMANDO_SRC_ROOT ${CMAKE_CURRENT_SOURCE_DIR}/src)

# The project's warnings, as errors when COMMANDO_WERROR is on (the presets
# and CI turn it on; a packager's build leaves it off, so that a newer or
# older compiler's new warnings never stop a build).
function(commando_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(COMMANDO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # g++ 12 warns falsely about overlapping copies inside std::string when it
  # inlines concatenations at -O2 and above (GCC bug 105651, fixed in 13).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  # A unity build (the test targets in the CI presets) compiles a target's
  # sources as a few files, where one source's anonymous-namespace type inside
  # another's class is no fault.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE $<$<BOOL:$<TARGET_PROPERTY:UNITY_BUILD>>:-Wno-subobject-linkage>)
  endif()
endfunction()

# commando_library(NAME DIR LAYER L DEPS ... [EXCLUDE FILE...]): one static
# library of every .cpp in DIR (not recursive) but the EXCLUDE ones (another
# platform's, by file name). A folder with no sources yet becomes an
# interface library so that the dependency graph stays the same while it
# fills up. LAYER is engine, content, game or assembly; the layering check
# (tests/layers/check-layers) lets a library's files include only their own
# folder and the folders of the libraries it links, and only layers its own
# layer may see.
function(commando_library name dir)
  cmake_parse_arguments(ARG "" "LAYER" "DEPS;EXCLUDE" ${ARGN})
  if(NOT ARG_LAYER MATCHES "^(engine|content|game|assembly)$")
    message(FATAL_ERROR "commando_library(${name}): LAYER must be engine, content, game or assembly")
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  foreach(file ${ARG_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${file})
    # For the unity-names check: this build leaves it out.
    set_property(GLOBAL APPEND PROPERTY COMMANDO_EXCLUDED_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${file})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    if(COMMANDO_UNITY_LIBS)
      set_target_properties(${name} PROPERTIES UNITY_BUILD ON)
    endif()
    commando_warnings(${name})
    # Edge counters cost the game about 5 per cent; fuzz/CMakeLists.txt says
    # why. No fuzz target links the renderer.
    if(COMMANDO_FUZZ_COUNTERS AND NOT name STREQUAL "render")
      target_compile_options(${name} PRIVATE -fsanitize-coverage=inline-8bit-counters,pc-table)
    endif()
    target_include_directories(${name} PUBLIC ${COMMANDO_SRC_ROOT} ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${COMMANDO_SRC_ROOT} ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
  set_property(TARGET ${name} PROPERTY COMMANDO_DIR ${dir})
  set_property(TARGET ${name} PROPERTY COMMANDO_LAYER ${ARG_LAYER})
  set_property(GLOBAL APPEND PROPERTY COMMANDO_LIBRARIES ${name})
endfunction()

# commando_write_layers(FILE): writes one line per library for the layering
# check: its folder, its layer, then the folders of every library it links,
# directly or through others. The links are the one statement of what may
# see what; the check holds the includes to them.
function(commando_write_layers file)
  get_property(libraries GLOBAL PROPERTY COMMANDO_LIBRARIES)
  set(lines "")
  foreach(lib ${libraries})
    get_target_property(dir ${lib} COMMANDO_DIR)
    get_target_property(layer ${lib} COMMANDO_LAYER)
    set(seen "")
    set(todo ${lib})
    set(folders "")
    while(todo)
      list(POP_FRONT todo current)
      if(NOT TARGET ${current} OR current IN_LIST seen)
        continue()
      endif()
      list(APPEND seen ${current})
      get_target_property(current_dir ${current} COMMANDO_DIR)
      if(current_dir AND NOT current STREQUAL lib)
        list(APPEND folders ${current_dir})
      endif()
      get_target_property(deps ${current} INTERFACE_LINK_LIBRARIES)
      if(deps)
        list(APPEND todo ${deps})
      endif()
    endwhile()
    list(SORT folders)
    list(JOIN folders " " folders)
    string(APPEND lines "${dir} ${layer} ${folders}\n")
  endforeach()
  file(WRITE ${file} "${lines}")
endfunction()
