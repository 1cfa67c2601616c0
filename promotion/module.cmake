# The exit dialog, the main menu's promotion popup and cross-promotion.
marigold_game_folder(marigold_promotion promotion NEEDS marigold_framework marigold_engine)
target_sources(marigold_promotion PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/rule_files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/promotion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/exit_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/exit_menu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main_ad.cpp)

marigold_test(promotion_test
  SOURCES ${CMAKE_SOURCE_DIR}/tests/promotion_test.cpp ${CMAKE_SOURCE_DIR}/tests/support/loopback_http.cpp
  LIBS marigold_host)
marigold_test(levelup_test
  SOURCES ${CMAKE_SOURCE_DIR}/tests/levelup_test.cpp
  LIBS marigold_host)
