# Key-value store: memory hash map + one atomically replaced JSON file.
target_sources(marigold_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/store.cpp
  ${CMAKE_CURRENT_LIST_DIR}/detail/store_file.cpp)

marigold_test(store_test SOURCES ${CMAKE_SOURCE_DIR}/tests/store_test.cpp)
if(MARIGOLD_BENCH)
  marigold_bench(store_bench SOURCES ${CMAKE_SOURCE_DIR}/bench/store_bench.cpp)
endif()
