// Reading the "timeline" member of a scene file.
#include "engine/timeline/detail/timeline_data.h"

#include <jansson.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/io/detail/json_reader.h"
#include "engine/services/log.h"

namespace mg {

namespace {

// Frames beyond this are treated as data errors (about 9 hours at 30 fps).
constexpr int kMaxFrame = 1000000;
// Counts tracks that are kept; skipped or empty ones do not use up the limit.
constexpr size_t kMaxTracks = 20000;
// Shared by all tracks of one timeline, not a limit for each track.
constexpr size_t kMaxKeys = 100000;

// Matches the exact, case-sensitive name; p is left untouched when nothing matches.
bool propertyOf(const std::string& s, TrackProperty& p) {
    static const std::pair<const char*, TrackProperty> names[] = {
        {"position", TrackProperty::Position}, {"scale", TrackProperty::Scale},
        {"rotation", TrackProperty::Rotation}, {"opacity", TrackProperty::Opacity},
        {"visible", TrackProperty::Visible},   {"color", TrackProperty::Color},
        {"picture", TrackProperty::Picture}};
    for (auto& [n, v] : names)
        if (s == n) {
            p = v;
            return true;
        }
    return false;
}

// On an unknown name e keeps its value, so the caller's key stays at its default ease.
bool easeOf(const std::string& s, KeyEase& e) {
    static const std::pair<const char*, KeyEase> names[] = {
        {"linear", KeyEase::Linear}, {"step", KeyEase::Step}, {"in", KeyEase::In},
        {"out", KeyEase::Out},       {"inOut", KeyEase::InOut}};
    for (auto& [n, v] : names)
        if (s == n) {
            e = v;
            return true;
        }
    return false;
}

// Reads the key's value for the track's property into `k`, clamped to what the property may be;
// false when it is missing or mistyped. `where` names the key in log lines.
bool readValue(const json_t* key, TrackProperty p, TimelineKey& k, detail::JsonReader& r, const std::string& where) {
    double v[3];
    // Reads n numbers into v and stores them bounded to lo..hi in k.v. With oneForAll a plain
    // number may stand for all n.
    auto values = [&](size_t n, bool oneForAll, double lo, double hi) {
        if (!r.numbers(key, "value", n, v, oneForAll)) return false;
        const size_t given = json_is_number(json_object_get(key, "value")) ? 1 : n;  // one number for all
        // For a scale of 1.5, given is 1: k.v[0] becomes 1.5 and k.v[1] copies it, already
        // bounded. For [1.5, 2], given is 2 and each number is bounded by itself.
        for (size_t i = 0; i < n; ++i)
            k.v[i] = i < given ? static_cast<float>(r.bounded(v[i], lo, hi, "value", where)) : k.v[0];
        return true;
    };
    switch (p) {
        case TrackProperty::Position:
            return values(2, false, -detail::kMaxCoordinate, detail::kMaxCoordinate);
        case TrackProperty::Scale:
            return values(2, true, -detail::kMaxScale, detail::kMaxScale);
        case TrackProperty::Rotation:
            return values(1, true, -detail::kMaxRotation, detail::kMaxRotation);
        case TrackProperty::Opacity:
            return values(1, true, 0, 255);
        case TrackProperty::Visible:
            return r.boolean(key, "value", k.flag);
        case TrackProperty::Color:
            if (!values(3, false, 0, 255)) return false;
            // Colour channels become whole numbers, 127.5 giving 128. Rounding after the clamp
            // cannot leave 0..255, as both ends are whole.
            for (float& c : k.v) c = std::round(c);
            return true;
        case TrackProperty::Picture:
            return r.string(key, "value", k.picture);
    }
    return false;
}

}  // namespace

// The pointer refers into clips, so adding or removing clips can invalidate it.
const TimelineClip* TimelineData::findClip(const std::string& name) const {
    for (auto& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

// Never returns null: bad entries are noted and left out, and the rest still loads. Without
// tracks, clips or frames the result is an empty timeline of length 0.
std::shared_ptr<TimelineData> parseTimeline(const json_t* obj, detail::JsonReader& r) {
    auto data = std::make_shared<TimelineData>();
    double fps = 30;
    if (r.number(obj, "fps", fps)) {
        // Zero, negative and above 1000 are refused, not clamped; data->fps then keeps the value
        // it was constructed with.
        if (fps > 0 && fps <= 1000)
            data->fps = fps;
        else
            r.note("timeline fps out of range; 30 is used");
    }
    // Highest frame used by any kept key and, further down, by any kept clip; it sets the least
    // length of the timeline.
    int lastKey = 0;
    size_t keyCount = 0;
    if (const json_t* tracks = r.array(obj, "tracks")) {
        for (size_t i = 0; i < json_array_size(tracks) && data->tracks.size() < kMaxTracks; ++i) {
            const json_t* t = json_array_get(tracks, i);
            if (!json_is_object(t)) {
                r.note("a timeline track is not an object; skipped");
                continue;
            }
            TimelineTrack track;
            r.string(t, "path", track.path);
            std::string prop;
            // prop is still empty when the member is missing, so the note then shows ''.
            if (!r.string(t, "property", prop) || !propertyOf(prop, track.property)) {
                r.note("a timeline track has no known property ('" + prop + "'); skipped");
                continue;
            }
            const json_t* keys = r.array(t, "keys");
            // A missing keys array runs this loop zero times, and the track is dropped below as
            // empty.
            for (size_t j = 0; keys && j < json_array_size(keys) && keyCount < kMaxKeys; ++j) {
                const json_t* kj = json_array_get(keys, j);
                TimelineKey k;
                if (!json_is_object(kj) || !r.integer(kj, "frame", k.frame)) {
                    r.note("a timeline key lacks a frame or a value; skipped");
                    continue;
                }
                // Built before the frame is clamped, so log lines name the frame as it stands in
                // the file.
                const std::string where = "frame " + std::to_string(k.frame) + " of the " + prop + " track of '" +
                                          track.path + "'";
                if (!readValue(kj, track.property, k, r, where)) {
                    r.note("a timeline key lacks a frame or a value; skipped");
                    continue;
                }
                // Frame -5 becomes 0 and frame 2000000 becomes 1000000; the key is kept in both
                // cases.
                k.frame = static_cast<int>(r.bounded(k.frame, 0, kMaxFrame, "frame", where));
                std::string ease;
                if (r.string(kj, "ease", ease) && !easeOf(ease, k.ease)) r.note("unknown ease '" + ease + "'; linear is used");
                // These two have no values in between to blend, so Step replaces whatever ease the
                // file gave. It has to come after the ease is read, or the file's ease would win.
                if (track.property == TrackProperty::Visible || track.property == TrackProperty::Picture)
                    k.ease = KeyEase::Step;
                track.keys.push_back(std::move(k));
                ++keyCount;
            }
            // The back() call below needs at least one key.
            if (track.keys.empty()) continue;
            // The format asks for sorted keys; sorting keeps a careless file working.
            std::stable_sort(track.keys.begin(), track.keys.end(),
                             [](const TimelineKey& a, const TimelineKey& b) { return a.frame < b.frame; });
            // After the sort the last key has the highest frame. Because the sort is stable, keys
            // on the same frame, including those clamped onto it, keep their file order.
            lastKey = std::max(lastKey, track.keys.back().frame);
            data->tracks.push_back(std::move(track));
        }
    }
    // The length when the file gives no frames; clips may still extend it below.
    data->frames = lastKey;
    int frames = 0;
    const bool framesGiven = r.integer(obj, "frames", frames);
    if (framesGiven) data->frames = static_cast<int>(r.bounded(frames, 0, kMaxFrame, "frames", "the timeline"));
    if (const json_t* clips = r.array(obj, "clips")) {
        for (size_t i = 0; i < json_array_size(clips); ++i) {
            const json_t* c = json_array_get(clips, i);
            TimelineClip clip;
            if (!json_is_object(c) || !r.string(c, "name", clip.name) || !r.integer(c, "start", clip.start) ||
                !r.integer(c, "end", clip.end)) {
                r.note("a clip lacks a name, start or end; skipped");
                continue;
            }
            const std::string where = "clip '" + clip.name + "'";
            // Both ends are clamped before they are compared, so a clip from -20 to -5 becomes 0
            // to 0 and is kept. A clip that starts and ends on the same frame is valid.
            clip.start = static_cast<int>(r.bounded(clip.start, 0, kMaxFrame, "start", where));
            clip.end = static_cast<int>(r.bounded(clip.end, 0, kMaxFrame, "end", where));
            if (clip.end < clip.start) {
                r.note("clip '" + clip.name + "' ends before it starts; skipped");
                continue;
            }
            // play(name) could only ever reach the first clip of a name.
            if (data->findClip(clip.name)) {
                r.note("clip '" + clip.name + "' appears more than once; the first is kept");
                continue;
            }
            // Reached only by clips that are kept, so a skipped or repeated clip cannot lengthen
            // the timeline.
            lastKey = std::max(lastKey, clip.end);
            data->clips.push_back(std::move(clip));
        }
    }
    // The timeline runs at least to its last key and the end of its last clip.
    if (framesGiven && data->frames < lastKey)
        r.tally("frames", format("the timeline's 'frames' %d is before frame %d, which a key or a clip uses; it "
                                 "runs to %d",
                                 data->frames, lastKey, lastKey));
    // With a last key at 120, a given 100 is reported and raised to 120, while a given 200 stays
    // 200. With no frames given, a clip ending at 150 raises the length to 150 without a report.
    data->frames = std::max(data->frames, lastKey);
    return data;
}

}  // namespace mg
