target_sources(marigold_game PRIVATE ${CMAKE_CURRENT_LIST_DIR}/demo_application.cpp)
