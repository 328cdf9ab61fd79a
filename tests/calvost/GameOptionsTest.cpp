/*
 * Checks how option values pass between the fixture's key store and the members of an options
 * object. Tests seed the store, call Load or Save, then compare members or stored values. Together
 * they separate three cases: a missing value, a value out of range, and no application to read
 * through.
 */
#include <gtest/gtest.h>

#include "calvost/app/AOptionsVellquorrant.h"
#include "support/OptionsFixture.h"

namespace {

using GameOptions = vqtest::OptionsHost;

TEST_F(GameOptions, EmptyStoreReadsZeroEvenForEffBonusMode)
{
    AOptionsVellquorrant o;
    // The constructor sets 1, so the 0 after Load shows that a missing entry overwrites the member
    // instead of leaving it alone.
    EXPECT_EQ(1, o.nEffBonusMode);
    EXPECT_EQ(0, o.Load());
    EXPECT_EQ(0, o.nDistractions);
    EXPECT_EQ(0, o.nPlayMode);
    EXPECT_EQ(0, o.nMouseMoveMode);
    EXPECT_EQ(0, o.nEffBonusMode);
    EXPECT_EQ(0, o.bFile1LoadEnabled);
}

struct GameCase {
    const char* name;
    int32_t stored;
    int32_t loaded;
    // A pointer to member lets one test body check whichever option the case names.
    int32_t COptions::*field;
};

class StoredGameValue : public vqtest::OptionsHost, public testing::WithParamInterface<GameCase> {};

TEST_P(StoredGameValue, LoadsAsStoredOrAsItsDefault)
{
    Store(GetParam().name, GetParam().stored);
    AOptionsVellquorrant o;
    o.Load();
    EXPECT_EQ(GetParam().loaded, o.*GetParam().field)
        << GetParam().name << " " << GetParam().stored;
}

// Distractions keeps 1 and 2, but 3 and -1 fall back to 0; PlayMode has no such limit at 7.
INSTANTIATE_TEST_SUITE_P(Cases, StoredGameValue,
                         testing::Values(GameCase{"Distractions", 1, 1, &COptions::nDistractions},
                                         GameCase{"Distractions", 2, 2, &COptions::nDistractions},
                                         GameCase{"Distractions", 3, 0, &COptions::nDistractions},
                                         GameCase{"Distractions", -1, 0, &COptions::nDistractions},
                                         GameCase{"PlayMode", 7, 7, &COptions::nPlayMode},
                                         GameCase{"MouseMoveMode", 1, 1, &COptions::nMouseMoveMode},
                                         GameCase{"EffBonusMode", 1, 1, &COptions::nEffBonusMode},
                                         GameCase{"File1LoadEnabled", 1, 1,
                                                  &COptions::bFile1LoadEnabled}));

TEST_F(GameOptions, SaveWritesFourValuesAndNeverTheFileOption)
{
    Store("File1LoadEnabled", 1);
    AOptionsVellquorrant o;
    o.Load();
    o.nDistractions = 2;
    o.nPlayMode = 1;
    o.nMouseMoveMode = 1;
    o.nEffBonusMode = 1;
    // Differs from the stored 1, so a Save that wrote this option would leave 0 in the store.
    o.bFile1LoadEnabled = 0;
    EXPECT_EQ(0, o.Save());
    EXPECT_EQ(2, Stored("Distractions"));
    EXPECT_EQ(1, Stored("PlayMode"));
    EXPECT_EQ(1, Stored("MouseMoveMode"));
    EXPECT_EQ(1, Stored("EffBonusMode"));
    EXPECT_EQ(1, Stored("File1LoadEnabled"));
    EXPECT_EQ(1, Stored("Players"));  // the common values are written too

    AOptionsVellquorrant back;
    back.Load();
    EXPECT_EQ(2, back.nDistractions);
    EXPECT_EQ(1, back.bFile1LoadEnabled);
}

TEST_F(GameOptions, WithoutAnApplicationNothingIsRead)
{
    Store("Distractions", 1);
    // Cleared after seeding: Distractions staying 0 despite the stored 1 proves nothing was read,
    // and nEffBonusMode keeps its constructor value.
    g_pApplication = nullptr;
    AOptionsVellquorrant o;
    o.Load();
    EXPECT_EQ(0, o.nDistractions);
    EXPECT_EQ(1, o.nEffBonusMode);
}

}  // namespace
