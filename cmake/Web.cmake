# The browser build (preset "web", Emscripten's toolchain): what it takes
# from elsewhere than the desktop build does.
#  - The header-only libraries come from the host system's include folder,
#    seen through links in the build folder so that nothing else of the
#    host's headers is on the include path.
#  - C++ exceptions are caught (content errors, script failures), which
#    Emscripten leaves off unless asked.
#  - <coroutine> comes from web/compat (see the header there).
#  - The engine's sequences (coroutines) hand over to each other by tail
#    calls, which WebAssembly has only as a feature asked for. Only those
#    calls are made tail calls, not ordinary ones as an optimisation: the
#    compiler (clang 14) turns a call that passes an object by value into a
#    tail call that leaves the object in the caller's released stack frame,
#    where the callee's own locals overwrite it (a mesh's colour became its
#    position).
set(host_include ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${host_include})
foreach(dir nlohmann glm stb)
  if(NOT EXISTS ${host_include}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${host_include}/${dir} SYMBOLIC)
  endif()
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${host_include})
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${host_include})

add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_SOURCE_DIR}/web/compat)
add_compile_options(-mtail-call -fno-optimize-sibling-calls)

# Emscripten's optimiser, run at link time, needs Debian's acorn, which Node
# finds through NODE_PATH: every link gets it, whoever starts the build.
if(NOT CMAKE_CXX_LINKER_LAUNCHER)
  set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
endif()
