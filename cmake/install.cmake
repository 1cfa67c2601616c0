# `cmake --install` to any prefix: the game as bin/marigold-parade (the headless host beside it), its
# data under share/marigold-parade/, the menu entry, the icons and the store metadata. The programs
# find the data from their own folder (../share/marigold-parade), so the install can be moved.

# The studio's own application id: names the menu entry, the icon and the metadata.
set(MARIGOLD_APP_ID org.marigoldparade.MarigoldParade)
set(MARIGOLD_RELEASE_DATE 2027-01-04)
set(MARIGOLD_MAINTAINER "The Marigold Parade studio <studio@marigoldparade.example>")
# Every data folder the build makes for the game, installed under share/marigold-parade/ by its own name
# (the game takes the 2x set from the 1x folder's name + "-2x"). A new data folder adds itself here.
set(MARIGOLD_INSTALL_DATA_FOLDERS)
foreach(_folder IN ITEMS ${MARIGOLD_DATA_DIR} ${MARIGOLD_DATA_2X_DIR})
  if(_folder)
    list(APPEND MARIGOLD_INSTALL_DATA_FOLDERS ${_folder})
  endif()
endforeach()

set(_marigold_share share/marigold-parade)
set(_marigold_doc share/doc/marigold-parade)
set(_marigold_gen ${CMAKE_BINARY_DIR}/packaging)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The build tree's names stay (build/marigold, build/marigold-headless); installed, they say the game's.
# A stripped install (`cmake --install --strip`, the package) strips them too.
function(marigold_install_program target name)
  if(NOT TARGET ${target})
    return()
  endif()
  install(PROGRAMS $<TARGET_FILE:${target}> DESTINATION bin RENAME ${name})
  if(CMAKE_STRIP)
    install(CODE "
      if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_STRIP}\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/${name}\")
      endif()")
  endif()
endfunction()
marigold_install_program(marigold marigold-parade)
marigold_install_program(marigold-headless marigold-parade-headless)

# The game does not read the icons in its data folder: they are installed for the desktop below.
foreach(_folder IN LISTS MARIGOLD_INSTALL_DATA_FOLDERS)
  get_filename_component(_name ${_folder} NAME)
  install(DIRECTORY ${_folder} DESTINATION ${_marigold_share}
          PATTERN .assetgen-manifest.json EXCLUDE
          PATTERN ${_name}/icons EXCLUDE)
endforeach()
# The desktop game with no display plays it on the headless game.
install(FILES ${CMAKE_SOURCE_DIR}/scripts/demo.script DESTINATION ${_marigold_share})

# The menu entry, the store metadata and the icons (drawn by the asset tools into the data folder).
configure_file(${CMAKE_SOURCE_DIR}/packaging/marigold-parade.desktop.in ${_marigold_gen}/${MARIGOLD_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/metainfo.xml.in ${_marigold_gen}/${MARIGOLD_APP_ID}.metainfo.xml @ONLY)
install(FILES ${_marigold_gen}/${MARIGOLD_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${_marigold_gen}/${MARIGOLD_APP_ID}.metainfo.xml DESTINATION share/metainfo)
if(MARIGOLD_DATA_DIR)
  foreach(_size 48 64 128 256 512)
    install(FILES ${MARIGOLD_DATA_DIR}/icons/marigold-parade-${_size}.png
            DESTINATION share/icons/hicolor/${_size}x${_size}/apps RENAME ${MARIGOLD_APP_ID}.png)
  endforeach()
endif()

# The package's copyright and changelog, and the programs' manual pages, as a distribution keeps them
# (compressed when the build is configured, which an edit of a page brings about).
string(SUBSTRING ${MARIGOLD_RELEASE_DATE} 0 4 MARIGOLD_COPYRIGHT_YEAR)
execute_process(COMMAND date -u -R -d "${MARIGOLD_RELEASE_DATE} 12:00:00"
                OUTPUT_VARIABLE MARIGOLD_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE)
configure_file(${CMAKE_SOURCE_DIR}/packaging/copyright.in ${_marigold_gen}/copyright @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${_marigold_gen}/changelog @ONLY)
foreach(_page changelog marigold-parade.6 marigold-parade-headless.6)
  set(_text ${_marigold_gen}/${_page})
  if(NOT _page STREQUAL changelog)
    set(_text ${CMAKE_SOURCE_DIR}/packaging/${_page})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_text})
  endif()
  execute_process(COMMAND gzip -9 -n -c ${_text} OUTPUT_FILE ${_marigold_gen}/${_page}.gz)
endforeach()
install(FILES ${_marigold_gen}/copyright ${_marigold_gen}/changelog.gz DESTINATION ${_marigold_doc})
install(FILES ${_marigold_gen}/marigold-parade.6.gz ${_marigold_gen}/marigold-parade-headless.6.gz
        DESTINATION share/man/man6)

# The install and the package played away from the build tree (skipped, 77, where a checker is missing).
# The package's size is bounded for the game as shipped, not for a sanitizer build's larger programs.
if(MARIGOLD_TESTS)
  set(_marigold_package_mb 60)
  if(MARIGOLD_SANITIZE)
    set(_marigold_package_mb 0)
  endif()
  foreach(_mode install package)
    add_test(NAME ${_mode}_test
             COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install_test.sh ${_mode} ${CMAKE_BINARY_DIR} ${PROJECT_VERSION}
                     ${_marigold_package_mb})
    set_tests_properties(${_mode}_test PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120 LABELS install)
  endforeach()
endif()
