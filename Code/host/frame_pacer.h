#pragma once
// Paces presents to the display's refresh where presenting does not wait
// for it (no vsync, a virtual display): a frame that comes back well inside
// one refresh period waits for the rest of it, so a still screen does not
// spin. Presents that already wait for the display keep their rhythm.
#include <cstdint>

namespace host::detail {

class FramePacer {
public:
    // refresh_hz 0 or less: unknown, 60.
    explicit FramePacer(int refresh_hz);

    // Nanoseconds between two frames.
    int64_t period() const { return period_; }
    // Called after each present at steady time now (ns): how long to wait
    // before the next frame may start.
    int64_t delay_after_present(int64_t now);

private:
    int64_t period_;
    int64_t last_ = INT64_MIN;  // when the last frame was let go
};

}  // namespace host::detail
