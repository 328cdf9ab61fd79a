// Headless presentation: frames are counted and stay readable through the
// test hooks; the desktop is the one the configuration describes.
#include "host/host.h"
#include "host/host_test.h"
#include "host/render_internal.h"

namespace host::detail {
namespace {

class HeadlessBackend : public RenderBackend {
public:
    bool present(const uint32_t*, int, int) override { return true; }
    bool minimised() override { return false; }
    bool client_size(int* w, int* h) override
    {
        const test::RenderHooks& hooks = test::render_hooks();
        *w = hooks.client_w;
        *h = hooks.client_h;
        return true;
    }
    void set_cursor(const DeviceCursor&) override {}
    void show_cursor(bool) override {}
};

}  // namespace

bool headless_display_mode(DisplayMode* mode)
{
    const Config& c = config();
    const auto format = static_cast<Format>(c.desktop_format);
    if (format_bytes(format) == 0)
        return false;
    *mode = {c.desktop_w, c.desktop_h, format};
    return true;
}

std::unique_ptr<RenderBackend> make_headless_backend(const PresentParams&)
{
    return std::make_unique<HeadlessBackend>();
}

}  // namespace host::detail
