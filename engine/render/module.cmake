# Pictures, textures, the CPU rasteriser, scene compositing and screen capture.
target_sources(marigold_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/image.cpp
  ${CMAKE_CURRENT_LIST_DIR}/texture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/texture_cache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture_decoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/canvas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/flash_meter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/draw_list.cpp
  ${CMAKE_CURRENT_LIST_DIR}/renderer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/drawn_soon.cpp
  ${CMAKE_CURRENT_LIST_DIR}/capture_encoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/screen_capture.cpp)

marigold_test(render_canvas_test SOURCES ${CMAKE_SOURCE_DIR}/tests/render_canvas_test.cpp)
marigold_test(flash_meter_test SOURCES ${CMAKE_SOURCE_DIR}/tests/flash_meter_test.cpp)
marigold_test(render_image_test SOURCES ${CMAKE_SOURCE_DIR}/tests/render_image_test.cpp LIBS PNG::PNG)
marigold_test(picture_decoder_test SOURCES ${CMAKE_SOURCE_DIR}/tests/picture_decoder_test.cpp LIBS PNG::PNG)

if(MARIGOLD_BENCH)
  pkg_check_modules(PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
  marigold_bench(render_bench SOURCES ${CMAKE_SOURCE_DIR}/bench/render_bench.cpp LIBS PkgConfig::PIXMAN PNG::PNG)
endif()

# The GPU's surface (OpenGL ES 2), for the hosts that draw in a GL context; tested against the canvas
# on Mesa's software GLES2 through EGL without a display.
if(ANDROID)
  # The NDK has the libraries but no pkg-config files: the same target names over its own.
  add_library(PkgConfig::GLESV2 INTERFACE IMPORTED GLOBAL)
  set_target_properties(PkgConfig::GLESV2 PROPERTIES INTERFACE_LINK_LIBRARIES GLESv2)
  add_library(PkgConfig::EGL INTERFACE IMPORTED GLOBAL)
  set_target_properties(PkgConfig::EGL PROPERTIES INTERFACE_LINK_LIBRARIES EGL)
else()
  pkg_check_modules(GLESV2 REQUIRED IMPORTED_TARGET glesv2)
  pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
endif()
add_library(marigold_gl STATIC ${CMAKE_CURRENT_LIST_DIR}/gl/gl_surface.cpp ${CMAKE_CURRENT_LIST_DIR}/gl/egl_back_buffer.cpp)
target_link_libraries(marigold_gl PUBLIC marigold_engine PkgConfig::GLESV2 PkgConfig::EGL)
marigold_warnings(marigold_gl)
