# Menus and progression: main menu, level hub, level-up popup and photo scene.
marigold_game_folder(marigold_menus menus NEEDS marigold_promotion marigold_framework marigold_engine)
target_sources(marigold_menus PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/album.cpp
  ${CMAKE_CURRENT_LIST_DIR}/grownups.cpp
  ${CMAKE_CURRENT_LIST_DIR}/level_up.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main_menu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/selection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/snapshot.cpp
  ${CMAKE_CURRENT_LIST_DIR}/break_time.cpp)
# The corner's about page shows the release.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/grownups.cpp PROPERTIES
  COMPILE_DEFINITIONS MARIGOLD_VERSION="${PROJECT_VERSION}")

marigold_test(startup_test SOURCES ${CMAKE_SOURCE_DIR}/tests/startup_test.cpp LIBS marigold_host)
marigold_test(menus_test SOURCES ${CMAKE_SOURCE_DIR}/tests/menus_test.cpp LIBS marigold_host)
marigold_test(album_screen_test SOURCES ${CMAKE_SOURCE_DIR}/tests/album_screen_test.cpp
  LIBS marigold_level_walks marigold_host)
marigold_test(grownups_test SOURCES ${CMAKE_SOURCE_DIR}/tests/grownups_test.cpp LIBS marigold_host)
if(MARIGOLD_BENCH)
  marigold_bench(album_screen_bench SOURCES ${CMAKE_SOURCE_DIR}/bench/album_screen_bench.cpp LIBS marigold_host)
  marigold_bench(grownups_bench SOURCES ${CMAKE_SOURCE_DIR}/bench/grownups_bench.cpp
    LIBS marigold_level_walks marigold_host)
endif()
