#pragma once
// An actor drawn from one sprite frame (not owned): its rectangle follows
// from the position, the frame's offset and size and the mirror flags, and
// it draws the frame at a depth derived from z.
#include "common/CActor.h"

class CActorSprite : public CActor {
public:
    // COLLIDE_NONE, SHAPE_BOX; refreshOnDepth: every change of z refreshes
    // the rectangle.
    CActorSprite(CScene* scene, CFixVector position, CSprite* frame, int refreshOnDepth);
    // Without a frame: the rectangle stays 0 until one is set.
    CActorSprite(CScene* scene, CFixVector position, int refreshOnDepth);

    CSprite* GetSprite() override;
    // Centre of the frame in scene-parent coordinates, unrounded.
    void GetCenter(CFixed* x, CFixed* y) override;
    CFixPoint GetCenterPoint() override;
    // Mirroring (exactly 1, 16 or 17) reflects the frame's area about the
    // position.
    void UpdateRect() override;
    ~CActorSprite() override = default;
    // The clip's part of the frame at depth z / 256 / 32767.
    void Draw(const ActorRect& clip) override;

    // Shows another frame (or none) and refreshes the rectangle.
    void SetFrame(CSprite* frame);

    CSprite* pFrame = nullptr;
    int bRefreshFlag;
};

// The first frame, mirror flags and frames per second of an animation.
struct CAnimParams {
    int32_t nFirstFrame = 0;
    uint32_t nMirror = MIRROR_NONE;
    float fFramesPerSecond = 1.0f;
};
