include(GoogleTest)

# Adds every immediate subdirectory of the current source folder that has a CMakeLists.txt, so a
# new area of the code needs no edit of a shared build file.
function(drovik_add_subdirs)
  file(GLOB children LIST_DIRECTORIES true RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*")
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/${child}" AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt")
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# The environment every test runs in: no audio device, no display, the source tree's resources.
set(DROVIK_TEST_ENV
  "ALSOFT_DRIVERS=null"
  "SDL_AUDIODRIVER=dummy"
  "SDL_VIDEODRIVER=offscreen"
  "DROVIK_RESOURCES=${CMAKE_SOURCE_DIR}/client"
  "DROVIK_SOURCE_DIR=${CMAKE_SOURCE_DIR}")

# drovik_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2 [FIXTURES f1]): one GoogleTest program
# whose cases CTest lists one by one; FIXTURES names the CTest fixtures every case needs.
function(drovik_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;FIXTURES" ${ARGN})
  set(fixtures)
  if(T_FIXTURES)
    set(fixtures FIXTURES_REQUIRED "${T_FIXTURES}")
  endif()
  add_executable(${name} ${T_SOURCES})
  # Discovery splits list-valued test properties, so the environment rides on the launcher.
  set_target_properties(${name} PROPERTIES
    CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND};-E;env;${DROVIK_TEST_ENV}")
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300 ${fixtures})
endfunction()
