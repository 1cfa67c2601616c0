target_sources(marigold_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/bridge_message.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bridge.cpp)

# The test links jansson itself to check that parse errors are passed on word for word.
marigold_test(bridge_test SOURCES ${CMAKE_SOURCE_DIR}/tests/bridge_test.cpp LIBS PkgConfig::JANSSON)
