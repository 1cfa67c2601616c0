// Sound formats told apart by their first bytes.
#include "engine/services/audio/detail/sound_header.h"

#include <fstream>

namespace mg::detail {
namespace {

bool startsWith(const std::string& s, size_t at, const char* text) {
    const size_t n = std::char_traits<char>::length(text);
    return s.size() >= at + n && s.compare(at, n, text) == 0;
}

unsigned char byteAt(const std::string& s, size_t i) { return static_cast<unsigned char>(s[i]); }

// "ID3", a major version a decoder reads (2-4) and a size of four 7-bit bytes.
bool isId3Tag(const std::string& h) {
    if (h.size() < 10 || !startsWith(h, 0, "ID3")) return false;
    if (byteAt(h, 3) < 2 || byteAt(h, 3) > 4 || byteAt(h, 4) == 0xFF) return false;
    for (size_t i = 6; i < 10; ++i)
        if (byteAt(h, i) & 0x80) return false;
    return true;
}

// Eleven set bits of frame sync, then no reserved version, layer, bit rate or sample rate.
bool isMpegFrame(const std::string& h) {
    if (h.size() < 4 || byteAt(h, 0) != 0xFF || (byteAt(h, 1) & 0xE0) != 0xE0) return false;
    const int version = (byteAt(h, 1) >> 3) & 3, layer = (byteAt(h, 1) >> 1) & 3;
    const int bitRate = byteAt(h, 2) >> 4, sampleRate = (byteAt(h, 2) >> 2) & 3;
    return version != 1 && layer != 0 && bitRate != 15 && sampleRate != 3;
}

}  // namespace

SoundKind soundKindOfHeader(const std::string& h) {
    if (isId3Tag(h) || isMpegFrame(h)) return SoundKind::Mp3;
    if (h.size() >= 12 && startsWith(h, 0, "RIFF") && startsWith(h, 8, "WAVE")) return SoundKind::Wav;
    if (startsWith(h, 0, "OggS")) return SoundKind::Ogg;
    return SoundKind::Unknown;
}

SoundKind soundKindOfFile(const std::string& fullPath) {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) return SoundKind::Unknown;
    std::string head(kSoundHeaderBytes, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    return soundKindOfHeader(head);
}

}  // namespace mg::detail
