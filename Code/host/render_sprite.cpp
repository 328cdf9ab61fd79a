// The sprite drawer: each draw is blitted at once, so sprites, shadows and
// text at one depth stack in call order.
#include <algorithm>
#include <cmath>

#include "host/render_internal.h"

namespace host {

HResult Sprite::create(Device* device, Sprite** out)
{
    if (!device || !out)
        return D3DERR_INVALIDCALL;
    *out = new Sprite;
    (*out)->device_ = device;
    return S_OK;
}

HResult Sprite::begin(uint32_t flags)
{
    if (begun_ || !device_->in_scene())
        return D3DERR_INVALIDCALL;
    begun_ = true;
    flags_ = flags;
    return S_OK;
}

HResult Sprite::end()
{
    if (!begun_)
        return D3DERR_INVALIDCALL;
    begun_ = false;
    return S_OK;
}

HResult Sprite::draw(Texture* tex, const Rect* src, Point3f pos, uint32_t argb, uint32_t mirror)
{
    if (!begun_ || !tex)
        return D3DERR_INVALIDCALL;
    const Rect s = src ? *src : Rect{0, 0, tex->width(), tex->height()};
    const bool visible = s.right > s.left && s.bottom > s.top && pos.z >= 0.0f && pos.z <= 1.0f &&
                         std::isfinite(pos.x) && std::isfinite(pos.y);
    if (!visible || detail::pixels_skipped())
        return S_OK;
    constexpr float kFar = 1e7f;  // far outside any frame, and safe to convert
    const int ax = static_cast<int>(std::floor(std::clamp(pos.x, -kFar, kFar) + 0.5f));
    const int ay = static_cast<int>(std::floor(std::clamp(pos.y, -kFar, kFar) + 0.5f));
    const detail::TexelView texels{tex->argb(), tex->width(), tex->height()};
    detail::blit_sprite(device_->target(), texels, s, ax, ay, pos.z, argb, mirror, flags_ & SPRITE_ALPHABLEND);
    return S_OK;
}

void Sprite::release() { delete this; }

}  // namespace host
