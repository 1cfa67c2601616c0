# JNI glue of the message bridge: part of the engine library wherever JNI headers exist.
if(JNI_FOUND)
  target_sources(marigold_engine PRIVATE ${CMAKE_CURRENT_LIST_DIR}/android_bridge.cpp)
  set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/android_bridge.cpp PROPERTIES
    INCLUDE_DIRECTORIES "${JNI_INCLUDE_DIRS}")
endif()

# The JVM test: a shared library with the glue, loaded by a Java program on a real JVM.
if(MARIGOLD_TESTS)
  find_package(Java 11 COMPONENTS Development Runtime)
  if(JNI_FOUND AND Java_FOUND)
    set(_jni_classes ${CMAKE_BINARY_DIR}/jni-test-classes)
    set(_jni_java
      ${CMAKE_CURRENT_LIST_DIR}/java/com/Brindlewox/MarigoldParade/AndroidNDKHelper.java
      ${CMAKE_SOURCE_DIR}/tests/jni/BridgeJniTest.java)
    add_custom_command(
      OUTPUT ${_jni_classes}/BridgeJniTest.class
      COMMAND ${CMAKE_COMMAND} -E make_directory ${_jni_classes}
      COMMAND ${Java_JAVAC_EXECUTABLE} --release 11 -Xlint:all -Werror -d ${_jni_classes} ${_jni_java}
      DEPENDS ${_jni_java}
      COMMENT "Compiling the Java side of the bridge test"
      VERBATIM)
    add_custom_target(marigold_jni_test_classes ALL DEPENDS ${_jni_classes}/BridgeJniTest.class)

    # The engine is a static library: the test's own natives reference the glue, which pulls it in.
    add_library(marigold_jni_test SHARED ${CMAKE_SOURCE_DIR}/tests/jni/bridge_jni_natives.cpp)
    target_include_directories(marigold_jni_test PRIVATE ${CMAKE_SOURCE_DIR} ${JNI_INCLUDE_DIRS})
    target_link_libraries(marigold_jni_test PRIVATE marigold_engine)
    set_target_properties(marigold_jni_test PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/jni-test-lib)
    marigold_warnings(marigold_jni_test)
  endif()

  marigold_test(bridge_jni_test SOURCES ${CMAKE_SOURCE_DIR}/tests/jni/bridge_jni_test.cpp)
  if(MARIGOLD_SANITIZE)
    # A sanitized library cannot be loaded into a JVM that was not started with the sanitizer runtime.
    target_compile_definitions(bridge_jni_test PRIVATE MARIGOLD_JNI_SKIP="sanitizer build")
  elseif(NOT TARGET marigold_jni_test)
    target_compile_definitions(bridge_jni_test PRIVATE MARIGOLD_JNI_SKIP="no JDK found when the build was configured")
  else()
    add_dependencies(bridge_jni_test marigold_jni_test marigold_jni_test_classes)
    target_compile_definitions(bridge_jni_test PRIVATE
      MARIGOLD_JAVA="${Java_JAVA_EXECUTABLE}"
      MARIGOLD_JNI_CLASSES="${_jni_classes}"
      MARIGOLD_JNI_LIBDIR="${CMAKE_BINARY_DIR}/jni-test-lib")
  endif()
endif()
