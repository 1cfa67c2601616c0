# GameApplication and the launch sequence (Part 1.1); the start-up scenes (Part 1.4) join here.
target_sources(marigold_game PRIVATE ${CMAKE_CURRENT_LIST_DIR}/game_application.cpp)
