target_sources(marigold_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/node.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hit_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sprite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/progress_bar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/button.cpp
  ${CMAKE_CURRENT_LIST_DIR}/particle_emitter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/detail/particle_description.cpp)
marigold_test(scene_test SOURCES ${CMAKE_SOURCE_DIR}/tests/scene_test.cpp)
marigold_test(renderer_test SOURCES ${CMAKE_SOURCE_DIR}/tests/renderer_test.cpp)
