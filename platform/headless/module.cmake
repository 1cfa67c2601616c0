# The headless host as a library (tests and benchmarks drive it) and as the marigold-headless program.
# The library carries the whole game and the stand-in for the Java side.
add_library(marigold_host STATIC ${CMAKE_CURRENT_LIST_DIR}/headless_host.cpp ${CMAKE_CURRENT_LIST_DIR}/monkey.cpp
  ${CMAKE_CURRENT_LIST_DIR}/solver.cpp)
marigold_include_root(marigold_host PUBLIC platform/headless)
marigold_link_layers(marigold_host marigold_game marigold_standin marigold_engine)
marigold_warnings(marigold_host)
# The data is found from the program's own folder: the installed game's, else "data" beside it.
add_executable(marigold-headless ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_compile_definitions(marigold-headless PRIVATE MARIGOLD_VERSION="${PROJECT_VERSION}")
marigold_link_layers(marigold-headless marigold_host marigold_engine)
marigold_warnings(marigold-headless)
marigold_needs_data(marigold-headless)
marigold_test(headless_test SOURCES ${CMAKE_SOURCE_DIR}/tests/headless_test.cpp LIBS marigold_host)
marigold_test(draw_list_test SOURCES ${CMAKE_SOURCE_DIR}/tests/draw_list_test.cpp LIBS marigold_host)
marigold_test(picture_sets_test SOURCES ${CMAKE_SOURCE_DIR}/tests/picture_sets_test.cpp
  LIBS marigold_level_walks marigold_host)

# The GPU renderer against the canvas on every screen, and its costs (EGL without a display).
marigold_test(gl_renderer_test
  SOURCES ${CMAKE_SOURCE_DIR}/tests/gl_renderer_test.cpp ${CMAKE_SOURCE_DIR}/tests/support/egl_context.cpp
  LIBS marigold_host marigold_gl PkgConfig::EGL)
marigold_test(gl_uploads_test
  SOURCES ${CMAKE_SOURCE_DIR}/tests/gl_uploads_test.cpp ${CMAKE_SOURCE_DIR}/tests/support/egl_context.cpp
  LIBS marigold_host marigold_gl PkgConfig::EGL)
if(MARIGOLD_BENCH)
  marigold_bench(gl_bench SOURCES ${CMAKE_SOURCE_DIR}/bench/gl_bench.cpp ${CMAKE_SOURCE_DIR}/tests/support/egl_context.cpp
    LIBS marigold_level_walks marigold_host marigold_gl PkgConfig::EGL)
endif()

# The demo script (the whole story, written by the story test) plays to its end on the headless game.
if(MARIGOLD_TESTS)
  add_test(NAME demo_script
           COMMAND marigold-headless --java simulated --script ${CMAKE_SOURCE_DIR}/scripts/demo.script
                   --out ${CMAKE_BINARY_DIR}/demo-shots --trace ${CMAKE_BINARY_DIR}/demo-trace.jsonl)
  # The terminal of a normal run shows warnings only, and the whole story has none.
  set_tests_properties(demo_script PROPERTIES TIMEOUT 120 FAIL_REGULAR_EXPRESSION ".")
  # A plain script that begins on a level.
  # No part of the screen flashes more than three times in any second of the story, calm or not
  # (measured on small frames: luminance does not depend on the size).
  foreach(mode IN ITEMS normal calm)
    set(_calm "")
    if(mode STREQUAL "calm")
      set(_calm "--calm")
    endif()
    add_test(NAME flash_check_${mode}
             COMMAND marigold-headless --java simulated --script ${CMAKE_SOURCE_DIR}/scripts/demo.script ${_calm}
                     --flash-check --size 240x160 --out ${CMAKE_BINARY_DIR}/flash-shots-${mode} --trace /dev/null)
    set_tests_properties(flash_check_${mode} PROPERTIES TIMEOUT 300
      PASS_REGULAR_EXPRESSION "flash-check: [0-9]+ flashes, at most [0-3] in a second, 0 bursts")
  endforeach()
  add_test(NAME headless_start_script
           COMMAND marigold-headless --java simulated --start 4 --script ${CMAKE_SOURCE_DIR}/tests/data/start_on_level.script
                   --trace ${CMAKE_BINARY_DIR}/start-script-trace.jsonl)
  set_tests_properties(headless_start_script PROPERTIES TIMEOUT 60 FAIL_REGULAR_EXPRESSION ".")
endif()

# A short monkey on every screen (the popup, the photo and every level of the level table by number,
# built or not); a failing one leaves its replayable script in build/monkey/SCREEN/. scripts/check runs
# long ones. The screens come from the program itself (--list-screens) when ctest starts, so a new
# level's row brings its monkey.
if(MARIGOLD_TESTS)
  set(_monkey_tests ${CMAKE_CURRENT_BINARY_DIR}/monkey_tests.cmake)
  file(GENERATE OUTPUT ${_monkey_tests} CONTENT
"set(host \"$<TARGET_FILE:marigold-headless>\")
if(NOT EXISTS \"\${host}\")
  add_test(monkey_screens \"\${CMAKE_COMMAND}\" -E echo \"marigold-headless is not built\")
  set_tests_properties(monkey_screens PROPERTIES LABELS monkey WILL_FAIL TRUE)
  return()
endif()
execute_process(COMMAND \"\${host}\" --list-screens OUTPUT_VARIABLE screens RESULT_VARIABLE rc)
string(REGEX MATCHALL \"[^\\n]+\" screens \"\${screens}\")
foreach(screen IN LISTS screens)
  file(MAKE_DIRECTORY \"${CMAKE_BINARY_DIR}/monkey/\${screen}\")
  add_test(monkey_\${screen} \"\${host}\" --monkey 1000 --seed 11 --start \${screen})
  set_tests_properties(monkey_\${screen} PROPERTIES LABELS monkey TIMEOUT 300
                       WORKING_DIRECTORY \"${CMAKE_BINARY_DIR}/monkey/\${screen}\")
endforeach()
")
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES ${_monkey_tests})
endif()
# The solver plays each level to its end from its pieces, with drags and with taps only, and after a
# short monkey (two seeds).
if(MARIGOLD_TESTS)
  foreach(level RANGE 1 10)
    add_test(NAME solve_${level} COMMAND marigold-headless --java simulated --no-ads --solve ${level} --trace /dev/null)
    add_test(NAME solve_${level}_taps
             COMMAND marigold-headless --java simulated --no-ads --touch-helper --solve ${level} --trace /dev/null)
    foreach(seed IN ITEMS 3 8)
      add_test(NAME solve_${level}_after_monkey_${seed}
               COMMAND marigold-headless --java simulated --no-ads --seed ${seed} --monkey 100 --solve ${level}
                       --trace /dev/null)
      set_tests_properties(solve_${level}_after_monkey_${seed} PROPERTIES
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/monkey TIMEOUT 120 LABELS solve)
    endforeach()
    set_tests_properties(solve_${level} solve_${level}_taps PROPERTIES TIMEOUT 120 LABELS solve)
  endforeach()
endif()
marigold_test(solver_test SOURCES ${CMAKE_SOURCE_DIR}/tests/solver_test.cpp LIBS marigold_host)
marigold_test(monkey_test SOURCES ${CMAKE_SOURCE_DIR}/tests/monkey_test.cpp LIBS marigold_host)
marigold_test(engine_context_test SOURCES ${CMAKE_SOURCE_DIR}/tests/engine_context_test.cpp LIBS marigold_host)
