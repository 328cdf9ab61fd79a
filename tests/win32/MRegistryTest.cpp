// The registry holder over the settings store: defaults for every failed
// read, writes that fail cleanly without the application key.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host/host.h"
#include "host/store.h"
#include "support/TestEnv.h"
#include "win32/MRegistry.h"
#include "Win32Fixture.h"

using namespace host;

namespace {

// SetUp only picks a fresh store path. Each test calls Start itself, because some need to prepare
// the file or leave out the application's key before the host reads it.
class MRegistryTest : public testing::Test {
protected:
    void SetUp() override { path = vqtest::MakeTempDir("registry") + "/registry.txt"; }
    void TearDown() override
    {
        delete MRegistry::GetInstance(HKEY_LOCAL_MACHINE);
        // The application key is static and would otherwise carry a handle of this host into the
        // next test.
        MRegistry::SetApplicationKey(0);
        host::shutdown();
    }

    // Starts the host and lets an application open its key.
    void Start(bool installed = true)
    {
        host::Config c = vqtest::HeadlessConfig();
        c.store_path = path;
        // Without install keys the application finds no key to open, and GetApplicationKey stays
        // 0.
        if (!installed)
            c.install_keys.clear();
        ASSERT_TRUE(host::init(c));
        // The application object ends with this function, yet the key it opened stays usable
        // because MRegistry keeps it in static state.
        TestApp app;
        app.OpenRegistryKey();
    }
    void Restart(bool installed = true)
    {
        // The host comes up again on the same path, so values read afterwards can only have come
        // from the file.
        host::shutdown();
        Start(installed);
    }
    // Stores a raw value in "Config", bypassing the holder.
    static void Store(const char* name, uint32_t type, const void* data, uint32_t size)
    {
        // Needs Start first, since "Config" is created under the application key. Values of any
        // type and length can be stored this way, including ones the holder's own writers would
        // not produce.
        HKey config = 0;
        ASSERT_EQ(reg_create_key(MRegistry::GetApplicationKey(), "Config", &config), ERROR_SUCCESS);
        ASSERT_EQ(reg_set_value(config, name, type, data, size), ERROR_SUCCESS);
    }
    std::string FileText() const
    {
        // Binary mode keeps the line ends as they are in the file, so comparisons see the exact
        // bytes.
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::string path;
};

TEST_F(MRegistryTest, MissingValuesAndKeysGiveTheirDefaults)
{
    Start();
    // No "Config" yet: the failed open leaves no key for the query.
    int32_t value = 77;
    EXPECT_EQ(MRegistry::ReadLong(&value, "Difficulty", 1, "Config"), ERROR_INVALID_HANDLE);
    EXPECT_EQ(value, 1);
    // The old text must be overwritten, even when the default is empty.
    char text[256] = "stale";
    EXPECT_EQ(MRegistry::ReadString(text, "mmpath", "", "Config", sizeof text), ERROR_INVALID_HANDLE);
    EXPECT_STREQ(text, "");

    HKey config = 0;
    // With "Config" present but empty, the open succeeds and the query fails instead. The error
    // changes from an invalid handle to a value not found, and the caller gets the default either
    // way.
    ASSERT_EQ(MRegistry::CreateKey(MRegistry::GetApplicationKey(), &config, "Config"), ERROR_SUCCESS);
    value = 77;
    EXPECT_EQ(MRegistry::ReadLong(&value, "Difficulty", 1, "Config"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(value, 1);
    std::strcpy(text, "stale");
    EXPECT_EQ(MRegistry::ReadString(text, "mmpath", "C:\\", "Config", sizeof text), ERROR_FILE_NOT_FOUND);
    EXPECT_STREQ(text, "C:\\");
}

TEST_F(MRegistryTest, WrittenValuesSurviveARestart)
{
    Start();
    EXPECT_EQ(MRegistry::WriteLong("Music", -5, "Config"), ERROR_SUCCESS);
    EXPECT_EQ(MRegistry::WriteLong("RoundEasy", 12, "Config"), ERROR_SUCCESS);
    MRegistry::WriteString("mmpath", "D:\\Games\\", "Config");
    MRegistry::WriteString("Initials", "JQP", "Config");
    EXPECT_EQ(MRegistry::WriteLong("Gone", 1, "Config"), ERROR_SUCCESS);
    EXPECT_EQ(MRegistry::DeleteValue("Config", "Gone"), ERROR_SUCCESS);
    // The reads below check what reached the file, including the deletion of "Gone".
    Restart();
    int32_t value = 0;
    // Value and key names are matched without regard to case: "Music" was written and "music" is
    // read, and "CONFIG" finds "Config" further down.
    EXPECT_EQ(MRegistry::ReadLong(&value, "music", 100, "Config"), ERROR_SUCCESS);
    EXPECT_EQ(value, -5);
    EXPECT_EQ(MRegistry::ReadLong(&value, "RoundEasy", 0, "CONFIG"), ERROR_SUCCESS);
    EXPECT_EQ(value, 12);
    EXPECT_EQ(MRegistry::ReadLong(&value, "Gone", 3, "Config"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(value, 3);
    char text[256];
    EXPECT_EQ(MRegistry::ReadString(text, "mmpath", "", "Config", sizeof text), ERROR_SUCCESS);
    EXPECT_STREQ(text, "D:\\Games\\");
    // A field of eight bytes is enough for the three initials and their terminator.
    char initials[8];
    EXPECT_EQ(MRegistry::ReadString(initials, "Initials", "", "Config", sizeof initials), ERROR_SUCCESS);
    EXPECT_STREQ(initials, "JQP");
    EXPECT_EQ(MRegistry::DeleteValue("Config", "Gone"), ERROR_FILE_NOT_FOUND);
}

TEST_F(MRegistryTest, NumberReadsTakeShortValuesWithoutStaleBytes)
{
    Start();
    // The bit pattern of -5 in 32 bits, which must come back as a negative number.
    const uint32_t minusFive = 0xFFFFFFFB;
    Store("Music", REG_DWORD, &minusFive, 4);
    // The two bytes 'a' and 0 fill only half of the number. The rest must be zero for the result
    // to be 97, so the read has to start from a cleared value.
    Store("Short", REG_SZ, "a", 1);     // read back as "a" and its terminator
    // Five bytes do not fit in a four-byte number, so the read fails and the default of 42 is
    // delivered.
    Store("Long", REG_SZ, "abcd", 4);   // five bytes with the terminator
    struct Case {
        const char* name;
        long result;
        int32_t value;
    } cases[] = {
        {"Music", ERROR_SUCCESS, -5},
        {"Short", ERROR_SUCCESS, 'a'},
        {"Long", ERROR_MORE_DATA, 42},
        {"Missing", ERROR_FILE_NOT_FOUND, 42},
    };
    for (const Case& c : cases) {
        int32_t value = -1;  // every byte set, so a partial read would show
        EXPECT_EQ(MRegistry::ReadLong(&value, c.name, 42, "Config"), c.result) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
    }
}

TEST_F(MRegistryTest, StringReadsAlwaysTerminateAndFailWhenTooLong)
{
    Start();
    // In little-endian order the first number is the bytes "abc" and a zero, so it is already a
    // terminated string. The second is "abcd" with no terminator, which the read has to add.
    const uint32_t abc = 0x00636261, abcd = 0x64636261;
    // Sizes are given without the terminator, which the store adds: seven characters need exactly
    // eight bytes, and eight need nine.
    Store("Seven", REG_SZ, "ABCDEFG", 7);
    Store("Eight", REG_SZ, "ABCDEFGH", 8);
    Store("Abc", REG_DWORD, &abc, 4);
    Store("Abcd", REG_DWORD, &abcd, 4);
    struct Case {
        const char* name;
        uint32_t size;
        long result;
        const char* text;
    } cases[] = {
        {"Seven", 8, ERROR_SUCCESS, "ABCDEFG"},
        {"Eight", 8, ERROR_MORE_DATA, "dflt"},  // an 8-byte field cannot hold it
        {"Eight", 9, ERROR_SUCCESS, "ABCDEFGH"},
        {"Abc", 8, ERROR_SUCCESS, "abc"},
        {"Abcd", 4, ERROR_MORE_DATA, "dfl"},    // no room for a terminator; default cut
        {"Abcd", 5, ERROR_SUCCESS, "abcd"},
        {"Missing", 8, ERROR_FILE_NOT_FOUND, "dflt"},
    };
    for (const Case& c : cases) {
        // Larger than the biggest field of nine bytes, so the byte at c.size is always a guard
        // that can be checked.
        char buffer[16];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(MRegistry::ReadString(buffer, c.name, "dflt", "Config", c.size), c.result) << c.name;
        EXPECT_STREQ(buffer, c.text) << c.name << " in " << c.size;
        EXPECT_EQ(buffer[c.size], '#') << c.name << ": nothing written past the field";
    }
}

TEST_F(MRegistryTest, WithoutTheApplicationKeyWritesFailAndChangeNothing)
{
    Start(false);
    EXPECT_EQ(MRegistry::GetApplicationKey(), 0u);
    const std::string before = FileText();
    EXPECT_NE(MRegistry::WriteLong("Music", 50, "Config"), ERROR_SUCCESS);
    // The result is not looked at here; the comparison of the file below shows that nothing was
    // stored.
    MRegistry::WriteString("Initials", "AB", "Config");
    EXPECT_NE(MRegistry::DeleteValue("Config", "Music"), ERROR_SUCCESS);
    EXPECT_EQ(FileText(), before);
    int32_t value = 0;
    // Reads fail as well without the application key, but still hand out the default.
    EXPECT_NE(MRegistry::ReadLong(&value, "Music", 100, "Config"), ERROR_SUCCESS);
    EXPECT_EQ(value, 100);
    Restart(false);
    HKey key;
    // The failed writes did not create any parent keys on their way down.
    EXPECT_EQ(reg_open_key(HKEY_LOCAL_MACHINE, "Software", &key), ERROR_FILE_NOT_FOUND);
}

// A store file damaged down to garbage no longer locks the settings out:
// the application finds its key and what it writes lasts.
TEST_F(MRegistryTest, DamagedStoreStillKeepsSettings)
{
    {
        // Written before Start, because the store is loaded when the host starts. The bracketed
        // line ends in a blank and the number has only seven digits.
        std::ofstream out(path, std::ios::binary);
        out << "\x7f\x01 not a store\n[HKLM\\Software\\Orlisca] \nMusic=dword:0000003\n";
    }
    Start();
    EXPECT_NE(MRegistry::GetApplicationKey(), 0u);
    EXPECT_EQ(MRegistry::WriteLong("Music", 40, "Config"), ERROR_SUCCESS);
    Restart();
    int32_t value = 0;
    EXPECT_EQ(MRegistry::ReadLong(&value, "Music", 100, "Config"), ERROR_SUCCESS);
    // 40 comes from the new value, so the damaged line did not take its place after the restart.
    EXPECT_EQ(value, 40);
    EXPECT_NE(FileText().find("Music=dword:0000003\n"), std::string::npos) << "the damaged line is kept";
}

TEST_F(MRegistryTest, OneHolderKeepsItsFirstRoot)
{
    Start();
    MRegistry* first = MRegistry::GetInstance(HKEY_LOCAL_MACHINE);
    // The root counts only for the call that creates the holder. A later call with another root
    // returns the same object unchanged.
    EXPECT_EQ(MRegistry::GetInstance(0x1234), first);
    EXPECT_EQ(first->GetRoot(), HKEY_LOCAL_MACHINE);
    // The next GetInstance has to build a new holder, so the old pointer must not be used after
    // this.
    delete first;
    MRegistry* second = MRegistry::GetInstance(HKEY_LOCAL_MACHINE);
    EXPECT_NE(second, nullptr);
    // Values can still be written once the holder is gone, as the game
    // stores its progress after the application's shutdown.
    delete second;
    // WriteLong is static and works from the application key, which does not go away with the
    // holder.
    EXPECT_EQ(MRegistry::WriteLong("RoundExp", 4, "Config"), ERROR_SUCCESS);
}

}  // namespace
