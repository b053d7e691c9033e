# Tests of the quests, leaderboard, more and rules screens (included by CMakeLists.txt).
if(TARGET drovik_client)
  drovik_test(lobby_b_tests
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/lobby_b_support.cpp
      ${CMAKE_CURRENT_LIST_DIR}/lobby_b_live_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/more_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/quests_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/rank_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/rules_test.cpp
    LIBS drovik_screen_harness drovik_server_testkit)
endif()
