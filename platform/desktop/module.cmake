# The desktop game: an SDL2 window over the shared host library.
if(MARIGOLD_DESKTOP)
  add_executable(marigold
    ${CMAKE_CURRENT_LIST_DIR}/main.cpp
    ${CMAKE_CURRENT_LIST_DIR}/desktop_host.cpp
    ${CMAKE_CURRENT_LIST_DIR}/overlays.cpp
    ${CMAKE_CURRENT_LIST_DIR}/parental_gate.cpp)
  marigold_include_root(marigold PRIVATE platform/desktop)
  marigold_link_layers(marigold marigold_game marigold_standin marigold_gl marigold_engine PkgConfig::SDL2)
  if(DEFINED MARIGOLD_DATA_DIR)
    set(_marigold_data "${MARIGOLD_DATA_DIR}")
  else()
    set(_marigold_data "${CMAKE_BINARY_DIR}/data")
  endif()
  target_compile_definitions(marigold PRIVATE
    MARIGOLD_DEFAULT_DATA_DIR="${_marigold_data}"
    MARIGOLD_DEMO_SCRIPT="${CMAKE_SOURCE_DIR}/scripts/demo.script")
  marigold_warnings(marigold)
  # The data folders are built by the assets module, which is read after this one.
  if("assets" IN_LIST MARIGOLD_MODULES AND EXISTS ${CMAKE_SOURCE_DIR}/assets/module.cmake)
    add_dependencies(marigold marigold_data)
  endif()
endif()

# The stand-ins' replies and timings, and the parental gate, driven headless.
marigold_test(standin_test
  SOURCES ${CMAKE_SOURCE_DIR}/tests/standin_test.cpp ${CMAKE_CURRENT_LIST_DIR}/parental_gate.cpp
  LIBS marigold_host)

# The real window under a virtual X server: skipped (77) where xvfb-run or xdotool are missing.
if(MARIGOLD_TESTS AND MARIGOLD_DESKTOP)
  add_test(NAME window_check
           COMMAND bash ${CMAKE_SOURCE_DIR}/tools/window-check --build-dir ${CMAKE_BINARY_DIR} --no-build
                   --out ${CMAKE_BINARY_DIR}/window-check)
  set_tests_properties(window_check PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)
endif()
