# The desktop game: an SDL2 window over the shared host library.
if(MARIGOLD_DESKTOP)
  add_executable(marigold
    ${CMAKE_CURRENT_LIST_DIR}/main.cpp
    ${CMAKE_CURRENT_LIST_DIR}/desktop_host.cpp
    ${CMAKE_CURRENT_LIST_DIR}/overlays.cpp
    ${CMAKE_CURRENT_LIST_DIR}/parental_gate.cpp)
  marigold_include_root(marigold PRIVATE platform/desktop)
  marigold_link_layers(marigold marigold_game marigold_standin marigold_gl marigold_engine PkgConfig::SDL2)
  # The data is found from the program's own folder (installed or in the build tree), never by a
  # path of this build; the demo script is the installed game's, else the source tree's.
  target_compile_definitions(marigold PRIVATE
    MARIGOLD_VERSION="${PROJECT_VERSION}"
    MARIGOLD_DEMO_SCRIPT="${CMAKE_SOURCE_DIR}/scripts/demo.script")
  marigold_warnings(marigold)
  marigold_needs_data(marigold)
endif()

# The stand-ins' replies and timings, and the parental gate, driven headless.
marigold_test(standin_test
  SOURCES ${CMAKE_SOURCE_DIR}/tests/standin_test.cpp ${CMAKE_CURRENT_LIST_DIR}/parental_gate.cpp
          ${CMAKE_CURRENT_LIST_DIR}/overlays.cpp
  LIBS marigold_host)

# The real window under a virtual X server: skipped (77) where Xvfb or xdotool are missing.
if(MARIGOLD_TESTS AND MARIGOLD_DESKTOP)
  # As the game chooses its renderer, and with the GL renderer asked for by name.
  add_test(NAME window_check
           COMMAND bash ${CMAKE_SOURCE_DIR}/tools/window-check --build-dir ${CMAKE_BINARY_DIR} --no-build
                   --out ${CMAKE_BINARY_DIR}/window-check)
  add_test(NAME window_check_gl
           COMMAND bash ${CMAKE_SOURCE_DIR}/tools/window-check --build-dir ${CMAKE_BINARY_DIR} --no-build
                   --renderer gl --out ${CMAKE_BINARY_DIR}/window-check-gl)
  # One at a time: virtual displays started side by side can race for the same number.
  set_tests_properties(window_check window_check_gl PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120
                       RESOURCE_LOCK virtual_display)
  if(MARIGOLD_SANITIZE)
    # SDL and Mesa unload libdbus and the software GL driver before exit: what those still hold would
    # then look leaked, and the report could not name them. The game is started with them preloaded
    # (after the sanitizer's runtime, which must come first), so they stay mapped; libdbus's own
    # leftovers are suppressed by name (tools/lsan.supp). The game's leaks still count.
    find_library(MARIGOLD_DBUS_LIBRARY NAMES libdbus-1.so.3 dbus-1)
    find_library(MARIGOLD_GL_DRIVER NAMES swrast_dri.so PATH_SUFFIXES dri)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so OUTPUT_VARIABLE _asan_runtime
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    set(_preload "")
    foreach(_library IN ITEMS ${_asan_runtime} ${MARIGOLD_GL_DRIVER} ${MARIGOLD_DBUS_LIBRARY})
      if(IS_ABSOLUTE "${_library}" AND EXISTS "${_library}")
        string(APPEND _preload " ${_library}")
      endif()
    endforeach()
    string(STRIP "${_preload}" _preload)
    set_tests_properties(window_check window_check_gl PROPERTIES ENVIRONMENT
      "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tools/lsan.supp:print_suppressions=0;MARIGOLD_GAME_PRELOAD=${_preload}")
  endif()
endif()
