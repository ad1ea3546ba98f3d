# Helpers shared by every target of the project.

set(COMMANDO_SRC_ROOT ${CMAKE_CURRENT_SOURCE_DIR}/src)

function(commando_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
endfunction()

# commando_library(NAME DIR DEPS ...): one static library of every .cpp in DIR
# (not recursive). A folder with no sources yet becomes an interface library
# so that the dependency graph stays the same while it fills up.
function(commando_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    commando_warnings(${name})
    target_include_directories(${name} PUBLIC ${COMMANDO_SRC_ROOT} ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${COMMANDO_SRC_ROOT} ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()
