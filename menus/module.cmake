# Menus and progression: the start-up scenes, main menu, level hub and photo scene.
target_sources(marigold_game PRIVATE
  ${CMAKE_SOURCE_DIR}/app/policy.cpp
  ${CMAKE_SOURCE_DIR}/app/splash.cpp
  ${CMAKE_CURRENT_LIST_DIR}/capture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main_menu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/selection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/snapshot.cpp)

marigold_test(startup_test SOURCES ${CMAKE_SOURCE_DIR}/tests/startup_test.cpp LIBS marigold_host)
marigold_test(menus_test SOURCES ${CMAKE_SOURCE_DIR}/tests/menus_test.cpp LIBS marigold_host)
