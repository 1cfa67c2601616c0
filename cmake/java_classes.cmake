# marigold_java_classes(TARGET FOLDER MARKER COMMENT SOURCES... [ALL]): compiles Java sources into
# FOLDER (for the tests and fuzz targets that run the bridge on a desktop JVM) as the custom target
# TARGET; MARKER is one class file the compile makes, by which the build knows it is up to date.
function(marigold_java_classes target folder marker comment)
  cmake_parse_arguments(J "ALL" "" "SOURCES" ${ARGN})
  add_custom_command(
    OUTPUT ${folder}/${marker}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${Java_JAVAC_EXECUTABLE} --release 11 -Xlint:all -Werror -d ${folder} ${J_SOURCES}
    DEPENDS ${J_SOURCES}
    COMMENT "${comment}"
    VERBATIM)
  if(J_ALL)
    add_custom_target(${target} ALL DEPENDS ${folder}/${marker})
  else()
    add_custom_target(${target} DEPENDS ${folder}/${marker})
  endif()
endfunction()
