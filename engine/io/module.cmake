# File lookup, the scene-file reader and the level manifests.
target_sources(marigold_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/file_utils.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene_manifest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/detail/json_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/detail/scene_document.cpp)
