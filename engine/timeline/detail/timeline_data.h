// Parsed timeline of a scene file: frame rate, named clips and keyframed tracks addressed by child-name
// paths.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/math/geometry.h"

struct json_t;

namespace mg {

namespace detail {
class JsonReader;
}

enum class TrackProperty { Position, Scale, Rotation, Opacity, Visible, Color, Picture };
enum class KeyEase { Linear, Step, In, Out, InOut };

struct TimelineKey {
    int frame = 0;
    float v[3] = {0, 0, 0};  // position x,y / scale x,y / rotation / opacity / colour r,g,b
    bool flag = false;       // visible
    std::string picture;     // picture name
    KeyEase ease = KeyEase::Linear;  // curve towards the next key
};

struct TimelineTrack {
    std::string path;  // child-name path from the node the timeline runs on; "" is that node
    TrackProperty property = TrackProperty::Position;
    std::vector<TimelineKey> keys;  // sorted by frame, at least one
};

struct TimelineClip {
    std::string name;
    int start = 0, end = 0;  // frames, inclusive, start <= end
};

struct TimelineData {
    double fps = 30;  // frames per second
    int frames = 0;   // the last frame
    std::vector<TimelineClip> clips;
    std::vector<TimelineTrack> tracks;

    const TimelineClip* findClip(const std::string& name) const;
};

// Parses a "timeline" object. Bad members are logged through `reader` and skipped; never null.
std::shared_ptr<TimelineData> parseTimeline(const json_t* obj, detail::JsonReader& reader);

}  // namespace mg
