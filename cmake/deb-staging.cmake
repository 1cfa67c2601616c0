# Run by CPack on the staged package, before it is packed.
# 1. A game's programs go to /usr/games in a Debian package; they find the data the same way from
#    there (../share/marigold-parade).
# 2. The dependencies, from the shared libraries the programs link (dpkg-shlibdeps on the programs).
#    CPack's own shlibdeps step would first run `file` through `cmake -E env` on every staged file,
#    some fifty seconds for the game's four thousand data files; the result is the same.
set(_root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
set(_programs marigold-parade marigold-parade-headless)
file(MAKE_DIRECTORY "${_root}/usr/games")
set(_staged)
foreach(_program IN LISTS _programs)
  file(RENAME "${_root}/usr/bin/${_program}" "${_root}/usr/games/${_program}")
  list(APPEND _staged "usr/games/${_program}")
endforeach()
file(GLOB _left "${_root}/usr/bin/*")
if(NOT _left)
  file(REMOVE_RECURSE "${_root}/usr/bin")
endif()

# dpkg-shlibdeps wants a debian/control beside what it reads, as CPack gives it.
file(WRITE "${_root}/debian/control" "")
file(MAKE_DIRECTORY "${_root}/DEBIAN")
execute_process(COMMAND dpkg-shlibdeps --ignore-missing-info -O ${_staged}
                WORKING_DIRECTORY "${_root}"
                OUTPUT_VARIABLE _shlibs ERROR_VARIABLE _errors RESULT_VARIABLE _result
                OUTPUT_STRIP_TRAILING_WHITESPACE)
file(REMOVE_RECURSE "${_root}/debian" "${_root}/DEBIAN")
if(NOT _result EQUAL 0 OR NOT _shlibs MATCHES "Depends=")
  message(FATAL_ERROR "dpkg-shlibdeps failed on ${_staged}: ${_errors}")
endif()
string(REGEX REPLACE "^.*Depends=" "" CPACK_DEBIAN_PACKAGE_DEPENDS "${_shlibs}")
message(STATUS "Depends: ${CPACK_DEBIAN_PACKAGE_DEPENDS}")
