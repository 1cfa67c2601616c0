# GameApplication, the launch sequence and the start-up scenes (policy, splash).
marigold_game_folder(marigold_app app NEEDS marigold_minigames marigold_menus marigold_promotion marigold_framework marigold_engine)
target_sources(marigold_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/game_application.cpp
  ${CMAKE_CURRENT_LIST_DIR}/game_screens.cpp
  ${CMAKE_CURRENT_LIST_DIR}/level_moves.cpp
  ${CMAKE_CURRENT_LIST_DIR}/policy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/splash.cpp)

# The game as the hosts link it: every folder of the game, whole; of its headers the hosts see only
# the entry header, through which they start the game, and the level moves of the solver.
add_library(marigold_game STATIC ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
marigold_link_layers(marigold_game
  marigold_app marigold_menus marigold_minigames marigold_promotion marigold_framework marigold_engine)
marigold_include_root(marigold_game INTERFACE app/game_entry.h)
# A level's moves and hints, for hosts that play a level through (the headless solver).
marigold_include_root(marigold_game INTERFACE app/level_moves.h)
marigold_warnings(marigold_game)

# The languages: their data, the lookup, each host's choice (the phone's when its host is built).
function(_marigold_languages_test)
  set(_libs marigold_host)
  if(TARGET marigold_android_host)
    list(APPEND _libs marigold_android_host)
  endif()
  marigold_test(languages_test SOURCES ${CMAKE_SOURCE_DIR}/tests/languages_test.cpp LIBS ${_libs})
  if(TARGET languages_test)
    if(TARGET marigold_android_host)
      target_compile_definitions(languages_test PRIVATE MARIGOLD_TEST_ANDROID_HOST)
    endif()
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _marigold_languages_test)
