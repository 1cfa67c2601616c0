# Timelines, the scene-file and particle-file loaders, buttons and particle emitters.
target_sources(marigold_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/timeline.cpp
  ${CMAKE_CURRENT_LIST_DIR}/detail/timeline_data.cpp
  ${CMAKE_SOURCE_DIR}/engine/io/scene_reader.cpp
  ${CMAKE_SOURCE_DIR}/engine/io/detail/json_reader.cpp
  ${CMAKE_SOURCE_DIR}/engine/io/detail/scene_document.cpp
  ${CMAKE_SOURCE_DIR}/engine/scene/button.cpp
  ${CMAKE_SOURCE_DIR}/engine/scene/particle_emitter.cpp
  ${CMAKE_SOURCE_DIR}/engine/scene/detail/particle_description.cpp)
marigold_test(scene_file_test SOURCES ${CMAKE_SOURCE_DIR}/tests/scene_file_test.cpp)
marigold_test(timeline_test SOURCES ${CMAKE_SOURCE_DIR}/tests/timeline_test.cpp)
marigold_test(particles_test SOURCES ${CMAKE_SOURCE_DIR}/tests/particles_test.cpp LIBS PkgConfig::JANSSON)
