# The layering test: a probe including one header is compiled with the include paths a folder's
# library has. Each include against the layering must be refused, and each include along it must
# build (so that a refusal is the layering's, not the probe's).
set(_marigold_probes
  "marigold_engine      framework/load_ad.h          refused"
  "marigold_framework   engine/scene/node.h          builds"
  "marigold_framework   menus/main_menu.h            refused"
  "marigold_promotion   menus/level_up.h             refused"
  "marigold_menus       promotion/exit_menu.h        builds"
  "marigold_menus       minigames/mini_game_scene.h  refused"
  "marigold_minigames   menus/level_up.h             builds"
  "marigold_minigames   app/splash.h                 refused"
  "marigold_app         minigames/mini_game_scene.h  builds"
  "marigold_app         platform/headless/headless_host.h  refused"
  "marigold_host        app/game_entry.h             builds"
  "marigold_host        app/splash.h                 refused"
  "marigold_host        framework/scene_registry.h   refused")
set(_marigold_probe_index 0)
foreach(_probe ${_marigold_probes})
  string(REGEX REPLACE " +" ";" _probe "${_probe}")
  list(GET _probe 0 _lib)
  list(GET _probe 1 _header)
  list(GET _probe 2 _verdict)
  math(EXPR _marigold_probe_index "${_marigold_probe_index} + 1")
  set(_target layering_probe_${_marigold_probe_index})
  add_library(${_target} OBJECT EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/layering_probe.cpp)
  target_include_directories(${_target} PRIVATE "$<TARGET_PROPERTY:${_lib},INCLUDE_DIRECTORIES>")
  target_compile_definitions(${_target} PRIVATE MARIGOLD_PROBE_HEADER="${_header}")
  set(_name "layering: ${_lib} ${_verdict} ${_header}")
  add_test(NAME ${_name} COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target ${_target})
  # The probes share the build tree with whoever runs ctest, so they build one at a time.
  set_tests_properties(${_name} PROPERTIES RESOURCE_LOCK marigold_build_tree LABELS layering)
  if(_verdict STREQUAL "refused")
    set_tests_properties(${_name} PROPERTIES
      PASS_REGULAR_EXPRESSION "${_header}(: No such file or directory|' file not found)")
  endif()
endforeach()

# The include roots hold only for headers named from a folder's root: a path climbing out of the
# including file's folder, or from the root of the file system, would reach any header.
add_test(NAME "layering: every include is named from its folder"
         COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -P ${CMAKE_CURRENT_LIST_DIR}/layering_paths.cmake)
set_tests_properties("layering: every include is named from its folder" PROPERTIES LABELS layering)
