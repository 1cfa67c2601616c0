# The desktop stand-in for the app's Java side, shared by the desktop and headless hosts.
add_library(marigold_standin STATIC
  ${CMAKE_CURRENT_LIST_DIR}/host_session.cpp
  ${CMAKE_CURRENT_LIST_DIR}/java_standin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/simulated_standin.cpp)
marigold_include_root(marigold_standin PUBLIC platform/standin)
marigold_link_layers(marigold_standin marigold_engine)
marigold_warnings(marigold_standin)
