# The game's framework: base layers, message bridge, interstitial overlay, audio mix-in, pixel
# collision, the scene registry, the level table and the album.
marigold_game_folder(marigold_framework framework NEEDS marigold_engine)
target_sources(marigold_framework PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/game_context.cpp
  ${CMAKE_CURRENT_LIST_DIR}/album.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene_registry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/level_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/language.cpp
  ${CMAKE_CURRENT_LIST_DIR}/touch_helper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/message_bridge.cpp
  ${CMAKE_CURRENT_LIST_DIR}/load_banner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/animations.cpp
  ${CMAKE_CURRENT_LIST_DIR}/music.cpp
  ${CMAKE_CURRENT_LIST_DIR}/load_ad.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ad_timing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pixel_collision.cpp
  ${CMAKE_CURRENT_LIST_DIR}/screen_parts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/parental_gate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/grownup_settings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play_time.cpp)
marigold_test(framework_test SOURCES ${CMAKE_SOURCE_DIR}/tests/framework_test.cpp LIBS marigold_host)
marigold_test(parental_gate_test SOURCES ${CMAKE_SOURCE_DIR}/tests/parental_gate_test.cpp LIBS marigold_host)
marigold_test(grownup_settings_test SOURCES ${CMAKE_SOURCE_DIR}/tests/grownup_settings_test.cpp LIBS marigold_host)
marigold_test(play_time_test SOURCES ${CMAKE_SOURCE_DIR}/tests/play_time_test.cpp LIBS marigold_host)
marigold_test(album_test SOURCES ${CMAKE_SOURCE_DIR}/tests/album_test.cpp LIBS marigold_level_walks marigold_host)
if(MARIGOLD_BENCH)
  marigold_bench(album_bench SOURCES ${CMAKE_SOURCE_DIR}/bench/album_bench.cpp LIBS marigold_host)
endif()
