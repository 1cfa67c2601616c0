# The mini-games: the shared frame and one source pair (or folder) per level, with their tests and benchmark.
marigold_game_folder(marigold_minigames minigames
  NEEDS marigold_menus marigold_promotion marigold_framework marigold_engine)
target_sources(marigold_minigames PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/mini_game_scene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/level_kit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/breakfast.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dress_up.cpp
  ${CMAKE_CURRENT_LIST_DIR}/make_up.cpp
  ${CMAKE_CURRENT_LIST_DIR}/jewellery_making/jewellery_making.cpp
  ${CMAKE_CURRENT_LIST_DIR}/jewellery_making/earrings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/jewellery_making/bracelet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shoes_making.cpp
  ${CMAKE_CURRENT_LIST_DIR}/spa.cpp
  ${CMAKE_CURRENT_LIST_DIR}/restaurant.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tailor_shop/tailor_shop.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tailor_shop/tailor_shop_dress.cpp
  ${CMAKE_CURRENT_LIST_DIR}/back_home.cpp
  ${CMAKE_CURRENT_LIST_DIR}/nail_polish/nail_polish.cpp
  ${CMAKE_CURRENT_LIST_DIR}/nail_polish/nail_tools.cpp)

# Each level's play-through as script steps, shared by its test, the story test and the benchmarks.
set(_marigold_walk_sources
  ${CMAKE_SOURCE_DIR}/tests/support/level_walks.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/level_plays.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/makeup_walk.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/jewellery_walk.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/shoes_making_walk.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/spa_walk.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/restaurant_walk.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/tailor_shop_walk.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/back_home_walk.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/nail_polish_walk.cpp)

if(MARIGOLD_TESTS OR MARIGOLD_BENCH)
  # Compiled once, linked by every test and benchmark that plays levels.
  add_library(marigold_level_walks STATIC ${_marigold_walk_sources})
  target_include_directories(marigold_level_walks PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(marigold_level_walks PUBLIC marigold_host marigold_engine GTest::gtest)
  marigold_warnings(marigold_level_walks NO_CONVERSION)
  # Screenshots of every level step by step, and of the other screens (README "Looking at the levels").
  add_executable(level-shots ${CMAKE_SOURCE_DIR}/tools/level-shots/main.cpp)
  target_link_libraries(level-shots PRIVATE marigold_level_walks marigold_host marigold_engine)
  target_include_directories(level-shots PRIVATE ${CMAKE_SOURCE_DIR})
  marigold_warnings(level-shots NO_CONVERSION)
  marigold_needs_data(level-shots)
endif()

foreach(test breakfast dressup makeup tailor_shop jewellery shoes_making spa restaurant back_home nail_polish
             scene_expectations minigames level_kit story popup_over_level loading_overlay level_table
             touch_targets stuck_hint touch_helper)
  marigold_test(${test}_test SOURCES ${CMAKE_SOURCE_DIR}/tests/${test}_test.cpp
    LIBS marigold_level_walks marigold_host)
endforeach()
if(MARIGOLD_BENCH)
  marigold_bench(minigames_bench SOURCES ${CMAKE_SOURCE_DIR}/bench/minigames_bench.cpp
    LIBS marigold_level_walks marigold_host)
  marigold_bench(switch_bench SOURCES ${CMAKE_SOURCE_DIR}/bench/switch_bench.cpp
    LIBS marigold_level_walks marigold_host)
endif()
