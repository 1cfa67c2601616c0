# The mini-games: the shared frame and one source pair per level.
target_sources(marigold_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/mini_game_scene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/breakfast.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dress_up.cpp)
marigold_test(breakfast_test SOURCES ${CMAKE_SOURCE_DIR}/tests/breakfast_test.cpp LIBS marigold_host)
marigold_test(dressup_test SOURCES ${CMAKE_SOURCE_DIR}/tests/dressup_test.cpp LIBS marigold_host)
