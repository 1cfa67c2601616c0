target_sources(marigold_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/curl_setup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/http_client.cpp
  ${CMAKE_CURRENT_LIST_DIR}/downloader.cpp)
marigold_test(http_test SOURCES ${CMAKE_SOURCE_DIR}/tests/http_test.cpp ${CMAKE_SOURCE_DIR}/tests/support/loopback_http.cpp)
