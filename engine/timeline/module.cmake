# Clip timelines loaded from scene files.
target_sources(marigold_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/timeline.cpp
  ${CMAKE_CURRENT_LIST_DIR}/detail/timeline_data.cpp)
marigold_test(scene_file_test SOURCES ${CMAKE_SOURCE_DIR}/tests/scene_file_test.cpp)
marigold_test(timeline_test SOURCES ${CMAKE_SOURCE_DIR}/tests/timeline_test.cpp)
marigold_test(particles_test SOURCES ${CMAKE_SOURCE_DIR}/tests/particles_test.cpp LIBS PkgConfig::JANSSON)
