#pragma once
// The frame animation of the sequence controls: which frame of a numbered
// series of images to show on each timer tick, forwards, backwards and round
// again, and the markup attributes that describe it.
#include <cstdint>
#include <string>

namespace ui {

class CFrameSequence {
public:
    // The control timer that drives every sequence control.
    static constexpr uint32_t kTimerId = 2100;
    // Frame names are cut to this many characters.
    static constexpr size_t kMaxFrameName = 260;

    // What a tick does.
    struct Step {
        enum class Kind {
            Idle,  // no pattern or no frames: nothing to show
            Show,  // show frame
            Stop,  // the animation has run its course: kill the timer
        };
        Kind kind = Kind::Idle;
        int frame = 0;
        bool operator==(const Step&) const = default;
    };

    CFrameSequence(uint32_t periodMs, bool roundTrip) : period_(periodMs), roundTrip_(roundTrip) {}

    // "sequencebkimage" (exact), and without regard to case "sequencecount",
    // "sequencespan", "sequenceloop", "autostart", "sequenceround"; false for
    // any other name, which belongs to the control.
    bool SetAttribute(const std::wstring& name, const std::wstring& value);

    const std::wstring& GetPattern() const { return pattern_; }
    void SetPattern(const std::wstring& pattern) { pattern_ = pattern; }
    int GetCount() const { return count_; }
    void SetCount(int count) { count_ = count; }
    uint32_t GetPeriod() const { return period_; }
    void SetPeriod(uint32_t periodMs) { period_ = periodMs; }
    bool IsAutoStart() const { return autoStart_; }

    // Starts again from frame 0, in whatever direction it was going.
    void Rewind() { current_ = 0; }
    // Advances by one tick.
    Step Next();
    // The pattern with the frame number in its integer conversion.
    std::wstring FrameName(int frame) const;

private:
    std::wstring pattern_;
    int count_ = 0;
    uint32_t period_;
    int current_ = 0;
    bool forward_ = true;
    bool loop_ = true;
    bool roundTrip_;
    bool autoStart_ = false;
};

// The pattern's first integer conversion (%d, %i or %u with the flags "-",
// "0", "+", " " and a width) replaced by number and "%%" by "%"; any other
// "%" sequence stays as written, so a pattern can never read arguments it
// was not given. At most maxLength characters.
std::wstring FormatFrameName(const std::wstring& pattern, int number, size_t maxLength);

}  // namespace ui
