/*
 * Checks modal dialogs laid over an owner scene: their placement, their choice buttons or
 * hotspots, and the answers they send back. A dialog is constructed, then loaded, which creates
 * its actors, then started, which shows the choices. Clicks and key releases end in the owner's
 * OnDialogResult, which here only records the answer, so a dialog stays open and can answer again.
 * Open dialogs must be deleted before the sprites they draw with.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "common/CActorButton.h"
#include "common/CActorHotspot.h"
#include "common/CActorSprite.h"
#include "common/CSceneDialog.h"
#include "common/CSprite.h"
#include "common/CSpriteA.h"
#include "host/host_test.h"
#include "host/render.h"
#include "WidgetFixture.h"

namespace {

// This is the code of '0', so the first choice, one higher, sends '1'.
constexpr int kBase = 48;  // the choices send '1', '2', ...

// An owner that records the answers of its dialogs.
class OwnerScene : public vqtest::LoggingScene {
public:
    using LoggingScene::LoggingScene;
    void OnDialogResult(CScene* dialog, int answer) override { answers.emplace_back(dialog, answer); }
    std::vector<std::pair<CScene*, int>> answers;
};

// The fixture swaps the base's scene for an owner that records answers. The sprites, texts and
// button descriptor are shared by the dialogs of a test, so they have to outlive them.
class DialogTest : public vqtest::WidgetTest {
protected:
    // Runs while members are still being built, which works because MakeOwner touches only members
    // of the base class. Keep it that way, as those declared below do not exist yet.
    OwnerScene* owner = MakeOwner();
    // A 200 x 100 background and choice buttons of 40 x 20 in frames of two
    // states per choice.
    CSprite* background = vqtest::MakeSprite(200, 100, std::vector<uint32_t>(200 * 100, 0x00FF00FFu));
    CSpriteArray choices{8};
    ButtonTextDesc texts[10];
    ButtonBehaviourDesc behaviour;

    DialogTest()
    {
        // The offset of half the size centres a button on its position.
        for (int i = 0; i < 4; ++i)
            choices.SetFrame(vqtest::MakeSprite(40, 20, {}, -20, -10), i);
        choices.nCount = 4;
        behaviour.nKind = BUTTON_MOMENTARY;
        behaviour.nCommand = kBase;
        behaviour.bClickable = 1;
    }
    ~DialogTest() override
    {
        // Closes dialogs from the top down. The loop relies on a deleted scene taking itself off
        // the top; the owner is left to the base class.
        while (pTopScene && pTopScene != owner)
            delete pTopScene;
        delete background;
    }
    OwnerScene* MakeOwner()
    {
        // The base has already made a scene; it must go before another one takes its place on the
        // screen.
        delete scene;
        auto* made = new OwnerScene(&screen);
        screen.pScene = made;
        scene = made;
        return made;
    }
    // With the default of -1 the dialog is centred on the owner. A hotspot width other than 0 asks
    // for hotspots, 30 high, instead of buttons.
    CSceneDialog* Open(int n, int x = -1, int y = -1, int hotspotWidth = 0)
    {
        auto* dialog = new CSceneDialog(&screen, owner, background, &choices, nullptr, texts, behaviour, n, x, y,
                                        hotspotWidth, hotspotWidth ? 30 : 0);
        dialog->Load();
        dialog->Start();
        return dialog;
    }
    // Valid only after Load, because pdmDialog is null before that.
    CActor* Choice(CSceneDialog* dialog, int i) { return dialog->pdmDialog->rgpChoice[i]; }
    // Clicks the middle of the bounds, so it works wherever the layout put the choice.
    void Press(CActor* choice)
    {
        const int x = (choice->rcBounds.left + choice->rcBounds.right) / 2;
        const int y = (choice->rcBounds.top + choice->rcBounds.bottom) / 2;
        Click(x, y);
    }
};

TEST_F(DialogTest, ConstructionCountsOnTheOwnerAndPushesOnTop)
{
    auto* dialog = new CSceneDialog(&screen, owner, background, &choices, nullptr, texts, behaviour, 2, 400, 300, 0, 0);
    EXPECT_EQ(1, owner->nOpenDialogs);
    EXPECT_EQ(SCENE_DIALOG, dialog->nKind);
    EXPECT_EQ(dialog, pTopScene);
    // The given point is the centre: 400 - 200 / 2 = 300 and 300 - 100 / 2 = 250.
    EXPECT_EQ(300, dialog->rcScene.left);
    EXPECT_EQ(250, dialog->rcScene.top);
    EXPECT_EQ(500, dialog->rcScene.right);
    EXPECT_EQ(350, dialog->rcScene.bottom);
    EXPECT_EQ(nullptr, dialog->pdmDialog);
    delete dialog;
    EXPECT_EQ(0, owner->nOpenDialogs);
}

TEST_F(DialogTest, BodyIsCentredOnTheOwnerOrOnTheGivenPoint)
{
    CSceneDialog* centred = Open(2);
    EXPECT_EQ(300, centred->nX);
    EXPECT_EQ(250, centred->nY);
    EXPECT_EQ(CFixed(300), centred->pdmDialog->pBackground->GetX());
    EXPECT_TRUE(centred->pdmDialog->pBackground->bPinned);
    // Opened on top of the first dialog, yet placed by its own point: 150 - 100 and 100 - 50 both
    // give 50.
    CSceneDialog* placed = Open(1, 150, 100);
    EXPECT_EQ(50, placed->nX);
    EXPECT_EQ(50, placed->nY);
}

TEST_F(DialogTest, ChoicesAreSpreadAcrossTheBottomWithTheirOwnFramesAndCommands)
{
    struct Case {
        int n;
        std::vector<int> xs;
    } cases[] = {{1, {400}}, {2, {366, 433}}, {3, {350, 400, 450}}};
    for (const Case& c : cases) {
        CSceneDialog* dialog = Open(c.n);
        for (int i = 0; i < c.n; ++i) {
            auto* button = static_cast<CActorButton*>(Choice(dialog, i));
            EXPECT_EQ(CFixed(c.xs[size_t(i)]), button->GetX()) << c.n << " choices, " << i;
            EXPECT_EQ(CFixed(250 + 100 - 10 - 35), button->GetY());
            EXPECT_EQ(CFixed(9), button->vPosition.z);
            EXPECT_EQ(kBase + 1 + i, button->behaviourDesc.nCommand);
            // With 4 frames each choice has a pair of its own, so the second starts at image 2.
            EXPECT_EQ(2 * i, button->nFirstImage) << "a strip of more than 3 frames";
            EXPECT_TRUE(button->bPinned);
        }
        delete dialog;
    }
    // With 3 frames or fewer the choices share one set, and the second button starts at image 0 as
    // well.
    choices.nCount = 3;
    CSceneDialog* few = Open(2);
    EXPECT_EQ(0, static_cast<CActorButton*>(Choice(few, 1))->nFirstImage);
}

TEST_F(DialogTest, ChoicesStayHiddenUntilStart)
{
    auto* dialog = new CSceneDialog(&screen, owner, background, &choices, nullptr, texts, behaviour, 2, -1, -1, 0, 0);
    dialog->Load();
    // Load creates the choices but keeps them hidden; the scene already counts as running and is
    // not paused.
    EXPECT_TRUE(Choice(dialog, 0)->bHidden);
    EXPECT_TRUE(dialog->bRunning);
    EXPECT_FALSE(dialog->bPaused);
    dialog->Start();
    EXPECT_FALSE(Choice(dialog, 0)->bHidden);
    EXPECT_FALSE(Choice(dialog, 1)->bHidden);
}

TEST_F(DialogTest, KeysAnswerOnRelease)
{
    CSceneDialog* dialog = Open(2);
    // The digits are not limited to the choices on offer: '3' answers 3 although this dialog has
    // two. N and Y stand for 0 and 1 in either case.
    const std::pair<int, int> table[] = {{'0', 0}, {'N', 0}, {'n', 0}, {'1', 1}, {'Y', 1}, {'y', 1},
                                         {'2', 2}, {'3', 3}};
    for (auto [key, answer] : table) {
        owner->answers.clear();
        EXPECT_EQ(1, CScene::SendKeyDown(key));
        // A release that gives an answer returns 0, while one the dialog has no use for returns 1,
        // as 'X' does below.
        EXPECT_EQ(0, CScene::SendKeyUp(key)) << char(key);
        ASSERT_EQ(1u, owner->answers.size()) << char(key);
        EXPECT_EQ(dialog, owner->answers[0].first);
        EXPECT_EQ(answer, owner->answers[0].second) << char(key);
    }
    owner->answers.clear();
    CScene::SendKeyDown('X');
    EXPECT_EQ(1, CScene::SendKeyUp('X'));
    CScene::SendKeyDown(19);
    CScene::SendKeyUp(19);
    CScene::SendKeyDown(27);
    CScene::SendKeyUp(27);
    EXPECT_TRUE(owner->answers.empty());
    EXPECT_FALSE(dialog->bUserPaused) << "Pause does nothing in a dialog";
    EXPECT_FALSE(dialog->bPaused);
    EXPECT_TRUE(owner->events.empty()) << "the owner below gets no keys";
}

TEST_F(DialogTest, PressingAChoiceAnswersThroughItsKeyRelease)
{
    CSceneDialog* dialog = Open(2);
    Press(Choice(dialog, 0));
    Press(Choice(dialog, 1));
    // The commands '1' and '2' come out as answers 1 and 2, just as if the keys had been used.
    EXPECT_EQ((std::vector<std::pair<CScene*, int>>{{dialog, 1}, {dialog, 2}}), owner->answers);
}

TEST_F(DialogTest, OneDescriptorServesEveryDialogAndTheTextsAreCopied)
{
    char caption[8];
    std::strcpy(caption, "Yes");
    // Entry 1 belongs to the first choice, as the caption read back below shows.
    texts[1].pText = caption;
    texts[1].nMaxLength = 7;
    for (int round = 0; round < 2; ++round) {
        CSceneDialog* dialog = Open(2);
        // Changes the caller's buffer while the dialog is open; a dialog that kept the pointer
        // would now show "Later".
        std::strcpy(caption, "Later");
        Press(Choice(dialog, 0));
        Press(Choice(dialog, 1));
        EXPECT_STREQ("Yes", static_cast<CActorButton*>(Choice(dialog, 0))->GetText());
        delete dialog;
        std::strcpy(caption, "Yes");
    }
    // Each button's command is the base plus its number. Had the first dialog written that into
    // the descriptor, the second round would answer with shifted numbers.
    EXPECT_EQ(kBase, behaviour.nCommand) << "the caller's descriptor is not changed";
    std::vector<int> answers;
    for (auto& answer : owner->answers)
        answers.push_back(answer.second);
    EXPECT_EQ((std::vector<int>{1, 2, 1, 2}), answers);
}

TEST_F(DialogTest, AtMostEightChoices)
{
    for (int i = 0; i < 4; ++i)
        choices.SetFrame(vqtest::MakeSprite(4, 4), 4 + i);
    choices.nCount = 8;
    // Asks for 12, and the count must be cut to 8 both in the scene and in the part that holds the
    // choices.
    CSceneDialog* dialog = Open(12);
    EXPECT_EQ(8, dialog->nChoices);
    EXPECT_EQ(8, dialog->pdmDialog->nChoices);
    EXPECT_NE(nullptr, Choice(dialog, 7));
}

TEST_F(DialogTest, OnlyADialogWithoutChoicesTimesOut)
{
    Open(2);
    // About 29 seconds, well past the limit that applies without choices.
    Frames(300, MAX_FRAME_TIME);
    EXPECT_TRUE(owner->answers.empty());
    // Leaves the silent dialog as the only possible source of the answers that follow.
    delete pTopScene;

    CSceneDialog* silent = Open(0);
    // One frame is 25 / 256 s, so 102 frames stay just under 10 s and the next one, at 10.06 s,
    // passes it.
    Frames(102, MAX_FRAME_TIME);  // 9.96 s
    EXPECT_TRUE(owner->answers.empty());
    Frames(1, MAX_FRAME_TIME);
    EXPECT_EQ((std::vector<std::pair<CScene*, int>>{{silent, 0}}), owner->answers);
    Frames(103, MAX_FRAME_TIME);
    EXPECT_EQ(2u, owner->answers.size()) << "again every 10 s until the owner ends it";
}

TEST_F(DialogTest, HotspotChoicesSendDigitsAndAnswerNoKeys)
{
    CSceneDialog* dialog = Open(2, -1, -1, 50);
    auto* hotspot = static_cast<CActorHotspot*>(Choice(dialog, 1));
    // Hotspots number differently from buttons: the choice at index 1 sends '1' here, where a
    // button would send '2'.
    EXPECT_EQ('1', hotspot->nCommand);
    EXPECT_EQ(300, hotspot->rcBounds.left);
    EXPECT_EQ(350, hotspot->rcBounds.right);
    // The return values are the reverse of those in a dialog with buttons, 0 for the press and 1
    // for the release.
    EXPECT_EQ(0, CScene::SendKeyDown('1'));
    EXPECT_EQ(1, CScene::SendKeyUp('1'));
    EXPECT_TRUE(owner->answers.empty());
}

TEST_F(DialogTest, WithoutAnOwnerKeysAreIgnored)
{
    auto* dialog = new CSceneDialog(&screen, nullptr, background, &choices, nullptr, texts, behaviour, 1, -1, -1, 0, 0);
    dialog->Load();
    // '1' would normally be an answer; with nobody to receive it, the key is reported as unused.
    // Deleting the dialog must cope with the null owner too.
    EXPECT_EQ(1, dialog->OnKeyUp('1'));
    delete dialog;
}

TEST_F(DialogTest, TheOwnerStaysDrawnUnderTheDialog)
{
    CSprite* red = vqtest::MakeSprite(800, 600, std::vector<uint32_t>(800 * 600, 0xFF0000FFu));
    new CActorSprite(owner, vqtest::At(0, 0, 500), red, 0);
    Open(2);
    Frames(1);
    // Sprite colours have alpha in the lowest byte and the back buffer has it in the highest, so
    // red 0xFF0000FF is read back as 0xFFFF0000.
    const host::test::FrameView frame = host::test::back_buffer();
    EXPECT_EQ(0xFFFF0000u, frame.at(10, 10)) << "the owner";
    // This point is 10 pixels inside the dialog's corner at (300, 250), clear of the buttons.
    EXPECT_EQ(0xFF00FF00u, frame.at(310, 260)) << "the dialog's background";
    delete pTopScene;
    delete red;
}

}  // namespace
