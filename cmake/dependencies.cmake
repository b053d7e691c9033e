# Every outside library comes from Debian's packages; ./dev bootstrap installs them.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG) # Debian's version file is broken: ask for no version
find_package(OpenAL REQUIRED)
find_package(Boost 1.81 REQUIRED COMPONENTS json)
# One Asio/Beast configuration for every target: a program that links two pieces built with
# different settings would hold two layouts of the same inline classes.
add_compile_definitions(BOOST_ASIO_NO_DEPRECATED BOOST_BEAST_USE_STD_STRING_VIEW)
find_package(OpenSSL REQUIRED)
find_package(ZLIB REQUIRED)
find_package(SQLite3 REQUIRED)
pkg_check_modules(LIBPQ REQUIRED IMPORTED_TARGET libpq)
pkg_check_modules(VORBIS REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
if(DROVIK_TESTS)
  find_package(GTest REQUIRED)
endif()
find_package(benchmark QUIET)
