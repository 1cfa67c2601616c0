# One place for the warning flags every target of ours uses.
option(MARIGOLD_WERROR "Treat warnings as errors (CI turns this on)" OFF)

# marigold_warnings(TARGET [NO_CONVERSION]): the usual warnings, as errors with MARIGOLD_WERROR. The
# game's own libraries and hosts also warn on implicit conversions that may change a value; tests,
# benchmarks and fuzz targets (NO_CONVERSION) do not. Sign changes are left out on clang too, whose
# -Wconversion would take them in, so both compilers ask the same of the code.
function(marigold_warnings target)
  cmake_parse_arguments(W "NO_CONVERSION" "" "" ${ARGN})
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
  if(NOT W_NO_CONVERSION)
    target_compile_options(${target} PRIVATE -Wconversion)
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
      target_compile_options(${target} PRIVATE -Wno-sign-conversion)
    endif()
  endif()
  if(MARIGOLD_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
