# The Debian package (scripts/package): what `cmake --install` lays out, under /usr, with the
# dependencies found from the shared libraries the programs link; the programs in /usr/games.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME marigold-parade)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Marigold Parade studio")
set(CPACK_PACKAGE_CONTACT "${MARIGOLD_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "makeover games for young children, from breakfast to bedtime")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Two sisters go through their day in ten small touch-screen games: breakfast,\n\
dress-up, make-up, the tailor shop, jewellery making, shoe making, the spa,\n\
nail polish, the restaurant and back home at bedtime, where a photo of the\n\
bedroom ends the story. Made for small hands; plays with a mouse or a touch\n\
screen. Like the phone app, it shows a banner and house-ad cards.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Programs to /usr/games and the dependencies from their shared libraries: cmake/deb-staging.cmake.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/deb-staging.cmake)
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
