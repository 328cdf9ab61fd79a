#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/CActorButton.h"
#include "common/CEditBox.h"
#include "common/CSprite.h"
#include "common/CSpriteA.h"
#include "host/host_test.h"
#include "host/render.h"
#include "WidgetFixture.h"

namespace {

using vqtest::At;

constexpr int kCommand = 'Q';
const std::string kDown = "down:" + std::to_string(kCommand);
const std::string kUp = "up:" + std::to_string(kCommand);

ButtonTextDesc Text(const char* text, int hAlign = 0, int vAlign = 0, int maxLength = 16)
{
    ButtonTextDesc desc;
    desc.pText = text;
    desc.nMaxLength = maxLength;
    desc.nHAlign = hAlign;
    desc.nVAlign = vAlign;
    return desc;
}

ButtonBehaviourDesc Behaviour(int kind, int box = 1, int command = kCommand, int clickable = 1)
{
    ButtonBehaviourDesc desc;
    desc.nKind = kind;
    desc.nCommand = command;
    desc.bClickable = clickable;
    desc.nBoxColour = 0xFF404040;
    desc.bBox = box;
    return desc;
}

// A strip of n opaque frames of 20 x 10 pixels.
class Strip {
public:
    explicit Strip(int n) : strip(n)
    {
        for (int i = 0; i < n; ++i)
            strip.SetFrame(vqtest::MakeSprite(20, 10), i);
        strip.nCount = n;
    }
    CSpriteArray* operator&() { return &strip; }

private:
    CSpriteArray strip;
};

class ButtonTest : public vqtest::WidgetTest {
protected:
    CActorButton* Make(int kind, CSpriteArray* images = nullptr, int box = 1, int command = kCommand,
                       const char* text = "AB")
    {
        return new CActorButton(Text(text), Behaviour(kind, box, command), scene, At(100, 100, 50), images, 0);
    }
};

TEST_F(ButtonTest, BoxAndTextFollowTheAlignment)
{
    const MTextSize ab = font.Extent("AB");
    ASSERT_EQ(19, ab.cx) << "stub glyphs: 9 + 10";
    ASSERT_EQ(20, ab.cy);
    struct Case {
        int hAlign, vAlign;
        ActorRect box, text;
    } cases[] = {
        {0, 0, {383, 282, 418, 318}, {391, 290, 410, 310}},
        {1, 1, {365, 300, 400, 336}, {373, 308, 392, 328}},
        {2, 2, {400, 264, 435, 300}, {408, 272, 427, 292}},
        {7, 0, {400, 282, 435, 318}, {408, 290, 427, 310}},
        {0, 9, {383, 264, 418, 300}, {391, 272, 410, 292}},
    };
    for (const Case& c : cases) {
        CActorButton button(Text("AB", c.hAlign, c.vAlign), Behaviour(BUTTON_MOMENTARY), scene, At(400, 300),
                            nullptr, 0);
        const ActorRect& b = button.rcBounds;
        const ActorRect& t = button.rcText;
        EXPECT_EQ((std::vector<int>{c.box.left, c.box.top, c.box.right, c.box.bottom}),
                  (std::vector<int>{b.left, b.top, b.right, b.bottom}))
            << c.hAlign << "/" << c.vAlign;
        EXPECT_EQ((std::vector<int>{c.text.left, c.text.top, c.text.right, c.text.bottom}),
                  (std::vector<int>{t.left, t.top, t.right, t.bottom}))
            << c.hAlign << "/" << c.vAlign;
    }
}

TEST_F(ButtonTest, PressedBoxMovesButAnImageStaysPut)
{
    CActorButton* boxed = Make(BUTTON_MOMENTARY);
    const ActorRect box = boxed->rcBounds, text = boxed->rcText;
    boxed->SetState(1);
    EXPECT_EQ(box.left + 2, boxed->rcBounds.left);
    EXPECT_EQ(box.bottom + 2, boxed->rcBounds.bottom);
    EXPECT_EQ(text.top + 2, boxed->rcText.top);

    Strip strip(2);
    CActorButton* imaged = Make(BUTTON_MOMENTARY, &strip);
    EXPECT_EQ(100, imaged->rcBounds.left);
    EXPECT_EQ(120, imaged->rcBounds.right);
    const ActorRect imageText = imaged->rcText;
    imaged->SetState(1);
    EXPECT_EQ(100, imaged->rcBounds.left);
    EXPECT_EQ(imageText.left, imaged->rcText.left) << "the drawn text moves one pixel, its rectangle not";
    delete imaged;
}

TEST_F(ButtonTest, TextIsCutToItsLongestAndDigitsGoIntoTheOwnCopy)
{
    CActorButton cut(Text("ABCDEFG", 0, 0, 4), Behaviour(BUTTON_LABEL), scene, At(100, 100), nullptr, 0);
    EXPECT_STREQ("ABCD", cut.GetText());
    cut.SetText("VWXYZ");
    EXPECT_STREQ("VWXY", cut.GetText());
    cut.SetText("");
    EXPECT_STREQ("", cut.GetText());

    const char* literal = "";
    ButtonBehaviourDesc digits = Behaviour(BUTTON_LABEL);
    digits.nDigits = 3;
    CActorButton zeros(Text(literal, 0, 0, 8), digits, scene, At(100, 100), nullptr, 0);
    EXPECT_STREQ("000", zeros.GetText());
    EXPECT_STREQ("", literal);
    digits.nDigits = 6;
    CActorButton shortZeros(Text("", 0, 0, 2), digits, scene, At(100, 100), nullptr, 0);
    EXPECT_STREQ("00", shortZeros.GetText());
}

TEST_F(ButtonTest, MomentaryButtonSendsTheReleaseOnlyOverItself)
{
    Strip strip(2);
    CActorButton* button = Make(BUTTON_MOMENTARY, &strip);
    EXPECT_EQ(1, Mouse(EV_LBUTTONDOWN, 105, 105));
    EXPECT_EQ(1, button->nState);
    EXPECT_EQ(button, pCaptureActor);
    Mouse(EV_MOUSEMOVE, 300, 300);
    EXPECT_EQ(1, Mouse(EV_LBUTTONUP, 105, 105));
    EXPECT_EQ(0, button->nState);
    EXPECT_EQ(nullptr, pCaptureActor);
    EXPECT_EQ((std::vector<std::string>{kDown, kUp}), scene->events) << "a captured move goes to the button only";

    scene->events.clear();
    Mouse(EV_LBUTTONDOWN, 105, 105);
    EXPECT_EQ(1, Mouse(EV_LBUTTONUP, 300, 300));
    EXPECT_EQ(0, button->nState);
    EXPECT_EQ((std::vector<std::string>{kDown}), scene->events);
    delete button;
}

TEST_F(ButtonTest, MouseAnswersByKindAndStates)
{
    struct Case {
        const char* name;
        int kind, images, box, command, disabled;
        int pressState, pressResult;
        std::vector<std::string> events;
    } cases[] = {
        {"momentary, one image", BUTTON_MOMENTARY, 1, 0, kCommand, 0, 0, 0, {}},
        {"momentary box", BUTTON_MOMENTARY, 0, 1, kCommand, 0, 1, 1, {kDown, kUp}},
        {"momentary disabled", BUTTON_MOMENTARY, 0, 1, kCommand, 1, 2, 0, {}},
        {"latching", BUTTON_LATCHING, 0, 1, kCommand, 0, 1, 1, {kDown}},
        {"latching, one state", BUTTON_LATCHING, 0, 0, kCommand, 0, 0, 0, {}},
        {"toggle", BUTTON_TOGGLE, 0, 1, kCommand, 0, 1, 1, {kDown}},
        {"toggle disabled", BUTTON_TOGGLE, 0, 1, kCommand, 1, 2, 0, {}},
        {"label without command", BUTTON_LABEL, 0, 1, 0, 0, 0, 0, {}},
        {"label with command", BUTTON_LABEL, 0, 1, kCommand, 0, 0, 1, {kDown}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Strip strip(c.images);
        CActorButton* button = Make(c.kind, c.images ? &strip : nullptr, c.box, c.command);
        if (c.disabled)
            button->SetState(2);
        scene->events.clear();
        EXPECT_EQ(c.pressResult, Mouse(EV_LBUTTONDOWN, 105, 105));
        EXPECT_EQ(c.pressState, button->nState);
        Mouse(EV_LBUTTONUP, 105, 105);
        EXPECT_EQ(c.events, scene->events) << "a button that wants the click swallows it";
        delete button;
    }
}

TEST_F(ButtonTest, LatchingStaysOnAndToggleFlips)
{
    CActorButton* latching = Make(BUTTON_LATCHING);
    Click(105, 105);
    Click(105, 105);
    EXPECT_EQ(1, latching->nState);
    latching->SetState(0);
    EXPECT_EQ(0, latching->nState);
    delete latching;

    CActorButton* toggle = Make(BUTTON_TOGGLE);
    Click(105, 105);
    EXPECT_EQ(1, toggle->nState);
    Click(105, 105);
    EXPECT_EQ(0, toggle->nState);
    delete toggle;
}

TEST_F(ButtonTest, AButtonThatIsNotClickableLetsTheClickThrough)
{
    CActorButton* button = Make(BUTTON_MOMENTARY);
    button->behaviourDesc.bClickable = 0;
    Click(105, 105);
    EXPECT_EQ((std::vector<std::string>{"ldown", "lup"}), scene->events);
    button->behaviourDesc.bClickable = 1;
    button->Hide();
    scene->events.clear();
    Click(105, 105);
    EXPECT_EQ((std::vector<std::string>{"ldown", "lup"}), scene->events) << "hidden";
}

TEST_F(ButtonTest, StateChangesAndCounts)
{
    CActorButton* label = Make(BUTTON_LABEL);
    scene->bPaused = 1;
    label->SetState(1);
    EXPECT_EQ(0, label->nState) << "a label keeps its state while its scene is paused";
    scene->bPaused = 0;
    label->SetState(2);
    EXPECT_TRUE(label->bDisabled);
    label->SetState(0);
    EXPECT_FALSE(label->bDisabled);

    Strip five(5);
    CActorButton* imaged = Make(BUTTON_MOMENTARY, &five);
    CActorButton* boxed = Make(BUTTON_TOGGLE);
    CActorButton* plain = Make(BUTTON_TOGGLE, nullptr, 0);
    EXPECT_EQ(5, imaged->GetStateCount());
    EXPECT_EQ(2, label->GetStateCount());
    EXPECT_EQ(3, boxed->GetStateCount());
    EXPECT_EQ(1, plain->GetStateCount());
    imaged->nFirstImage = 4;
    imaged->SetState(1);
    EXPECT_EQ(nullptr, imaged->GetSprite()) << "frame 5 of a strip of 5";
    delete imaged;
}

class EditBoxTest : public ButtonTest {
protected:
    CEditBox* box = new CEditBox(scene, At(200, 100, 50), Text("", 2, 0, 20), Behaviour(BUTTON_LABEL, 0, 0, 0));
};

TEST_F(EditBoxTest, CaretSitsAfterTheTextAndBlinks)
{
    CActorButton* caret = box->pCaret;
    EXPECT_EQ(CFixed(97), caret->GetY());
    EXPECT_EQ(CFixed(49), caret->vPosition.z);
    EXPECT_STREQ("|", caret->GetText());
    box->SetText("AB", 0);
    EXPECT_EQ(2, box->nCaret);
    EXPECT_EQ(CFixed(200 + 19 - 3), caret->GetX());
    box->MoveCaret(-1);
    EXPECT_EQ(CFixed(200 + 9 - 3), caret->GetX());
    box->MoveCaret(-5);
    EXPECT_EQ(0, box->nCaret);
    // A caret set past the text (or before it) measures only the text.
    box->nCaret = 100;
    box->SetCaret();
    EXPECT_EQ(CFixed(200 + 19 - 3), caret->GetX());
    box->nCaret = -4;
    box->SetCaret();
    EXPECT_EQ(CFixed(200 - 3), caret->GetX());
    box->nCaret = 0;

    EXPECT_FALSE(caret->bHidden);
    Frames(48, CFixed::FromRaw(4));  // 0.75 s
    EXPECT_TRUE(caret->bHidden);
    Frames(48, CFixed::FromRaw(4));
    EXPECT_FALSE(caret->bHidden);
}

TEST_F(EditBoxTest, StripZerosKeepsTheLastCharacter)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"000", "0"}, {"0042", "42"}, {"0", "0"}, {"", ""}, {"0a0", "a0"}, {"100", "100"}};
    for (const Case& c : cases) {
        box->SetText(c.in, 1);
        EXPECT_STREQ(c.out, box->GetText()) << c.in;
    }
    box->SetText("007", 0);
    EXPECT_STREQ("007", box->GetText());
}

TEST_F(EditBoxTest, ReadOnlyKeepsTextAndCaret)
{
    box->SetText("AB", 0);
    const CFixed caretX = box->pCaret->GetX();
    box->SetReadOnly(1);
    EXPECT_TRUE(box->pCaret->bHidden);
    box->SetText("XYZ", 0);
    EXPECT_STREQ("AB", box->GetText());
    EXPECT_EQ(caretX, box->pCaret->GetX());
    box->Show();
    EXPECT_TRUE(box->pCaret->bHidden) << "shown read-only, the caret stays hidden";

    box->SetReadOnly(0);
    EXPECT_FALSE(box->pCaret->bHidden);
    EXPECT_TRUE(box->pCaret->bBlinking);
    box->Hide();
    EXPECT_TRUE(box->bHidden);
    EXPECT_TRUE(box->pCaret->bHidden);
    box->ToggleHidden();
    EXPECT_FALSE(box->bHidden);
    EXPECT_FALSE(box->pCaret->bHidden);
    EXPECT_TRUE(box->pCaret->bBlinking);
}

TEST_F(EditBoxTest, APressOnTheCaretGoesNoFurther)
{
    const ActorRect& r = box->pCaret->rcBounds;
    EXPECT_EQ(0, Mouse(EV_LBUTTONDOWN, r.left + 1, r.top + 1));
    EXPECT_TRUE(scene->events.empty());
}

TEST(RectFunctions, OverlapUnionAndSubtract)
{
    const ActorRect a{0, 0, 10, 10}, b{5, 5, 20, 20}, far{30, 30, 40, 40};
    const ActorRect overlap = OverlapRect(a, b);
    EXPECT_EQ((std::vector<int>{5, 5, 10, 10}),
              (std::vector<int>{overlap.left, overlap.top, overlap.right, overlap.bottom}));
    const ActorRect apart = OverlapRect(a, far);
    EXPECT_LT(apart.right, apart.left) << "inverted when the two do not meet";
    const ActorRect both = UnionRect(a, far);
    EXPECT_EQ((std::vector<int>{0, 0, 40, 40}), (std::vector<int>{both.left, both.top, both.right, both.bottom}));
    EXPECT_EQ(40, RectWidth(both));
    EXPECT_EQ(40, RectHeight(both));

    struct Case {
        ActorRect b;
        std::vector<std::vector<int>> bands;
    } cases[] = {
        {{2, 2, 8, 8}, {{0, 0, 10, 2}, {0, 2, 2, 8}, {8, 2, 10, 8}, {0, 8, 10, 10}}},
        {{-5, 4, 15, 15}, {{0, 0, 10, 4}}},
        {{4, -5, 15, 15}, {{0, 0, 4, 10}}},
        {{-5, -5, 6, 15}, {{6, 0, 10, 10}}},
        {{-5, -5, 15, 6}, {{0, 6, 10, 10}}},
        {{-5, -5, 15, 15}, {}},
    };
    for (const Case& c : cases) {
        ActorRect out[4];
        const int n = SubtractRect(a, c.b, out);
        std::vector<std::vector<int>> bands;
        for (int i = 0; i < n; ++i)
            bands.push_back({out[i].left, out[i].top, out[i].right, out[i].bottom});
        EXPECT_EQ(c.bands, bands) << c.b.left << "," << c.b.top << "," << c.b.right << "," << c.b.bottom;
    }
}

class ButtonDrawTest : public ButtonTest {
protected:
    host::test::FrameView Draw()
    {
        Frames(1);
        return host::test::back_buffer();
    }
};

TEST_F(ButtonDrawTest, BevelIsRaisedAndSunkenAroundTheFill)
{
    CActorButton* button = Make(BUTTON_MOMENTARY, nullptr, 1, kCommand, "");
    const ActorRect r = button->rcBounds;
    host::test::FrameView frame = Draw();
    const int midY = (r.top + r.bottom) / 2, midX = (r.left + r.right) / 2;
    EXPECT_EQ(0xFF404040u, frame.at(midX, midY));
    const uint32_t raisedLeft = frame.at(r.left - 1, midY), raisedRight = frame.at(r.right, midY);
    EXPECT_NE(raisedLeft, raisedRight);
    EXPECT_NE(0xFF0000FFu, raisedLeft) << "the bevel lies just outside the box";

    button->SetState(1);
    frame = Draw();
    const ActorRect s = button->rcBounds;
    EXPECT_EQ(raisedRight, frame.at(s.left - 1, (s.top + s.bottom) / 2)) << "sunken: the light and dark edges swap";
    EXPECT_EQ(raisedLeft, frame.at(s.right, (s.top + s.bottom) / 2));
}

TEST_F(ButtonDrawTest, TextShadowAndDisabledColour)
{
    ButtonTextDesc text = Text("AB", 2, 1);
    text.nColour = 0xFFFFFF00;
    text.bShadow = 1;
    auto* button = new CActorButton(text, Behaviour(BUTTON_MOMENTARY, 0), scene, At(100, 100, 50), nullptr, 0);
    const int x = button->rcText.left, y = button->rcText.top;
    host::test::FrameView frame = Draw();
    EXPECT_EQ(0xFFFFFF00u, frame.at(x + 4, y + 10)) << "the glyph's ink";
    EXPECT_EQ(0xFF000000u, frame.at(x + 9, y + 20)) << "a light text has a black shadow";

    button->SetState(2);
    frame = Draw();
    EXPECT_EQ(0xFFBFBFBFu, frame.at(x + 5, y + 11)) << "disabled, drawn one pixel right and down";
    EXPECT_EQ(0xFF0000FFu, frame.at(x + 10, y + 21)) << "no shadow when disabled";

    button->textDesc.nColour = 0xFF000080;
    button->SetState(0);
    frame = Draw();
    EXPECT_EQ(0xFFFFFFFFu, frame.at(x + 9, y + 20)) << "a dark text has a white shadow";
}

}  // namespace
