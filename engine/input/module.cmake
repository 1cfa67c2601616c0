target_sources(marigold_engine PRIVATE ${CMAKE_CURRENT_LIST_DIR}/event_dispatcher.cpp)
marigold_test(input_test SOURCES ${CMAKE_SOURCE_DIR}/tests/input_test.cpp)
