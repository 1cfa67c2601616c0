// What kind of sound a file's first bytes announce, as a decoder tells formats apart: MP3 (an ID3
// tag or an MPEG audio frame), WAV (RIFF/WAVE) or Ogg. Internal to the audio module; depends on the
// standard library only.
#pragma once
#include <cstddef>
#include <string>

namespace mg::detail {

enum class SoundKind { Unknown, Mp3, Wav, Ogg };

// The kind announced by the first bytes of a file (kSoundHeaderBytes are enough; fewer may be Unknown).
constexpr size_t kSoundHeaderBytes = 12;
SoundKind soundKindOfHeader(const std::string& head);
// The kind of the file at `fullPath`; Unknown when it cannot be read.
SoundKind soundKindOfFile(const std::string& fullPath);

}  // namespace mg::detail
