// Renderer benchmark: one seeded scene (a full-screen surface, 300
// alpha-blended 32 x 32 sprites at mixed depths, 40 lines of text as
// textured quads, one full-screen alpha fade) drawn by our rasterizer and by
// SDL2's software renderer in the same process. Frames of the two alternate,
// so both meet the same load of a shared machine, and each phase (clear,
// surface, sprites, text, fade) is timed; the medians per phase and their
// ratios are printed. The pictures are compared after the first frame and
// after the last, colours and alpha.
// Goals: ours at most 0.4 of SDL2's time on the scene, and our text no
// slower per pixel than our sprites.
//
//   renderer_bench [benchmark options]   compare, time, print the ratios
//   renderer_bench --show SECONDS [full]  present the scene in an SDL window
//                                         (full: desktop full screen, letterboxed)
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "host/host.h"
#include "host/host_test.h"
#include "host/render.h"

namespace {

constexpr int kW = 800, kH = 600;
// MakeScene places sprites partly or wholly off the picture, so both renderers have to clip, and
// Covered has to as well.
constexpr int kSprites = 300, kSide = 32, kImages = 8;
constexpr int kLines = 40, kLineChars = 48;
// A glyph takes 10 texels across with its gap, so 25 fit in a 256-texel row and the 95 glyphs fill
// four rows. A character's index is its code minus 32.
constexpr int kGlyphW = 9, kGlyphH = 16, kAtlas = 256, kGlyphs = 95;
// Packed as 0xAARRGGBB: the faded tint has alpha 160, and the fade has alpha 96 over red 16, green
// 32, blue 64.
constexpr uint32_t kFadedColour = 0xA0FFFFFF, kYellow = 0xFFFFFF00, kFade = 0x60102040;
// Sprite depths start at 0.1, and smaller is nearer, so the text lies in front of every sprite and
// the fade in front of the text.
constexpr float kTextDepth = 0.05f, kFadeDepth = 0.001f;

// ---- Phases of a frame ----------------------------------------------------------

enum Phase { kClearPhase, kSurfacePhase, kSpritesPhase, kTextPhase, kFadePhase, kPhases };
// Indexed by Phase, so the order must follow the enumerators.
constexpr const char* kPhaseNames[kPhases] = {"clear", "surface", "sprites", "text", "fade"};
using PhaseTimes = std::array<double, kPhases>;  // microseconds

// Times consecutive phases of one frame.
class PhaseClock {
public:
    // The clock starts here, so the first Lap also counts whatever runs between construction and
    // that call. The array is borrowed and must outlive the clock.
    explicit PhaseClock(PhaseTimes* out) : out_(out), last_(Now()) {}
    // Stores the time since the previous Lap, or since construction, under the given phase. It
    // overwrites instead of adding, so a phase split over two calls would keep just its second
    // part.
    void Lap(Phase phase)
    {
        // One reading ends this phase and starts the next, which leaves no gap: the phases add up
        // to the frame time that MedianOf sums.
        const auto now = Now();
        (*out_)[phase] = std::chrono::duration<double, std::micro>(now - last_).count();
        last_ = now;
    }

private:
    static std::chrono::steady_clock::time_point Now() { return std::chrono::steady_clock::now(); }
    PhaseTimes* out_;
    std::chrono::steady_clock::time_point last_;
};

// ---- The scene, made from a seed ---------------------------------------------

struct SpriteDraw {
    // The position is the top left corner and can be as low as -16.
    int image, x, y;
    float z;
    bool faded;
};

struct Line {
    // Top left of the first glyph cell. Each character, spaces included, then advances 10 pixels.
    int x, y;
    bool yellow;
    std::string text;
};

struct Scene {
    std::vector<uint32_t> background;           // 0xAARRGGBB, opaque
    std::vector<uint32_t> images[kImages];      // 0xAARRGGBB, straight alpha
    std::vector<SpriteDraw> sprites;            // far to near, as a scene draws its actors
    std::vector<uint16_t> atlas;                // A4R4G4B4 white glyphs
    // Right and bottom are exclusive: the first glyph is {0, 0, 9, 16}.
    host::Rect glyphs[kGlyphs];                 // texel rectangle of characters 32..126
    std::vector<Line> lines;
};

// Builds everything both renderers draw from one generator. The draws are taken in a fixed order,
// so an added, removed or moved rng() call changes all that is generated after it, even with the
// same seed.
Scene MakeScene(uint32_t seed)
{
    std::mt19937 rng(seed);
    Scene s;
    s.background.resize(kW * kH);
    // Red rises to the right, green rises downwards, and blue repeats a pattern between 0x40 and
    // 0x7F. At (400, 300) red and green are 127 and blue is (188 & 63) + 64 = 124.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            s.background[y * kW + x] = 0xFF000000u | (x * 255 / kW) << 16 | (y * 255 / kH) << 8 | (((x ^ y) & 0x3F) + 0x40);

    for (auto& image : s.images) {
        const uint32_t r = rng() % 256, g = rng() % 256, b = rng() % 256;
        image.resize(kSide * kSide);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                // Distance from the centre of the 32 x 32 image, from about 0.7 for the middle
                // texels to about 21.9 in the corners.
                const double d = std::hypot(x - 15.5, y - 15.5);
                // A disc with a soft rim: opaque up to a distance of about 10.2, 120 at 13, and 0
                // from 15.5 on, so the corners are transparent.
                const int a = std::clamp(static_cast<int>((15.5 - d) * 48), 0, 255);
                // Dividing by 23, more than the largest distance of 21.9, keeps the value positive
                // before the unsigned cast. The shade runs from 251 in the middle to 133 in the
                // corners.
                const uint32_t shade = 128 + static_cast<uint32_t>(127 * (1 - d / 23));
                image[y * kSide + x] = uint32_t(a) << 24 | (r * shade / 255) << 16 | (g * shade / 255) << 8 | b * shade / 255;
            }
    }

    for (int i = 0; i < kSprites; ++i) {
        SpriteDraw d;
        d.image = static_cast<int>(rng() % kImages);
        // Gives -16 to 815, so a sprite can hang over the left edge by half or lie wholly beyond
        // the right one. The next line does the same for y, from -16 to 615.
        d.x = static_cast<int>(rng() % (kW + kSide)) - kSide / 2;
        d.y = static_cast<int>(rng() % (kH + kSide)) - kSide / 2;
        // One of 1000 steps from 0.1 to just under 0.9, so two sprites can share a depth.
        d.z = 0.1f + 0.8f * static_cast<float>(rng() % 1000) / 1000.0f;
        d.faded = rng() % 4 == 0;
        s.sprites.push_back(d);
    }
    // SDL gets no depth, so this order alone decides what covers what there. A stable sort keeps
    // sprites of equal depth in the order they were made, whichever standard library is used.
    std::stable_sort(s.sprites.begin(), s.sprites.end(), [](const SpriteDraw& a, const SpriteDraw& b) { return a.z > b.z; });

    // Glyph cells packed in rows with a pixel between them; blocky strokes
    // with soft edges, so the 4-bit alpha takes every value.
    s.atlas.assign(kAtlas * kAtlas, 0);
    int gx = 0, gy = 0;
    for (int c = 0; c < kGlyphs; ++c) {
        // Wraps before a cell and its gap would cross the right edge: the 26th glyph would start
        // at 250 and need 260, so it moves to the next row, 17 texels down.
        if (gx + kGlyphW + 1 > kAtlas) {
            gx = 0;
            gy += kGlyphH + 1;
        }
        s.glyphs[c] = {gx, gy, gx + kGlyphW, gy + kGlyphH};
        const uint32_t bits = rng();
        // Leaves two empty rows above and below and one empty column on each side. Text lines are
        // 14 pixels apart with cells 16 high, so it is these margins that keep the strokes of
        // neighbouring lines from overlapping.
        for (int y = 2; y < kGlyphH - 2; ++y)
            for (int x = 1; x < kGlyphW - 1; ++x) {
                // Splits the glyph into four rows of three blocks, numbered 0 to 11, each switched
                // by one bit. For x = 5, y = 8 the block is 2 * 3 + 1 = 7. The last column of
                // blocks is one texel wide.
                const int cell = ((y - 2) / 3) * 3 + (x - 1) / 3;
                if (bits >> (cell % 32) & 1)
                    s.atlas[(gy + y) * kAtlas + gx + x] = static_cast<uint16_t>((15 - (x + y) % 3 * 4) << 12 | 0x0FFF);
            }
        gx += kGlyphW + 1;
    }
    for (int i = 0; i < kLines; ++i) {
        // Lines start at x 12, 16 or 20, and the last one at y 8 + 39 * 14 = 554, so all the text
        // stays inside the frame.
        Line l{12 + (i % 3) * 4, 8 + i * 14, i % 2 == 1, {}};
        // Yields codes 32 to 126 only. Both DrawFrame paths index the glyph table with the code
        // minus 32 and do no range check.
        for (int k = 0; k < kLineChars; ++k)
            l.text += static_cast<char>(rng() % 6 == 0 ? ' ' : 33 + rng() % 94);
        s.lines.push_back(l);
    }
    return s;
}

// ---- Ours ---------------------------------------------------------------------

class Ours {
public:
    // Headless: window 0; else draws into that SDL window, windowed at its
    // client size or full screen at 800 x 600.
    bool Open(const Scene& scene, host::Hwnd window, bool fullScreen = false)
    {
        renderer_ = host::Renderer::create();
        if (!renderer_)
            return false;
        host::HResult hr = 0;
        // The headless back buffer has a real alpha channel, which Compare reads. In a window the
        // format has none.
        const host::PresentParams p = window && !fullScreen ? host::PresentParams{true, 0, 0, host::X8R8G8B8, window}
                                                            : host::PresentParams{false, kW, kH, host::A8R8G8B8,
                                                                                  window ? window : 1};
        device_ = renderer_->create_device(p, &hr);
        if (!device_ || host::Failed(host::Sprite::create(device_, &sprite_)))
            return false;
        // Room for 50 quads of six vertices, exactly the batch size in DrawText. The two numbers
        // must change together.
        device_->create_vertex_buffer(300 * sizeof(host::Vertex), &vb_);

        // Uses the back buffer's format, since DrawFrame copies this surface straight into it.
        device_->create_surface(kW, kH, p.format, &background_);
        Fill(background_, scene.background.data(), kW, kH, 4);
        for (int i = 0; i < kImages; ++i) {
            device_->create_texture(kSide, kSide, 1, host::A8R8G8B8, &images_[i]);
            Fill(images_[i], scene.images[i].data(), kSide, kSide, 4);
        }
        device_->create_texture(kAtlas, kAtlas, 1, host::A4R4G4B4, &atlas_);
        Fill(atlas_, scene.atlas.data(), kAtlas, kAtlas, 2);
        // A small texture of one colour, which DrawFrame spreads over the whole frame.
        device_->create_texture(16, 16, 1, host::A8R8G8B8, &fade_);
        const std::vector<uint32_t> fade(16 * 16, kFade);
        Fill(fade_, fade.data(), 16, 16, 4);

        // The text state is prepared once and swapped in by DrawText. It refers to the atlas,
        // which therefore has to stay alive while frames are drawn.
        text_.tex = atlas_;
        text_.blend = true;
        text_.alpha_test = true;
        // Blank atlas texels have alpha 0 and fail this test, so only the strokes are written.
        text_.alpha_func = host::CMP_GREATEREQUAL;
        text_.alpha_ref = 8;
        return true;
    }

    // The null checks let it follow an Open that stopped halfway. The pointers are not cleared, so
    // it must run only once after an Open.
    void Close()
    {
        for (host::Texture* t : images_)
            if (t)
                t->release();
        for (host::Texture* t : {atlas_, fade_})
            if (t)
                t->release();
        if (background_)
            background_->release();
        if (vb_)
            vb_->release();
        if (sprite_)
            sprite_->release();
        if (device_) {
            // The render state carries a texture pointer, so a default state replaces whatever the
            // last frame left before the device goes.
            device_->set_state(host::RenderState{});
            device_->release();
        }
        if (renderer_)
            renderer_->release();
    }

    // Goes through the same phases in the same order as the SDL version, so the times can be
    // compared phase by phase. It only draws; Show presents the result separately.
    void DrawFrame(const Scene& scene, PhaseTimes* times)
    {
        PhaseClock clock(times);
        device_->begin_scene();
        device_->clear(0, nullptr, host::CLEAR_TARGET | host::CLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        clock.Lap(kClearPhase);
        host::Surface* back = nullptr;
        // The back buffer is fetched anew for each frame, and the reference must be given back
        // after the copy.
        device_->back_buffer(&back);
        device_->update_surface(background_, nullptr, back, {0, 0});
        back->release();
        clock.Lap(kSurfacePhase);
        sprite_->begin(host::SPRITE_ALPHABLEND);
        for (const SpriteDraw& d : scene.sprites)
            sprite_->draw(images_[d.image], nullptr, {float(d.x), float(d.y), d.z}, d.faded ? kFadedColour : 0xFFFFFFFF, 0);
        clock.Lap(kSpritesPhase);
        // Runs between the sprite's begin and end. DrawText puts the previous render state back,
        // so the fade below is still drawn with the sprite's own state.
        DrawText(scene);
        clock.Lap(kTextPhase);
        // This source rectangle is far larger than the 16 x 16 texture. All its texels are equal,
        // so wrapping and clamping the coordinates give the same picture.
        const host::Rect all{0, 0, kW, kH};
        sprite_->draw(fade_, &all, {0, 0, kFadeDepth}, 0xFFFFFFFF, 0);
        sprite_->end();
        device_->end_scene();
        clock.Lap(kFadePhase);
    }

    host::HResult Present() { return device_->present(); }

private:
    // Copies packed rows of w texels of bytes each into the locked target.
    template <class T>
    static void Fill(T* target, const void* src, int w, int h, int bytes)
    {
        // The target's pitch may be larger than a packed row, so the rows are copied one at a
        // time.
        void* bits = nullptr;
        int pitch = 0;
        // Surfaces and textures lock with different arguments, the texture's beginning with a
        // level. Deciding at compile time keeps the branch that does not fit the type from being
        // compiled.
        if constexpr (std::is_same_v<T, host::Surface>)
            target->lock(nullptr, &bits, &pitch);
        else
            target->lock(0, nullptr, &bits, &pitch);
        for (int y = 0; y < h; ++y)
            std::memcpy(static_cast<uint8_t*>(bits) + y * pitch, static_cast<const uint8_t*>(src) + y * w * bytes,
                        static_cast<size_t>(w) * bytes);
        if constexpr (std::is_same_v<T, host::Surface>)
            target->unlock();
        else
            target->unlock(0);
    }

    // As the font class does: quads shifted by half a pixel, 50 a batch.
    void DrawText(const Scene& scene)
    {
        // Saved so that the sprite drawing around this call finds its state unchanged.
        const host::RenderState saved = device_->state();
        device_->set_state(text_);
        for (const Line& l : scene.lines) {
            const uint32_t colour = l.yellow ? kYellow : 0xFFFFFFFF;
            void* p = nullptr;
            vb_->lock(true, &p);
            auto* v = static_cast<host::Vertex*>(p);
            int quads = 0;
            float x = static_cast<float>(l.x);
            for (char ch : l.text) {
                const host::Rect& g = scene.glyphs[ch - 32];
                if (ch != ' ') {
                    // With pixel centres on whole coordinates, a glyph at x = 12 spans 11.5 to
                    // 20.5 and covers pixels 12 to 20, the same nine as SDL's integer rectangle.
                    const float x0 = x - 0.5f, y0 = l.y - 0.5f, x1 = x0 + kGlyphW, y1 = y0 + kGlyphH;
                    const float u0 = g.left / float(kAtlas), v0 = g.top / float(kAtlas);
                    const float u1 = g.right / float(kAtlas), v1 = g.bottom / float(kAtlas);
                    const host::Vertex a{x0, y0, kTextDepth, 1, colour, u0, v0}, b{x1, y0, kTextDepth, 1, colour, u1, v0};
                    const host::Vertex c{x0, y1, kTextDepth, 1, colour, u0, v1}, d{x1, y1, kTextDepth, 1, colour, u1, v1};
                    // Two triangles sharing the edge from b to c, both wound clockwise on the
                    // screen.
                    const host::Vertex quad[6] = {a, b, c, b, d, c};
                    std::memcpy(v + quads * 6, quad, sizeof quad);
                    // The buffer is full at 50 quads, so it is drawn and refilled from the start.
                    // A line has 48 characters, so in this scene the draw after the loop does the
                    // work.
                    if (++quads == 50) {
                        vb_->unlock();
                        device_->draw_triangle_list(vb_, 0, quads * 2);
                        vb_->lock(true, &p);
                        v = static_cast<host::Vertex*>(p);
                        quads = 0;
                    }
                }
                // Spaces advance too. The SDL version and TextPerSpritePixel use the same step,
                // and all three must agree.
                x += kGlyphW + 1;
            }
            vb_->unlock();
            // Skips the draw when nothing is pending, as for a line of spaces only.
            if (quads)
                device_->draw_triangle_list(vb_, 0, quads * 2);
        }
        device_->set_state(saved);
    }

    host::Renderer* renderer_ = nullptr;
    host::Device* device_ = nullptr;
    host::Sprite* sprite_ = nullptr;
    host::VertexBuffer* vb_ = nullptr;
    host::Surface* background_ = nullptr;
    host::Texture* images_[kImages] = {};
    host::Texture* atlas_ = nullptr;
    host::Texture* fade_ = nullptr;
    host::RenderState text_;
};

// ---- SDL2's software renderer ---------------------------------------------------

class Sdl {
public:
    bool Open(const Scene& scene)
    {
        // The same 32-bit layout as our headless back buffer, so Compare can take channels from
        // both with the same shifts.
        target_ = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
        // The renderer draws into this surface without owning it, so the surface has to outlive
        // it.
        renderer_ = target_ ? SDL_CreateSoftwareRenderer(target_) : nullptr;
        if (!renderer_)
            return false;
        background_ = Make(scene.background.data(), kW, kH, SDL_BLENDMODE_NONE);
        for (int i = 0; i < kImages; ++i) {
            // The alpha modulation belongs to the texture, so each image exists twice, plain and
            // faded, and DrawFrame picks one with the flag as index.
            images_[i][0] = Make(scene.images[i].data(), kSide, kSide, SDL_BLENDMODE_BLEND);
            images_[i][1] = Make(scene.images[i].data(), kSide, kSide, SDL_BLENDMODE_BLEND);
            SDL_SetTextureAlphaMod(images_[i][1], kFadedColour >> 24);
        }
        std::vector<uint32_t> atlas(scene.atlas.size());
        // Widens the 4-bit alpha to 8 bits: times 17, 15 becomes 255 and 7 becomes 119. The colour
        // stays white for the modulation below.
        for (size_t i = 0; i < atlas.size(); ++i)
            atlas[i] = (scene.atlas[i] >> 12) * 17u << 24 | 0x00FFFFFF;
        for (int k = 0; k < 2; ++k)
            atlas_[k] = Make(atlas.data(), kAtlas, kAtlas, SDL_BLENDMODE_BLEND);
        // Removing blue turns white into kYellow, matching the vertex colour our text uses.
        SDL_SetTextureColorMod(atlas_[1], 255, 255, 0);
        return true;
    }

    void Close()
    {
        // Textures go before their renderer, because destroying an SDL renderer frees the textures
        // it still has. The target surface goes last.
        for (auto& pair : images_)
            for (SDL_Texture* t : pair)
                SDL_DestroyTexture(t);
        for (SDL_Texture* t : atlas_)
            SDL_DestroyTexture(t);
        SDL_DestroyTexture(background_);
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(target_);
    }

    // SDL batches its draws: each phase is flushed to be timed.
    void DrawFrame(const Scene& scene, PhaseTimes* times)
    {
        PhaseClock clock(times);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        // Without a flush the queued work would run, and be counted, in a later phase.
        SDL_RenderFlush(renderer_);
        clock.Lap(kClearPhase);
        SDL_RenderCopy(renderer_, background_, nullptr, nullptr);
        SDL_RenderFlush(renderer_);
        clock.Lap(kSurfacePhase);
        for (const SpriteDraw& d : scene.sprites) {
            const SDL_Rect dst{d.x, d.y, kSide, kSide};
            SDL_RenderCopy(renderer_, images_[d.image][d.faded], nullptr, &dst);
        }
        SDL_RenderFlush(renderer_);
        clock.Lap(kSpritesPhase);
        for (const Line& l : scene.lines) {
            int x = l.x;
            for (char ch : l.text) {
                const host::Rect& g = scene.glyphs[ch - 32];
                if (ch != ' ') {
                    const SDL_Rect src{g.left, g.top, kGlyphW, kGlyphH}, dst{x, l.y, kGlyphW, kGlyphH};
                    SDL_RenderCopy(renderer_, atlas_[l.yellow], &src, &dst);
                }
                x += kGlyphW + 1;
            }
        }
        SDL_RenderFlush(renderer_);
        clock.Lap(kTextPhase);
        // The fade is a blended fill here and a textured quad in ours, with the same colour and
        // alpha. Blending is switched off again afterwards.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, kFade >> 16 & 255, kFade >> 8 & 255, kFade & 255, kFade >> 24);
        SDL_RenderFillRect(renderer_, nullptr);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderFlush(renderer_);
        clock.Lap(kFadePhase);
    }

    const SDL_Surface* Target() const { return target_; }

private:
    SDL_Texture* Make(const uint32_t* pixels, int w, int h, SDL_BlendMode mode)
    {
        SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        SDL_UpdateTexture(t, nullptr, pixels, w * 4);
        SDL_SetTextureBlendMode(t, mode);
        return t;
    }

    SDL_Surface* target_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* background_ = nullptr;
    SDL_Texture* images_[kImages][2] = {};
    SDL_Texture* atlas_[2] = {};
};

// ---- Comparison, timing, report ------------------------------------------------

Scene g_scene;
Ours g_ours;
Sdl g_sdl;

// Per-channel agreement of the two frames: largest difference and mean of
// the colours, which must agree, and of alpha, which is shown: ours blends
// alpha with the same factors as the colours, as the device does, while
// SDL2 keeps an opaque destination opaque.
bool Compare(const char* when, int tolerance)
{
    // Reads the host's current back buffer, so our device must be open and have drawn the frame to
    // be compared.
    const host::test::FrameView ours = host::test::back_buffer();
    const SDL_Surface* sdl = g_sdl.Target();
    int worst[2] = {0, 0};  // colour, alpha
    double sum[2] = {0, 0};
    for (int y = 0; y < kH; ++y) {
        // The pitch is in bytes, so the row address is worked out before the cast to pixels.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(sdl->pixels) + y * sdl->pitch);
        for (int x = 0; x < kW; ++x)
            for (int shift : {0, 8, 16, 24}) {
                const int d = std::abs(int(ours.at(x, y) >> shift & 255) - int(row[x] >> shift & 255));
                // Index 1 collects alpha and index 0 the three colour channels, which is why the
                // colour mean is divided by three times the pixel count.
                const int k = shift == 24;
                worst[k] = std::max(worst[k], d);
                sum[k] += d;
            }
    }
    const double pixels = double(kW) * kH;
    std::printf("pictures after the %s frame: largest colour difference %d, mean %.3f (tolerance %d); "
                "alpha: largest %d, mean %.3f\n",
                when, worst[0], sum[0] / (3 * pixels), tolerance, worst[1], sum[1] / pixels);
    // Alpha is printed but does not affect the result.
    return worst[0] <= tolerance;
}

// The phase times of every alternating pair of frames.
std::vector<std::pair<PhaseTimes, PhaseTimes>> g_frames;

// The library's own timing covers both frames together; the separate figures come from g_frames.
// The library may call this function several times while settling on an iteration count, and the
// frames of those trial runs are kept too.
void BM_AlternatingFrames(benchmark::State& state)
{
    for (auto _ : state) {
        PhaseTimes ours{}, sdl{};
        g_ours.DrawFrame(g_scene, &ours);
        g_sdl.DrawFrame(g_scene, &sdl);
        g_frames.emplace_back(ours, sdl);
    }
}
BENCHMARK(BM_AlternatingFrames)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// Takes a copy because nth_element reorders it. An even count gives the upper of the two middle
// values: 3 for {4, 1, 3, 2}.
double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

// The median of a phase (kPhases: the whole frame) for one renderer.
double MedianOf(int phase, bool sdl)
{
    std::vector<double> v;
    for (const auto& [o, s] : g_frames) {
        const PhaseTimes& t = sdl ? s : o;
        // The whole frame is summed per frame before the median is taken, so the printed frame row
        // need not equal the sum of the phase medians above it.
        double sum = 0;
        for (int p = 0; p < kPhases; ++p)
            sum += t[p];
        v.push_back(phase == kPhases ? sum : t[phase]);
    }
    return Median(v);
}

// Pixels the sprites and the glyphs of the scene cover (clipped).
int64_t Covered(int x, int y, int w, int h)
{
    // A 32 x 32 sprite at (-16, 100) keeps 16 columns and 32 rows, 512 pixels. Both sides are
    // tested because two negative lengths would multiply to a positive area.
    const int64_t cw = std::min(x + w, kW) - std::max(x, 0), ch = std::min(y + h, kH) - std::max(y, 0);
    return cw > 0 && ch > 0 ? cw * ch : 0;
}

// The ratio of our text's time per pixel to our sprites'.
double TextPerSpritePixel()
{
    // Counts whole rectangles, transparent texels included, and counts overlapping ones each time,
    // for sprites and glyphs alike.
    int64_t sprites = 0, glyphs = 0;
    for (const SpriteDraw& d : g_scene.sprites)
        sprites += Covered(d.x, d.y, kSide, kSide);
    for (const Line& l : g_scene.lines)
        for (size_t k = 0; k < l.text.size(); ++k)
            if (l.text[k] != ' ')
                glyphs += Covered(l.x + int(k) * (kGlyphW + 1), l.y, kGlyphW, kGlyphH);
    // With 200 microseconds for 100,000 glyph pixels and 600 for 300,000 sprite pixels, the ratio
    // is 1.0, which just meets the goal.
    return (MedianOf(kTextPhase, false) / double(glyphs)) / (MedianOf(kSpritesPhase, false) / double(sprites));
}

bool Report()
{
    std::printf("%zu alternating frames; medians per frame in microseconds:\n", g_frames.size());
    std::printf("  %-8s %9s %9s %7s\n", "phase", "ours", "SDL2", "ratio");
    // The extra pass at kPhases prints the whole frame, which has no entry in kPhaseNames.
    for (int p = 0; p <= kPhases; ++p) {
        const double o = MedianOf(p, false), s = MedianOf(p, true);
        std::printf("  %-8s %9.0f %9.0f %7.2f\n", p == kPhases ? "frame" : kPhaseNames[p], o, s, s > 0 ? o / s : 0);
    }
    const double ratio = MedianOf(kPhases, false) / MedianOf(kPhases, true), text = TextPerSpritePixel();
    // The verdict uses the unrounded ratio, so 0.404 prints as 0.40 and still counts as missed.
    std::printf("goal ours/SDL2 <= 0.40: %.2f, %s\n", ratio, ratio <= 0.4 ? "met" : "missed");
    std::printf("goal text per pixel <= sprites per pixel: %.2f of it, %s\n", text, text <= 1.0 ? "met" : "missed");
    return ratio <= 0.4 && text <= 1.0;
}

// Presents the scene in a window for a while, for a screenshot.
int Show(double seconds, bool fullScreen)
{
    host::Config config = host::default_config();
    config.headless = false;
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || !host::init(config))
        return 1;
    // Full screen, the window starts at the desktop's size: without a window
    // manager nothing else would resize it.
    SDL_DisplayMode desktop{};
    SDL_GetDesktopDisplayMode(0, &desktop);
    const uint32_t flags = SDL_WINDOW_SHOWN | (fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    SDL_Window* window = SDL_CreateWindow("renderer", 0, 0, fullScreen ? desktop.w : kW, fullScreen ? desktop.h : kH,
                                          flags);
    if (!window || !g_ours.Open(g_scene, SDL_GetWindowID(window), fullScreen)) {
        std::fprintf(stderr, "cannot open the window: %s\n", SDL_GetError());
        return 1;
    }
    int frames = 0;
    // The end is fixed once in milliseconds: 2.5 seconds gives 2500. With zero, which atof also
    // returns for text that is no number, no frame is drawn.
    for (const uint32_t end = SDL_GetTicks() + static_cast<uint32_t>(seconds * 1000); SDL_GetTicks() < end; ++frames) {
        // Keeps the window's events moving. Nothing reads them, so a request to close the window
        // does not end the loop early.
        SDL_PumpEvents();
        PhaseTimes unused{};
        g_ours.DrawFrame(g_scene, &unused);
        if (host::Failed(g_ours.Present()))
            std::fprintf(stderr, "present failed\n");
    }
    std::printf("presented %d frames\n", frames);
    // Our device draws into the window, so it is released before the window, the host and SDL.
    g_ours.Close();
    SDL_DestroyWindow(window);
    host::shutdown();
    SDL_Quit();
    return 0;
}

}  // namespace

// Exit status 0 means the pictures agree and both goals are met, 1 a failed setup or differing
// pictures, and 2 a missed goal or no frames measured.
int main(int argc, char** argv)
{
    g_scene = MakeScene(20240611);
    // Handled before the benchmark library sees the arguments, and needs the scene made above.
    if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "--show") == 0)
        return Show(std::atof(argv[2]), argc == 4 && std::strcmp(argv[3], "full") == 0);

    benchmark::Initialize(&argc, argv);
    host::Config config = host::default_config();
    config.headless = true;
    // The order matters: the host has to be running before our device is created, and a failure
    // skips the steps after it.
    if (!host::init(config) || !g_ours.Open(g_scene, 0) || !g_sdl.Open(g_scene)) {
        std::fprintf(stderr, "cannot set up the renderers: %s\n", SDL_GetError());
        return 1;
    }
    // These first frames warm up both renderers and are compared, but their times are discarded.
    PhaseTimes first{};
    g_ours.DrawFrame(g_scene, &first);
    g_sdl.DrawFrame(g_scene, &first);
    // A colour channel may differ by up to 8 of 255.
    bool same = Compare("first", 8);
    benchmark::RunSpecifiedBenchmarks();
    // Compare stands on the left so that the last pictures are compared and printed even when the
    // first ones differed.
    same = Compare("last", 8) && same;
    // No frames are recorded when a filter option leaves the benchmark out; Report then has
    // nothing to divide and is skipped.
    const bool met = !g_frames.empty() && Report();
    g_sdl.Close();
    g_ours.Close();
    host::shutdown();
    // Differing pictures outrank the goals, since times for unequal work say nothing.
    if (!same) {
        std::fprintf(stderr, "the pictures differ\n");
        return 1;
    }
    return met ? 0 : 2;
}
