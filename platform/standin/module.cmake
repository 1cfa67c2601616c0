target_sources(marigold_host PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/host_session.cpp
  ${CMAKE_CURRENT_LIST_DIR}/java_standin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/simulated_standin.cpp)
