// Flash meter: watches a run of screen frames for flashing a child should not see. A flash is a pair
// of opposing changes of relative luminance of at least 0.1 (the darker side at most 0.8) over more
// than a quarter of the screen; more than three flashes within any one second make a burst.
#pragma once
#include <cstdint>
#include <vector>

namespace mg {

class FlashMeter {
public:
    static constexpr int kCells = 16;                 // the screen is watched in kCells x kCells cells
    static constexpr double kMinChange = 0.1;         // relative luminance
    static constexpr double kDarkerAtMost = 0.8;
    static constexpr double kScreenShare = 0.25;      // more than this share of the cells
    static constexpr int kMaxFlashesPerSecond = 3;

    // One frame at game time `seconds`: RGBA8 pixels, rows top to bottom (premultiplied over black).
    void addFrame(const uint8_t* rgba, int width, int height, double seconds);
    // The same frame as the last one, at a later time (nothing on screen changed).
    void repeatFrame(double seconds);

    // Game times of each flash (its second change).
    const std::vector<double>& flashes() const { return flashes_; }
    // The most flashes within any one second.
    int mostFlashesInASecond() const;
    // Start times of the seconds holding more than kMaxFlashesPerSecond flashes (one per burst).
    std::vector<double> bursts() const;

private:
    struct Cell {
        double extreme = -1;   // luminance at the last turn (-1: no frame yet)
        int trend = 0;         // +1 brightening, -1 darkening, 0 not known yet
    };
    void addLuminance(const std::vector<double>& cells, double seconds);

    std::vector<Cell> cells_;
    std::vector<double> last_;             // the last frame's cell luminance
    std::vector<double> upTimes_, downTimes_;   // per cell: time of its last change each way
    int screenTrend_ = 0;                  // direction of the last screen-wide change
    double lastScreenChange_ = -1;
    std::vector<double> flashes_;
};

}  // namespace mg
