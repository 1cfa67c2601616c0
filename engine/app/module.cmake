target_sources(marigold_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/tick_hooks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/application.cpp
  ${CMAKE_CURRENT_LIST_DIR}/director.cpp
  ${CMAKE_CURRENT_LIST_DIR}/engine_context.cpp
  ${CMAKE_CURRENT_LIST_DIR}/process_clock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/random.cpp)
marigold_test(director_test SOURCES ${CMAKE_SOURCE_DIR}/tests/director_test.cpp)
if(MARIGOLD_BENCH)
  marigold_bench(engine_bench SOURCES ${CMAKE_SOURCE_DIR}/bench/engine_bench.cpp LIBS marigold_host)
endif()
