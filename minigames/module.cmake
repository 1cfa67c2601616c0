# The mini-games: the shared frame and one source pair per level, with their tests and benchmark.
marigold_game_folder(marigold_minigames minigames
  NEEDS marigold_menus marigold_promotion marigold_framework marigold_engine)
target_sources(marigold_minigames PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/mini_game_scene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/level_kit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/breakfast.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dress_up.cpp
  ${CMAKE_CURRENT_LIST_DIR}/make_up.cpp
  ${CMAKE_CURRENT_LIST_DIR}/nail_polish/nail_polish.cpp
  ${CMAKE_CURRENT_LIST_DIR}/nail_polish/nail_tools.cpp)
set(MARIGOLD_LEVEL_WALKS ${CMAKE_SOURCE_DIR}/tests/support/level_walks.cpp)
marigold_test(breakfast_test SOURCES ${CMAKE_SOURCE_DIR}/tests/breakfast_test.cpp ${MARIGOLD_LEVEL_WALKS}
  LIBS marigold_host)
marigold_test(dressup_test SOURCES ${CMAKE_SOURCE_DIR}/tests/dressup_test.cpp ${MARIGOLD_LEVEL_WALKS}
  LIBS marigold_host)
set(MARIGOLD_MAKEUP_WALK ${CMAKE_SOURCE_DIR}/tests/support/makeup_walk.cpp)
marigold_test(makeup_test SOURCES ${CMAKE_SOURCE_DIR}/tests/makeup_test.cpp ${MARIGOLD_LEVEL_WALKS} ${MARIGOLD_MAKEUP_WALK}
  LIBS marigold_host)
set(MARIGOLD_NAIL_POLISH_WALK ${CMAKE_SOURCE_DIR}/tests/support/nail_polish_walk.cpp)
marigold_test(nail_polish_test SOURCES ${CMAKE_SOURCE_DIR}/tests/nail_polish_test.cpp ${MARIGOLD_LEVEL_WALKS}
  ${MARIGOLD_NAIL_POLISH_WALK} LIBS marigold_host)
marigold_test(scene_expectations_test SOURCES ${CMAKE_SOURCE_DIR}/tests/scene_expectations_test.cpp
  LIBS marigold_host)
marigold_test(minigames_test SOURCES ${CMAKE_SOURCE_DIR}/tests/minigames_test.cpp ${MARIGOLD_LEVEL_WALKS}
  LIBS marigold_host)
marigold_test(level_kit_test SOURCES ${CMAKE_SOURCE_DIR}/tests/level_kit_test.cpp ${MARIGOLD_LEVEL_WALKS}
  LIBS marigold_host)
marigold_test(story_test SOURCES ${CMAKE_SOURCE_DIR}/tests/story_test.cpp ${MARIGOLD_LEVEL_WALKS}
  LIBS marigold_host)
if(MARIGOLD_BENCH)
  marigold_bench(minigames_bench SOURCES ${CMAKE_SOURCE_DIR}/bench/minigames_bench.cpp ${MARIGOLD_LEVEL_WALKS}
    ${MARIGOLD_NAIL_POLISH_WALK}
    LIBS marigold_host)
endif()
