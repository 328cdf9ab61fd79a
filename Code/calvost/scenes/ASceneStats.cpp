/*
 * Shows the results as five columns of text, each a single label holding one line per level of the
 * page. Load has to come before Start, since the background and the buttons are given the pictures
 * it reads. Start builds the controls and fills the first page; after that N and P change nPage
 * and have FillPage write every column anew. The figures come from the game's status panel, and
 * the page buttons share their key codes with OnKeyUp.
 */
#include "calvost/scenes/ASceneStats.h"

#include <string>

#include "calvost/level/ALevelTable.h"
#include "calvost/scenes/AGameCalvost.h"
#include "calvost/scenes/AStatusCalvost.h"
#include "common/CActorButton.h"
#include "common/CActorSprite.h"
#include "common/CFileMM.h"
#include "common/CScreen.h"
#include "common/CSprite.h"
#include "common/CSpriteA.h"
#include "common/DeleteAndClear.h"

namespace {

constexpr int kBackgroundEntry = 2;
constexpr int kPageButtonEntry = 11;
constexpr int kCloseButtonEntry = 4;
constexpr int kKeyEnter = 13;
constexpr int kKeyNext = 'N';
constexpr int kKeyPrevious = 'P';
constexpr int kNormal = 0;
constexpr int kDisabled = 2;

CSprite* s_pBackground = nullptr;
CSpriteArray* s_pPrevPageStrip = nullptr;
CSpriteArray* s_pNextPageStrip = nullptr;
CSpriteArray* s_pCloseStrip = nullptr;

void FreeAssets()
{
    DeleteAndClear(s_pBackground);
    DeleteAndClear(s_pPrevPageStrip);
    DeleteAndClear(s_pNextPageStrip);
    DeleteAndClear(s_pCloseStrip);
}

CFixVector At(int x, int y, int z) { return CFixVector(CFixed(x), CFixed(y), CFixed(z)); }

// The strip is held by the address of its pointer because these tables are set up before Load has
// read any picture; make follows the address when the button is created. The member pointer tells
// make where to keep the new button.
struct ButtonPlace {
    CActorButton* ASceneStats::*member;
    CSpriteArray** strip;
    int command;
    int x, y;
};
const ButtonPlace kCloseButton = {&ASceneStats::pCloseButton, &s_pCloseStrip, kKeyEnter, 380, 480};
const ButtonPlace kPageButtons[] = {
    {&ASceneStats::pPrevPageButton, &s_pPrevPageStrip, kKeyPrevious, 520, 510},
    {&ASceneStats::pNextPageButton, &s_pNextPageStrip, kKeyNext, 560, 510},
};

constexpr int kColumnTop = 84;
constexpr int kNameX = 70, kNameLength = 1024;
constexpr int kGradeX[ASceneStats::kDifficulties] = {301, 395, 495};
constexpr int kGradeLength = 64;
constexpr int kEfficiencyX = 614, kEfficiencyLength = 256;

// The grade mark of a level state: "Solved", "Solved +", "Solved ++".
const char* GradeMark(int state)
{
    switch (state) {
    case 1: return "-";
    case 2: return "+";
    case 3: return "*";
    default: return "";
    }
}

// Padded so that the percent signs of one- and two-digit values line up in
// the monospaced font; nothing for 0 or less.
std::string EfficiencyText(int percent)
{
    if (percent <= 0)
        return {};
    const char* pad = percent < 10 ? "    " : percent < 100 ? "  " : "";
    return pad + std::to_string(percent) + "%";
}

// The level's name on one line.
std::string OneLine(const char* name)
{
    // The columns use a carriage return to end a row, so one inside a name would push the later
    // names out of line with their grades. The name must not be null.
    std::string line = name;
    for (char& c : line)
        if (c == '\r')
            c = ' ';
    return line;
}

}  // namespace

ASceneStats::ASceneStats(CScreen* screen, AGameCalvost* game) : ASceneOverlay(screen, SCENE_STATS), pGame(game) {}

ASceneStats::~ASceneStats() { ASceneStats::Unload(); }

int ASceneStats::Load()
{
    Unload();
    FadeIn();
    CFileMM* assets = pScreen->pAssetMMFile;
    // Each seek is followed by the reads of that entry; the two page strips come from one entry
    // and have to be read in this order, previous first.
    assets->SeekEntry(kBackgroundEntry);
    s_pBackground = LoadSprite(assets, 0);
    assets->SeekEntry(kPageButtonEntry);
    s_pPrevPageStrip = LoadSpriteArray(assets, 1);
    s_pNextPageStrip = LoadSpriteArray(assets, 1);
    assets->SeekEntry(kCloseButtonEntry);
    s_pCloseStrip = LoadSpriteArray(assets, 1);
    return 0;
}

int ASceneStats::Start()
{
    Build();
    return 0;
}

int ASceneStats::Unload()
{
    FreeAssets();
    return 0;
}

void ASceneStats::Build()
{
    pasBackground = new CActorSprite(this, At(0, 0, 32767), s_pBackground, 0);
    BeginBuild();
    CreateButtons();
    CreateColumns();
    FillPage();
    EndBuild();
}

void ASceneStats::CreateButtons()
{
    ButtonTextDesc text;
    text.nMaxLength = 12;
    text.nFont = 2;
    text.nColour = 0xFFFFFF00;
    text.bShadow = 1;
    ButtonBehaviourDesc behaviour;
    behaviour.nKind = BUTTON_MOMENTARY;
    behaviour.bClickable = 1;
    behaviour.nBoxColour = 0xFF7F0000;
    auto make = [&](const ButtonPlace& place) {
        behaviour.nCommand = place.command;
        auto* button = new CActorButton(text, behaviour, this, At(place.x, place.y, 100), *place.strip, 0);
        button->bPinned = 1;
        this->*place.member = button;
    };
    make(kCloseButton);
    // With 20 levels or fewer the page buttons stay null, which is why OnKeyUp tests them before
    // use. The previous button starts disabled because page 0 is shown first.
    if (nLevelCount > kLevelsPerPage) {
        for (const ButtonPlace& place : kPageButtons)
            make(place);
        pPrevPageButton->SetState(kDisabled);
    }
}

void ASceneStats::CreateColumns()
{
    ButtonTextDesc text;
    text.nHAlign = 2;
    text.nVAlign = 1;
    text.nFont = 2;
    text.nColour = 0xFF40FFFF;
    text.bShadow = 1;
    const ButtonBehaviourDesc label;
    // The columns start at the same height and use the same font, so row n of one stands beside
    // row n of the others. The length has to hold the text of a whole page.
    auto make = [&](int x, int length) {
        text.nMaxLength = length;
        return new CActorButton(text, label, this, At(x, kColumnTop, 20), nullptr, 0);
    };
    pNameColumn = make(kNameX, kNameLength);
    for (int d = 0; d < kDifficulties; ++d)
        rgpGradeColumn[d] = make(kGradeX[d], kGradeLength);
    pEfficiencyColumn = make(kEfficiencyX, kEfficiencyLength);
}

void ASceneStats::FillPage()
{
    if (!pNameColumn)
        return;  // not built yet
    const AStatusCalvost* panel = pGame ? pGame->Panel() : nullptr;
    std::string names, grades[kDifficulties], efficiency;
    // Page 1 covers the levels 20 to 39, cut short at nLevelCount. Every level adds a line to each
    // column even when its text is empty, or the rows below would slip upwards.
    const int first = kLevelsPerPage * nPage;
    for (int level = first; level < first + kLevelsPerPage && level < nLevelCount; ++level) {
        names += OneLine(pGame ? pGame->GetLevelName(level) : "") + '\r';
        for (int d = 0; d < kDifficulties; ++d)
            grades[d] += std::string(GradeMark(panel ? panel->GetLevelState(level, d) : 0)) + '\r';
        // The efficiency table has kLevels entries, so a level beyond it counts as 0 and shows
        // blank, as does one without a panel.
        const int percent = panel && level < AStatusCalvost::kLevels ? panel->rglEfficiency[level] : 0;
        efficiency += EfficiencyText(percent) + '\r';
    }
    pNameColumn->SetText(names.c_str());
    for (int d = 0; d < kDifficulties; ++d)
        rgpGradeColumn[d]->SetText(grades[d].c_str());
    pEfficiencyColumn->SetText(efficiency.c_str());
}

// With 45 levels, page 1 has a next page since 40 < 45, and page 2 has none since 60 is not. With
// exactly 40 levels, page 1 is the last, so no empty page follows.
int ASceneStats::HasNextPage() const { return kLevelsPerPage * (nPage + 1) < nLevelCount; }

int ASceneStats::OnKeyUp(int key)
{
    switch (key) {
    case kKeyEnter:
        Close();
        return 0;
    case kKeyNext:
        // Having moved forward there must be a page behind, so the previous button is enabled
        // without a test; the next button is disabled once the last page is reached. P does the
        // same the other way round.
        if (HasNextPage()) {
            ++nPage;
            FillPage();
            if (pNextPageButton && !HasNextPage())
                pNextPageButton->SetState(kDisabled);
            if (pPrevPageButton)
                pPrevPageButton->SetState(kNormal);
        }
        return 0;
    case kKeyPrevious:
        if (nPage > 0) {
            --nPage;
            FillPage();
            if (pPrevPageButton && nPage == 0)
                pPrevPageButton->SetState(kDisabled);
            if (pNextPageButton)
                pNextPageButton->SetState(kNormal);
        }
        return 0;
    default:
        return ASceneOverlay::OnKeyUp(key);
    }
}
