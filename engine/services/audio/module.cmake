target_sources(marigold_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/audio_engine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/recording_backend.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sdl_mixer_backend.cpp
  ${CMAKE_CURRENT_LIST_DIR}/detail/resample.cpp
  ${CMAKE_CURRENT_LIST_DIR}/detail/sound_header.cpp)
marigold_test(audio_test SOURCES ${CMAKE_SOURCE_DIR}/tests/audio_test.cpp)
