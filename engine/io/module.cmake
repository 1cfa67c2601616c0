target_sources(marigold_engine PRIVATE ${CMAKE_CURRENT_LIST_DIR}/file_utils.cpp ${CMAKE_CURRENT_LIST_DIR}/scene_manifest.cpp)
