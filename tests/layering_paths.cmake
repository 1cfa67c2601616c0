# Run by ctest (cmake -DSOURCE_DIR=... -P): an include by a path that climbs out of its folder
# ("../") or starts at the root of the file system finds any folder's headers from the including
# file's own place, past the include roots the layering is built on. Lists each one and fails.
set(_folders engine framework app menus minigames promotion platform)
set(_offences "")
foreach(_folder IN LISTS _folders)
  file(GLOB_RECURSE _files
       "${SOURCE_DIR}/${_folder}/*.h" "${SOURCE_DIR}/${_folder}/*.hpp" "${SOURCE_DIR}/${_folder}/*.inc"
       "${SOURCE_DIR}/${_folder}/*.c" "${SOURCE_DIR}/${_folder}/*.cc" "${SOURCE_DIR}/${_folder}/*.cpp")
  foreach(_file IN LISTS _files)
    file(STRINGS "${_file}" _includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(_line IN LISTS _includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*).*$" "\\1" _path "${_line}")
      if(_path MATCHES "(^|/)\\.\\.(/|$)" OR _path MATCHES "^/")
        file(RELATIVE_PATH _shown "${SOURCE_DIR}" "${_file}")
        string(APPEND _offences "  ${_shown}: ${_line}\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(_offences)
  message(FATAL_ERROR "Includes by a path of their own, which the layering cannot check (name the "
                      "header from its folder, as in \"engine/scene/node.h\"):\n${_offences}")
endif()
message(STATUS "Every include of the game's folders names its header from the folder's root")
