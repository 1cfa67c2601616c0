target_sources(marigold_engine PRIVATE ${CMAKE_CURRENT_LIST_DIR}/physics_world.cpp)
