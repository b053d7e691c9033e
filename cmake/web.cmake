# The browser build's outside libraries: Emscripten's own OpenAL, WebSocket, fetch and IndexedDB
# file system, and the C libraries that web/build-deps made from Debian's sources into
# DROVIK_WEB_DEPS. Boost comes header-only from Debian's headers. The targets carry the names the
# desktop build's find_package calls give, so the platform's build files need no second copy.
if(NOT DROVIK_WEB_DEPS OR NOT EXISTS "${DROVIK_WEB_DEPS}/.complete")
  message(FATAL_ERROR "DROVIK_WEB_DEPS must name the folder web/build-deps printed")
endif()
list(PREPEND CMAKE_PREFIX_PATH "${DROVIK_WEB_DEPS}")
list(PREPEND CMAKE_FIND_ROOT_PATH "${DROVIK_WEB_DEPS}")

find_package(ZLIB REQUIRED)
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
foreach(lib SDL2 SDL2_ttf SDL2_image)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    target_link_libraries(${lib}::${lib} INTERFACE ${lib}::${lib}-static)
  endif()
endforeach()

# Only the header-only libraries of Debian's (Boost, stb), seen through a folder that holds
# nothing else: all of /usr/include would shadow the compiler's own C library.
set(DROVIK_DEBIAN_HEADERS "${CMAKE_BINARY_DIR}/debian-headers")
file(MAKE_DIRECTORY "${DROVIK_DEBIAN_HEADERS}")
foreach(dir boost stb)
  file(CREATE_LINK "/usr/include/${dir}" "${DROVIK_DEBIAN_HEADERS}/${dir}" SYMBOLIC)
endforeach()
include_directories(SYSTEM "${DROVIK_DEBIAN_HEADERS}")
add_library(Boost::headers INTERFACE IMPORTED)
# Boost.JSON header-only: platform/json compiles its sources once (boost_json_src.cpp).
add_library(Boost::json INTERFACE IMPORTED)
target_link_libraries(Boost::json INTERFACE Boost::headers)

set(OPENAL_INCLUDE_DIR "")
set(OPENAL_LIBRARY "-lopenal")
add_compile_definitions(BOOST_ASIO_NO_DEPRECATED BOOST_BEAST_USE_STD_STRING_VIEW)

# CMake knows no whole-archive linking for Emscripten; its linker takes the usual flags.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE
  "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# libc++ 13 has coroutines only as <experimental/coroutine> (platform/core/coroutine.hpp picks
# it), which clang 14 calls deprecated.
add_compile_options(-Wno-deprecated-experimental-coroutine)
# The task type hands control straight to the awaiting coroutine (symmetric transfer), which
# clang compiles to guaranteed tail calls: WebAssembly's tail-call feature (Chrome 112, Firefox
# 121, Safari 18.2).
add_compile_options(-mtail-call)
add_link_options(-mtail-call)
