# libFuzzer targets for the parsers of outside data. Built only with clang and MARIGOLD_FUZZ.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(STATUS "Fuzz targets need clang; skipped")
  return()
endif()

# AddressSanitizer and UBSan together; an undefined-behaviour report stops the run like a crash.
set(MARIGOLD_FUZZ_SANITIZERS address,undefined)

# The libraries under test are instrumented too, so coverage reaches the code under test; the
# framework and the stand-in for the Java side, which handle the Java side's messages, as well.
foreach(_lib marigold_engine marigold_promotion marigold_framework marigold_standin marigold_jni_bridge)
  if(TARGET ${_lib})
    target_compile_options(${_lib} PRIVATE -fsanitize=fuzzer-no-link,${MARIGOLD_FUZZ_SANITIZERS}
                           -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    target_link_options(${_lib} INTERFACE -fsanitize=${MARIGOLD_FUZZ_SANITIZERS})
  endif()
endforeach()
# The screens that host those handlers are checked by the sanitizers but give no coverage: their
# animations would count as new paths on every tick.
foreach(_lib marigold_app marigold_menus marigold_minigames marigold_game marigold_host)
  if(TARGET ${_lib})
    target_compile_options(${_lib} PRIVATE -fsanitize=${MARIGOLD_FUZZ_SANITIZERS}
                           -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  endif()
endforeach()

# marigold_fuzz(NAME SOURCES... [LIBS libs...]): a libFuzzer binary.
function(marigold_fuzz name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS} marigold_engine)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,${MARIGOLD_FUZZ_SANITIZERS}
                         -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,${MARIGOLD_FUZZ_SANITIZERS})
  marigold_warnings(${name} NO_CONVERSION)
endfunction()

if(EXISTS ${CMAKE_SOURCE_DIR}/engine/render/module.cmake)
  marigold_fuzz(png_fuzz SOURCES ${CMAKE_CURRENT_LIST_DIR}/png_fuzz.cpp)
endif()
marigold_fuzz(bridge_fuzz SOURCES ${CMAKE_CURRENT_LIST_DIR}/bridge_fuzz.cpp LIBS PkgConfig::JANSSON)
marigold_fuzz(scene_fuzz SOURCES ${CMAKE_CURRENT_LIST_DIR}/scene_fuzz.cpp)
marigold_fuzz(particle_fuzz SOURCES ${CMAKE_CURRENT_LIST_DIR}/particle_fuzz.cpp LIBS PkgConfig::JANSSON)
if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/promotion_fuzz.cpp)
  marigold_fuzz(promotion_fuzz SOURCES ${CMAKE_CURRENT_LIST_DIR}/promotion_fuzz.cpp LIBS marigold_promotion)
  # The whole service over loopback HTTP (the tests' server).
  marigold_fuzz(promotion_service_fuzz SOURCES ${CMAKE_CURRENT_LIST_DIR}/promotion_service_fuzz.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/loopback_http.cpp LIBS marigold_promotion)
endif()

# Messages from the Java side through the whole game on the headless host, over the data the build makes.
if(TARGET marigold_host)
  marigold_fuzz(bridge_dispatch_fuzz SOURCES ${CMAKE_CURRENT_LIST_DIR}/bridge_dispatch_fuzz.cpp LIBS marigold_host)
  marigold_needs_data(bridge_dispatch_fuzz)
endif()

# The JNI glue on a desktop JVM that the fuzzing process makes itself (the JVM's library linked in).
if(TARGET marigold_jni_bridge AND JAVA_JVM_LIBRARY)
  find_package(Java 11 COMPONENTS Development)
  if(Java_FOUND)
    set(_fuzz_classes ${CMAKE_BINARY_DIR}/jni-fuzz-classes)
    set(_fuzz_java
      ${CMAKE_SOURCE_DIR}/platform/android/java/com/Brindlewox/MarigoldParade/AndroidNDKHelper.java
      ${CMAKE_CURRENT_LIST_DIR}/jni/JniFuzzEcho.java)
    marigold_java_classes(marigold_jni_fuzz_classes ${_fuzz_classes} JniFuzzEcho.class
      "Compiling the Java side of the JNI fuzz target" SOURCES ${_fuzz_java})
    marigold_fuzz(jni_bridge_fuzz SOURCES ${CMAKE_CURRENT_LIST_DIR}/jni_bridge_fuzz.cpp
      LIBS marigold_jni_bridge ${JAVA_JVM_LIBRARY})
    add_dependencies(jni_bridge_fuzz marigold_jni_fuzz_classes)
    target_compile_definitions(jni_bridge_fuzz PRIVATE MARIGOLD_JNI_FUZZ_CLASSES="${_fuzz_classes}")
  endif()
endif()
