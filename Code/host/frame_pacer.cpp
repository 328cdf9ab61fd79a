#include "host/frame_pacer.h"

namespace host::detail {
namespace {
// A frame that took at least this share of the period was held by the
// display (or is busy anyway) and is not made to wait.
constexpr int64_t kHeldShareNum = 3, kHeldShareDen = 4;
constexpr int kUnknownRefreshHz = 60;
}  // namespace

FramePacer::FramePacer(int refresh_hz)
    : period_(1'000'000'000 / (refresh_hz > 0 ? refresh_hz : kUnknownRefreshHz))
{
}

int64_t FramePacer::delay_after_present(int64_t now)
{
    if (last_ == INT64_MIN || now - last_ >= period_ * kHeldShareNum / kHeldShareDen) {
        last_ = now;
        return 0;
    }
    // Deadlines step by whole periods, so the rate holds however early or
    // late the last wait ended.
    last_ += period_;
    return last_ - now;
}

}  // namespace host::detail
