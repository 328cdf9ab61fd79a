/*
 * Checks how COptions gets its values from construction, from the value store and from its volume
 * setters. Tests put values in the store, run Load or Save, and compare the fields. Some defaults
 * differ between construction and a Load that finds nothing, which shows whether Load touched a
 * field. Load and Save depend on the global application pointer, and the fullscreen latch is
 * static, so neither belongs to one COptions object.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "common/COptions.h"
#include "support/OptionsFixture.h"

namespace {

class Options : public vqtest::OptionsHost {
protected:
    // The latch is static and outlives each COptions object. Without this reset, a Load in an
    // earlier test would decide what bFullscreenAtStart holds in the next one.
    void SetUp() override
    {
        OptionsHost::SetUp();
        COptions::bFullscreenLatched = 0;
        COptions::bFullscreenAtStart = 0;
    }
};

TEST(OptionsDefaults, ConstructionValues)
{
    COptions o;
    EXPECT_EQ(2, o.nDifficulty);
    EXPECT_EQ(1, o.nPlayers);
    EXPECT_EQ(100, o.nMusic);
    EXPECT_EQ(100, o.nSfx);
    EXPECT_EQ(0, o.bFullscreen);
    EXPECT_EQ(0, o.bFirstTimeRun);
    EXPECT_EQ(2, o.nShowHints);
    EXPECT_STREQ("", o.szInitials);
    EXPECT_EQ(1, o.nEffBonusMode);
    EXPECT_EQ(0, o.nDistractions + o.nPlayMode + o.nMouseMoveMode + o.bFile1LoadEnabled);
}

TEST_F(Options, EmptyStoreGivesTheMissingValueDefaults)
{
    COptions o;
    EXPECT_EQ(0, o.Load());
    EXPECT_EQ(1, o.nDifficulty);
    EXPECT_EQ(1, o.nPlayers);
    EXPECT_EQ(100, o.nMusic);
    EXPECT_EQ(100, o.nSfx);
    EXPECT_EQ(1, o.bFullscreen);
    EXPECT_EQ(1, o.bFirstTimeRun);
    EXPECT_EQ(2, o.nShowHints);
    EXPECT_STREQ("", o.szInitials);
}

TEST_F(Options, WithoutAnApplicationNothingIsReadOrWritten)
{
    // Three outcomes can be told apart here: 0 would be the stored value, 1 the default for a
    // missing value, and 2 is the constructed value that Load left alone.
    Store("Difficulty", 0);
    g_pApplication = nullptr;
    COptions o;
    o.Load();
    EXPECT_EQ(2, o.nDifficulty);
    o.nPlayers = 3;
    o.Save();
    EXPECT_FALSE(IsStored("Players"));
    EXPECT_EQ(nullptr, GetOptions());
}

struct StoredCase {
    const char* name;
    int32_t stored;
    int32_t loaded;
    // A pointer to member lets one test body check whichever field the case names.
    int32_t COptions::*field;
};

class StoredValue : public vqtest::OptionsHost, public testing::WithParamInterface<StoredCase> {};

TEST_P(StoredValue, LoadsAsStoredOrAsItsDefault)
{
    Store(GetParam().name, GetParam().stored);
    COptions o;
    o.Load();
    EXPECT_EQ(GetParam().loaded, o.*GetParam().field)
        << GetParam().name << " " << GetParam().stored;
}

// Difficulty accepts 0 and 2 but turns 3 and -1 into 1, and players accepts 4 but turns 0 and 5
// into 1. Volumes are not limited on loading: a stored 150 stays 150, although SetMusic would make
// it 100.
INSTANTIATE_TEST_SUITE_P(Cases, StoredValue,
                         testing::Values(StoredCase{"Difficulty", 0, 0, &COptions::nDifficulty},
                                         StoredCase{"Difficulty", 2, 2, &COptions::nDifficulty},
                                         StoredCase{"Difficulty", 3, 1, &COptions::nDifficulty},
                                         StoredCase{"Difficulty", -1, 1, &COptions::nDifficulty},
                                         StoredCase{"Players", 4, 4, &COptions::nPlayers},
                                         StoredCase{"Players", 0, 1, &COptions::nPlayers},
                                         StoredCase{"Players", 5, 1, &COptions::nPlayers},
                                         StoredCase{"Music", 150, 150, &COptions::nMusic},
                                         StoredCase{"SFX", -1, -1, &COptions::nSfx},
                                         StoredCase{"Fullscreen", 0, 0, &COptions::bFullscreen},
                                         StoredCase{"FirstTimeRun", 0, 0, &COptions::bFirstTimeRun},
                                         StoredCase{"ShowHints", 0, 0, &COptions::nShowHints}));

TEST_F(Options, InitialsThatDoNotFitAreEmpty)
{
    StoreText("Initials", "ABC");
    COptions o;
    o.Load();
    EXPECT_STREQ("ABC", o.szInitials);
    // Reusing the same object shows that a text too long to fit clears the earlier ABC, and is not
    // cut to its first letters.
    StoreText("Initials", "ABCDEFGH");
    o.Load();
    EXPECT_STREQ("", o.szInitials);
}

TEST_F(Options, SavedValuesLoadBack)
{
    COptions o;
    o.nDifficulty = 0;
    o.nPlayers = 3;
    o.SetMusic(40);
    o.SetSfx(-1);
    o.bFullscreen = 1;
    o.nShowHints = 1;
    std::strcpy(o.szInitials, "JRM");
    EXPECT_EQ(0, o.Save());
    EXPECT_EQ(0, Stored("Difficulty"));
    // Saving the constructed 0 is what ends the first run: with no stored value, Load would set
    // bFirstTimeRun to 1.
    EXPECT_EQ(0, Stored("FirstTimeRun"));

    COptions back;
    back.Load();
    EXPECT_EQ(0, back.nDifficulty);
    EXPECT_EQ(3, back.nPlayers);
    EXPECT_EQ(40, back.nMusic);
    EXPECT_EQ(-1, back.nSfx);
    EXPECT_EQ(1, back.bFullscreen);
    EXPECT_EQ(0, back.bFirstTimeRun);
    EXPECT_EQ(1, back.nShowHints);
    EXPECT_STREQ("JRM", back.szInitials);
}

TEST(OptionsVolume, SettersClamp)
{
    // Both setters return the value they kept. The lower limit is -1, not 0, so -5 becomes -1
    // while 0 stays a separate value.
    COptions o;
    EXPECT_EQ(100, o.SetMusic(150));
    EXPECT_EQ(-1, o.SetMusic(-5));
    EXPECT_EQ(-1, o.nMusic);
    EXPECT_EQ(0, o.SetSfx(0));
    EXPECT_EQ(100, o.SetSfx(101));
}

TEST_F(Options, FullscreenAtStartIsLatchedByTheFirstLoad)
{
    Store("Fullscreen", 1);
    COptions o;
    o.Load();
    EXPECT_EQ(1, COptions::bFullscreenAtStart);
    o.bFullscreen = 0;
    o.Save();
    // The second Load does refresh bFullscreen to the saved 0, but the latch is already set, so
    // the static keeps the 1 from the first Load.
    o.Load();
    EXPECT_EQ(0, o.bFullscreen);
    EXPECT_EQ(1, COptions::bFullscreenAtStart);
}

TEST_F(Options, GetOptionsAsksTheApplication)
{
    COptions o;
    app->pOptions = &o;
    EXPECT_EQ(&o, GetOptions());
}

}  // namespace
