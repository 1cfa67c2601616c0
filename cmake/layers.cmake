# The layering, enforced by the build: each folder is one library, and a target sees the headers of
# a folder only when it links that folder's library. A folder's include root (in the build tree)
# holds a link to that folder alone, so an include against the layering does not compile.

# marigold_include_root(TARGET SCOPE PATH): lets TARGET (and, with PUBLIC or INTERFACE, whoever links
# it) include "PATH/..." — or the one header PATH — and nothing else of the source tree.
function(marigold_include_root target scope path)
  string(REPLACE "/" "." key "${path}")
  set(root ${CMAKE_BINARY_DIR}/include-roots/${key})
  get_filename_component(parent ${root}/${path} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${path} ${root}/${path} SYMBOLIC)
  target_include_directories(${target} ${scope} ${root})
endfunction()

# marigold_link_layers(TARGET LIBS...): links the layers below TARGET, PRIVATE. The game's folders
# are always linked whole, so every screen's registrar is kept wherever a folder is linked (and each
# is linked the same way everywhere, which CMake requires of one library in one link).
function(marigold_link_layers target)
  foreach(lib ${ARGN})
    if(lib MATCHES "^marigold_(framework|promotion|menus|minigames|app)$")
      target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
    else()
      target_link_libraries(${target} PRIVATE ${lib})
    endif()
  endforeach()
endfunction()

# marigold_game_folder(NAME FOLDER NEEDS libs...): the library of one folder of the game, which builds
# only that folder's sources (the folder's module adds them) and links the layers it needs.
function(marigold_game_folder name folder)
  cmake_parse_arguments(L "" "" "NEEDS" ${ARGN})
  add_library(${name} STATIC)
  marigold_include_root(${name} PUBLIC ${folder})
  marigold_link_layers(${name} ${L_NEEDS})
  marigold_warnings(${name})
endfunction()
