# JNI glue of the message bridge, wherever JNI headers exist.
if(JNI_FOUND)
  add_library(marigold_jni_bridge STATIC ${CMAKE_CURRENT_LIST_DIR}/android_bridge.cpp)
  marigold_include_root(marigold_jni_bridge PUBLIC platform/android)
  target_include_directories(marigold_jni_bridge PUBLIC ${JNI_INCLUDE_DIRS})
  marigold_link_layers(marigold_jni_bridge marigold_engine)
  marigold_warnings(marigold_jni_bridge)
endif()

# The frame-loop host over the whole game, plain C++ (its GL calls are tested without a JVM).
if(TARGET marigold_game)
  add_library(marigold_android_host STATIC ${CMAKE_CURRENT_LIST_DIR}/android_host.cpp)
  marigold_include_root(marigold_android_host PUBLIC platform/android/android_host.h)
  marigold_link_layers(marigold_android_host marigold_game marigold_gl marigold_engine
    PkgConfig::EGL PkgConfig::SDL2_MIXER PkgConfig::SDL2)
  marigold_warnings(marigold_android_host)

  # The host's GL thread calls on Mesa's GLES2 without a display, against the canvas.
  marigold_test(android_gl_test
    SOURCES ${CMAKE_SOURCE_DIR}/tests/android_gl_test.cpp ${CMAKE_SOURCE_DIR}/tests/support/egl_context.cpp
    LIBS marigold_android_host marigold_gl PkgConfig::EGL)
endif()

if(JNI_FOUND AND TARGET marigold_game)
  # libmarigold.so, the library the app loads: the JNI exports over the host. The bridge glue is
  # linked whole, which keeps JNI_OnLoad and CPPNativeCallHandler in the library.
  add_library(marigold_android SHARED ${CMAKE_CURRENT_LIST_DIR}/android_jni.cpp)
  set_target_properties(marigold_android PROPERTIES
    OUTPUT_NAME marigold
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/android-lib)
  marigold_link_layers(marigold_android marigold_android_host marigold_engine)
  target_link_libraries(marigold_android PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,marigold_jni_bridge>")
  if(ANDROID)
    target_link_libraries(marigold_android PRIVATE log android)
  endif()
  marigold_warnings(marigold_android)
endif()

# The JVM test: a shared library with the glue, loaded by a Java program on a real JVM.
if(MARIGOLD_TESTS)
  find_package(Java 11 COMPONENTS Development Runtime)
  if(JNI_FOUND AND Java_FOUND)
    set(_jni_classes ${CMAKE_BINARY_DIR}/jni-test-classes)
    set(_jni_java
      ${CMAKE_CURRENT_LIST_DIR}/java/com/Brindlewox/MarigoldParade/AndroidNDKHelper.java
      ${CMAKE_SOURCE_DIR}/tests/jni/BridgeJniTest.java)
    marigold_java_classes(marigold_jni_test_classes ${_jni_classes} BridgeJniTest.class
      "Compiling the Java side of the bridge test" SOURCES ${_jni_java} ALL)

    # The test's own natives beside the glue, linked whole as in libmarigold.
    add_library(marigold_jni_test SHARED ${CMAKE_SOURCE_DIR}/tests/jni/bridge_jni_natives.cpp)
    target_include_directories(marigold_jni_test PRIVATE ${CMAKE_SOURCE_DIR})
    target_link_libraries(marigold_jni_test PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,marigold_jni_bridge>" marigold_engine)
    set_target_properties(marigold_jni_test PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/jni-test-lib)
    marigold_warnings(marigold_jni_test NO_CONVERSION)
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

# The game on a JVM: libmarigold itself, driven through MarigoldNative by a Java program.
if(MARIGOLD_TESTS)
  if(TARGET marigold_android AND Java_FOUND AND "assets" IN_LIST MARIGOLD_MODULES)
    set(_game_classes ${CMAKE_BINARY_DIR}/jni-game-classes)
    set(_game_java
      ${CMAKE_CURRENT_LIST_DIR}/java/com/Brindlewox/MarigoldParade/AndroidNDKHelper.java
      ${CMAKE_CURRENT_LIST_DIR}/java/com/Brindlewox/MarigoldParade/MarigoldNative.java
      ${CMAKE_SOURCE_DIR}/tests/jni/GameOnJvmTest.java)
    marigold_java_classes(marigold_game_jvm_classes ${_game_classes} GameOnJvmTest.class
      "Compiling the Java side of the game-on-JVM test" SOURCES ${_game_java} ALL)
  endif()

  marigold_test(game_jni_test SOURCES ${CMAKE_SOURCE_DIR}/tests/jni/game_jni_test.cpp)
  if(TARGET game_jni_test)
    if(MARIGOLD_SANITIZE)
      target_compile_definitions(game_jni_test PRIVATE MARIGOLD_JNI_SKIP="sanitizer build")
    elseif(NOT TARGET marigold_game_jvm_classes)
      target_compile_definitions(game_jni_test PRIVATE
        MARIGOLD_JNI_SKIP="no JDK, JNI or game data in the build that was configured")
    else()
      add_dependencies(game_jni_test marigold_android marigold_game_jvm_classes marigold_data)
      target_compile_definitions(game_jni_test PRIVATE
        MARIGOLD_JAVA="${Java_JAVA_EXECUTABLE}"
        MARIGOLD_JNI_CLASSES="${_game_classes}"
        MARIGOLD_JNI_LIBDIR="${CMAKE_BINARY_DIR}/android-lib"
        MARIGOLD_JNI_DATA="${CMAKE_BINARY_DIR}/data")
    endif()
  endif()
endif()
