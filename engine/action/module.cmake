target_sources(marigold_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/action.cpp
  ${CMAKE_CURRENT_LIST_DIR}/action_manager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/steps.cpp)
marigold_test(action_test SOURCES ${CMAKE_SOURCE_DIR}/tests/action_test.cpp)
