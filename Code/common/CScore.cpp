/*
 * Adds points to a displayed number and tells the status panel about them. An Update first takes a
 * slice from the queue, then a requested level bonus, then one count-up step, and refreshes the
 * text last. The queue and the count-up share nQueue: for the one it is the points left, for the
 * other the points per step.
 */
#include "common/CScore.h"

#include <algorithm>
#include <climits>

#include "common/CStatus.h"

namespace {
constexpr int kLevelBonus = 10000;     // points per level number
constexpr int kDefaultCountUp = 25;    // steps when not counting the clock's seconds

int Saturate(int64_t value) { return int(std::clamp<int64_t>(value, INT_MIN, INT_MAX)); }
}  // namespace

CScore::CScore(CScene* scene, CStatus* owner, CFixVector position, const ButtonTextDesc& text,
               const ButtonBehaviourDesc& behaviour, int digits)
    : CNumber(scene, position, text, behaviour, digits, nullptr)
{
    pOwner = owner;
}

void CScore::AddPoints(int amount, int queued, int slice)
{
    if (queued) {
        nSlice = slice;
        nQueue = amount;
        return;
    }
    Add(amount);
    if (pOwner)
        pOwner->CheckBonusThreshold(nValue);
}

void CScore::Set(int n)
{
    CNumber::Set(n);
    if (pOwner)
        pOwner->OnScoreSet(n);
}

void CScore::RequestLevelBonus()
{
    if (pOwner && pOwner->bLevelBonusEnabled)
        bLevelBonus = 1;
}

void CScore::StartCountUp()
{
    nCountLength = pOwner && pOwner->bCountUpFromClock ? pOwner->GetClockValue() : kDefaultCountUp;
    nCountDone = 0;
}

void CScore::ResetRound(int, int) { bQuickCount = 0; }

// A negative remainder smaller than a slice overshoots by a whole slice and
// is then counted back in the other direction.
void CScore::CountQueue()
{
    if (nQueue > 0) {
        if (nQueue < nSlice) {
            AddPoints(nQueue, 0, 0);
            nQueue = 0;
        } else {
            AddPoints(nSlice, 0, 0);
            nQueue = Saturate(int64_t{nQueue} - nSlice);
        }
    } else if (nQueue < 0) {
        // A queue of -250 with slices of 100 adds -100 three times, leaving 50, which the positive
        // branch then adds back: -250 in all.
        AddPoints(Saturate(-int64_t{nSlice}), 0, 0);
        nQueue = Saturate(int64_t{nQueue} + nSlice);
    }
}

void CScore::CountUpStep()
{
    if (nCountDone < nCountLength) {
        if (bQuickCount) {
            // With 10 of 25 steps done and 1000 per step, this adds 15 * 1000 = 15000 at once. The
            // product is 64-bit so that it saturates instead of overflowing.
            AddPoints(Saturate(int64_t{nCountLength - nCountDone} * nQueue), 0, 0);
            nCountDone = nCountLength;
        } else {
            AddPoints(nQueue, 0, 0);
            ++nCountDone;
        }
        bCounted = 0;
        return;
    }
    // A step clears bCounted, so the owner hears once, at the update after the last step, and not
    // before a first count-up.
    if (!bCounted && pOwner)
        pOwner->OnScoreCounted();
    bCounted = 1;
}

void CScore::Update()
{
    CountQueue();
    if (bLevelBonus) {
        const int level = pOwner ? pOwner->GetLevelNumber() : 1;
        AddPoints(Saturate(int64_t{level} * kLevelBonus), 0, 0);
        bLevelBonus = 0;
    }
    CountUpStep();
    Refresh();
}

// As a frame-rate counter: nCountDone frames, nQueue the summed raw time,
// nSlice the first frame still to skip, bCounted enabled.
void CScore::CountFrame(CFixed elapsed) { AddFrame(elapsed); }

void CScore::AddFrame(CFixed elapsed)
{
    if (!bCounted)
        return;
    if (nSlice) {
        nSlice = 0;
        return;
    }
    ++nCountDone;
    nQueue = Saturate(int64_t{nQueue} + elapsed.GetRaw());
    if (nQueue < 256)
        return;
    // 256 raw units make one second: 30 frames in 260 units give 30 * 256 / 260 = 29.
    Set(int(int64_t{nCountDone} * 256 / nQueue));
    nCountDone = 0;
    nQueue = 0;
}
