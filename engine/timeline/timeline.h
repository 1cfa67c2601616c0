// Timeline: keyframed clips loaded from a scene file, run as an action on a node; tracks address
// children by name paths from that node. Play a clip once or looped, go to a frame and pause, stop.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/action/action.h"

namespace mg {

struct TimelineData;  // parsed tracks and clips (timeline/detail)

class Timeline : public Action {
public:
    explicit Timeline(std::shared_ptr<const TimelineData> data);
    ~Timeline() override;

    // Shows `frame` and stops there.
    void gotoFrameAndPause(int frame);
    // Plays from `frame` to the timeline's last frame.
    void gotoFrameAndPlay(int frame, bool loop = false);
    // Plays the named clip from its start to its end frame; replaces what this timeline was playing.
    // An unknown clip logs one line and changes nothing.
    void play(const std::string& clip, bool loop);
    void pause();
    void resume();
    // Stops playing and stays on the current frame.
    void stopClip();
    bool isPlaying() const { return playing_; }
    bool hasClip(const std::string& clip) const;
    // The clip playing (or last played), "" when none.
    const std::string& currentClip() const { return clip_; }
    int currentFrame() const { return static_cast<int>(frame_); }
    int startFrame() const { return start_; }
    int endFrame() const { return end_; }
    double frameRate() const;
    // Called when a clip played once reaches its last frame.
    void setClipEndCallback(std::function<void(const std::string& clip)> cb) { onClipEnd_ = std::move(cb); }

    void startWithTarget(Node* target) override;
    void step(double dt) override;
    void stop() override;
    bool isDone() const override { return false; }
    double duration() const override { return -1; }

private:
    void apply(double frame);
    std::shared_ptr<const TimelineData> data_;
    std::string clip_;
    double frame_ = 0;
    int start_ = 0, end_ = 0;
    bool playing_ = false, loop_ = false;
    bool paused_ = false;   // paused by pause(); resume() goes on
    bool pending_ = false;  // a frame was asked for; it shows when the timeline starts on a node
    bool rangeOnly_ = false;  // playing: only tracks keyed in or around [start_, end_] are driven
    std::function<void(const std::string&)> onClipEnd_;
    struct Bound;
    std::unique_ptr<Bound> bound_;
};

}  // namespace mg
