/*
 * Exercises three small display parts without drawing them: a counter spread over several labels,
 * a link that feeds a gauge and reports a loss, and a bitmap font's width arithmetic. Counter and
 * link take a value first and pass it to their widgets in Update, so the tests call Update before
 * reading a label or gauge. The font test needs no scene and fills the font's fields directly.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "common/CActorButton.h"
#include "common/CActorGauge.h"
#include "common/CBitmapFont.h"
#include "common/CCounter.h"
#include "common/CGame.h"
#include "common/CGaugeLink.h"
#include "common/CSprite.h"
#include "WidgetFixture.h"

namespace {

using vqtest::At;

class PanelPartsTest : public vqtest::WidgetTest {
protected:
    CActorButton* Label()
    {
        ButtonTextDesc text;
        text.nMaxLength = 20;
        return new CActorButton(text, ButtonBehaviourDesc(), scene, At(100, 100), nullptr, 0);
    }
};

TEST_F(PanelPartsTest, CounterShowsSymbolsUpToItsThresholdThenDigits)
{
    CActorButton *main = Label(), *count = Label(), *symbol = Label();
    CCounter counter(main, count, symbol, nullptr, 3, 50);
    // Up to the threshold of 3 the main label repeats one character per unit, so 2 shows as 00. At
    // 12 it shows a single 0 and the count label takes over the number.
    counter.Set(2);
    counter.Update();
    EXPECT_STREQ("00", main->GetText());
    EXPECT_TRUE(count->bHidden);
    counter.Add(10);
    counter.Update();
    EXPECT_EQ(12, counter.GetValue());
    EXPECT_STREQ("0", main->GetText());
    EXPECT_STREQ("12", count->GetText());
    EXPECT_FALSE(count->bHidden);
    EXPECT_FALSE(symbol->bHidden);
    counter.Add(100);
    EXPECT_EQ(50, counter.GetValue());
    counter.Add(INT_MAX);
    EXPECT_EQ(50, counter.GetValue()) << "saturates instead of overflowing";
    counter.Set(-4);
    EXPECT_EQ(0, counter.GetValue());

    CCounter bare(main, count, symbol, nullptr, 0, 9);
    bare.Set(4);
    bare.Update();
    EXPECT_TRUE(main->bHidden) << "no symbols without a threshold";
    EXPECT_STREQ("4", count->GetText());
}

class LosingGame : public CGame {
public:
    explicit LosingGame(CScreen* screen) : CGame(screen, CFixed(), CFixed(), 0, 1, 0, 1) {}
    int PlayerLost(int player, int reason) override
    {
        // Records the player before forwarding, so the base class still handles the loss and
        // supplies the result.
        losses.push_back(player);
        return CGame::PlayerLost(player, reason);
    }
    std::vector<int> losses;
};

TEST_F(PanelPartsTest, GaugeLinkShowsItsValueAndLosesWhenEmpty)
{
    CSprite* image = vqtest::MakeSprite(10, 4);
    auto* game = new LosingGame(&screen);
    auto* gauge = new CActorGauge(game, At(10, 10), 0, 0.0f);
    gauge->SetImages(image, image);
    CGaugeLink link(gauge, game, 0);
    link.SetPercent(150);
    link.Update();
    EXPECT_EQ(1.0f, gauge->GetFraction());
    link.SetPercent(40);
    link.Update();
    EXPECT_FLOAT_EQ(0.4f, gauge->GetFraction());
    EXPECT_TRUE(game->losses.empty());
    link.SetPercent(0);
    link.Update();
    EXPECT_EQ((std::vector<int>{-1}), game->losses);
    link.OnLevelStart(1, 0);
    EXPECT_EQ(1.0f, gauge->GetFraction());

    // The last argument selects the filling mode, where a level starts at 0 instead of 1. The one
    // recorded loss is still the first link's.
    CGaugeLink filling(gauge, game, 1);
    filling.OnLevelStart(1, 1);
    EXPECT_EQ(0.0f, gauge->GetFraction());
    EXPECT_EQ(1u, game->losses.size()) << "no loss in the filling mode";
    // The game goes before the image, because the gauge created in it was given that image.
    delete game;
    delete image;
}

TEST(BitmapFont, AdvancesAndWidths)
{
    CSprite narrow, wide;
    narrow.nWidth = 3;
    wide.nWidth = 7;
    // Codes a, b and c map to these entries; b has no glyph and falls back to the fixed advance of
    // 5.
    CSprite* glyphs[] = {&narrow, nullptr, &wide};
    CBitmapFont font;
    font.ppGlyphs = glyphs;
    font.nGlyphTableSize = 3;
    font.nCodeCount = 3;
    font.nFirstCode = 'a';
    font.nFixedAdvance = 5;
    font.nSpacing = 1;
    EXPECT_EQ(3, font.GetAdvance('a'));
    EXPECT_EQ(5, font.GetAdvance('b')) << "no glyph";
    EXPECT_EQ(5, font.GetAdvance('z')) << "outside the font";
    EXPECT_EQ(nullptr, font.GetGlyph('d'));
    // Each character adds its advance plus 1 for spacing, and the line break ends the sum. The
    // last argument limits the characters, so 2 measures only a and b.
    EXPECT_EQ(4 + 6 + 8, font.GetTextWidth("abc\nccc", 0, 99));
    EXPECT_EQ(4 + 6, font.GetTextWidth("abc", 0, 2));
    // With 1 as the second argument the result is no sum: 7 is the largest of the advances 3, 7
    // and 5, without spacing.
    EXPECT_EQ(7, font.GetTextWidth("acb", 1, 99));
    font.bFixedAdvance = 1;
    EXPECT_EQ(3 * 6, font.GetTextWidth("abc", 0, 99));
}

}  // namespace
