# Game data: pictures, scene files, particle files, sounds and shaders, made by tools/assetgen from
# the sources in this folder into ${MARIGOLD_DATA_DIR}. Needs Debian's python3-cairo, python3-numpy,
# sox, lame, espeak-ng and fonts-comfortaa (scripts/setup installs them).

# Debian's interpreter carries python3-cairo and python3-numpy; another python3 on PATH may not.
if(EXISTS /usr/bin/python3)
  set(_marigold_python_default /usr/bin/python3)
else()
  find_program(_marigold_python_default python3 REQUIRED)
endif()
set(MARIGOLD_PYTHON ${_marigold_python_default} CACHE FILEPATH "Python 3 with the cairo module, for the asset tools")

set(MARIGOLD_DATA_DIR ${CMAKE_BINARY_DIR}/data CACHE INTERNAL "")
# The same pictures at twice the pixels, for screens that draw the design space 1.5 times or larger.
set(MARIGOLD_DATA_2X_DIR ${CMAKE_BINARY_DIR}/data-2x CACHE INTERNAL "")

file(GLOB_RECURSE _marigold_assetgen_tool CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/assetgen/*.py)
file(GLOB_RECURSE _marigold_asset_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.py)
# One table per language: its voice lines and the words on its pictures.
file(GLOB _marigold_language_tables CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/lang/*.txt)

set(_marigold_data_stamp ${CMAKE_BINARY_DIR}/marigold_data.stamp)
add_custom_command(
  OUTPUT ${_marigold_data_stamp}
  COMMAND ${MARIGOLD_PYTHON} ${CMAKE_SOURCE_DIR}/tools/assetgen/generate.py
          --sources ${CMAKE_CURRENT_LIST_DIR} --out ${MARIGOLD_DATA_DIR} --quiet
  COMMAND ${MARIGOLD_PYTHON} ${CMAKE_SOURCE_DIR}/tools/assetgen/generate.py
          --sources ${CMAKE_CURRENT_LIST_DIR} --out ${MARIGOLD_DATA_2X_DIR} --density 2 --quiet
  # Each language's overlay: its voice lines and pictures with words, in lang/<code>/ of both sets.
  COMMAND ${MARIGOLD_PYTHON} ${CMAKE_SOURCE_DIR}/tools/assetgen/generate.py
          --sources ${CMAKE_CURRENT_LIST_DIR} --out ${MARIGOLD_DATA_DIR}/lang --languages all
          --base ${MARIGOLD_DATA_DIR} --quiet
  COMMAND ${MARIGOLD_PYTHON} ${CMAKE_SOURCE_DIR}/tools/assetgen/generate.py
          --sources ${CMAKE_CURRENT_LIST_DIR} --out ${MARIGOLD_DATA_2X_DIR}/lang --languages all --density 2 --quiet
  COMMAND ${CMAKE_COMMAND} -E touch ${_marigold_data_stamp}
  DEPENDS ${_marigold_assetgen_tool} ${_marigold_asset_sources} ${_marigold_language_tables}
  COMMENT "Making the game data in ${MARIGOLD_DATA_DIR}, its 2x pictures and each language's overlay"
  VERBATIM)
add_custom_target(marigold_data ALL DEPENDS ${_marigold_data_stamp})

if(MARIGOLD_TESTS)
  add_test(NAME assetgen_test COMMAND ${MARIGOLD_PYTHON} ${CMAKE_SOURCE_DIR}/tests/assetgen_test.py)
  set_tests_properties(assetgen_test PROPERTIES TIMEOUT 120 LABELS assets)
  # The built data's palette pictures against their exact twins, drawn again by the asset tools.
  add_test(NAME palette_pictures_test
           COMMAND ${MARIGOLD_PYTHON} ${CMAKE_SOURCE_DIR}/tests/palette_pictures_test.py
                   --sources ${CMAKE_CURRENT_LIST_DIR} --data ${MARIGOLD_DATA_DIR} --data-2x ${MARIGOLD_DATA_2X_DIR})
  set_tests_properties(palette_pictures_test PROPERTIES TIMEOUT 300 LABELS assets)
endif()
