# marigold_needs_data(TARGETS...): programs that read the game's data folders when they run (they boot
# the game), so the data is made before they are built. The data's target is defined by assets/,
# read after most modules: until it exists, the targets wait in a list for the end of the reading.
function(marigold_needs_data)
  if(TARGET marigold_data)
    foreach(user IN LISTS ARGN)
      add_dependencies(${user} marigold_data)
    endforeach()
  else()
    set_property(GLOBAL APPEND PROPERTY MARIGOLD_DATA_USERS ${ARGN})
  endif()
endfunction()

# _marigold_data_if_game(TARGET LIBS...): a test or benchmark that links the game boots it, so it
# needs the data.
function(_marigold_data_if_game target)
  foreach(lib marigold_host marigold_android_host marigold_level_walks marigold_game)
    if(lib IN_LIST ARGN)
      marigold_needs_data(${target})
      return()
    endif()
  endforeach()
endfunction()

function(_marigold_add_data_dependencies)
  if(NOT TARGET marigold_data)
    return()
  endif()
  get_property(users GLOBAL PROPERTY MARIGOLD_DATA_USERS)
  foreach(user IN LISTS users)
    if(TARGET ${user})
      add_dependencies(${user} marigold_data)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _marigold_add_data_dependencies)
