# GameApplication and the launch sequence; the start-up scenes join here.
target_sources(marigold_game PRIVATE ${CMAKE_CURRENT_LIST_DIR}/game_application.cpp)
