#pragma once
// A piece that stands on the board for one round (flags with their labels,
// gas stations, stop signs, drawbridges, pits, mud, oil, crossings): at the
// round reset of a new level every such piece left of the panel removes
// itself, so its manager only forgets its pointer at the round's set-up.
#include "common/CActor.h"

// Layout x where the status panel begins; pieces at or right of it stay.
inline constexpr int kBoardItemRight = 650;

// Whether an actor stands on the board rather than on the panel.
inline bool IsOnBoard(const CActor& actor) { return actor.GetX() < CFixed(kBoardItemRight); }

// TActor is the piece's actor class (CActorSprite, CActorAnim, ...).
template <class TActor>
class ABoardItem : public TActor {
public:
    using TActor::TActor;

    // A piece on the board removes itself; then the actor's own reset.
    void Reset(int a, int b) override
    {
        if (IsOnBoard(*this))
            this->Kill();
        TActor::Reset(a, b);
    }
};
