// The settings store: keys and values in a per-user text file that survives
// restarts, damage and interrupted writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "host/host.h"
#include "host/host_test.h"
#include "host/store.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;
using namespace host;

namespace {

// Binary mode keeps CR LF and raw bytes as they are. A file that cannot be opened reads as an
// empty string.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream is flushed and closed on return, so a store started afterwards sees the whole text.
void WriteAll(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A store open that blocks ends the test program instead of hanging ctest.
struct NoHang {
    // SIGALRM is not handled here, so its default action ends the process after 20 seconds.
    NoHang() { alarm(20); }
    // Cancels the pending alarm, which would otherwise strike a later test.
    ~NoHang() { alarm(0); }
};

// Counts line feeds, so a message without a final one would count as zero lines.
size_t LinesIn(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

// Follows links and masks off the file type, leaving the permission bits to compare with octal
// values.
unsigned ModeOf(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 0777;
}

// Runs each test against a store of its own in a new temporary folder. Tests that prepare the disk
// themselves call shutdown, change folder or path, then call Start.
class StoreTest : public testing::Test {
protected:
    // The settings folder is only named here, not created. Several tests put a file, link or pipe
    // in its place after this Start, which works because starting the host leaves the disk alone
    // until the first store call.
    void SetUp() override
    {
        folder = vqtest::MakeTempDir("store") + "/settings";
        path = folder + "/registry.txt";
        Start();
    }
    void TearDown() override { host::shutdown(); }

    // Damaged or unusable stores must not make init fail, so the assertion holds for them too. It
    // leaves only this helper when it fails, not the calling test.
    void Start()
    {
        host::Config c = default_config();
        c.headless = true;
        c.store_path = path;
        ASSERT_TRUE(host::init(c));
    }
    // Drops what the session holds in memory, so values read afterwards must come from the file.
    // Handles obtained before are invalid and have to be opened again.
    void Restart()
    {
        host::shutdown();
        Start();
    }

    // Takes a path below HKEY_LOCAL_MACHINE. A failure is recorded but the test goes on, with a
    // key of 0 that later calls refuse.
    HKey Open(const char* sub)
    {
        HKey key = 0;
        EXPECT_EQ(reg_open_key(HKEY_LOCAL_MACHINE, sub, &key), ERROR_SUCCESS) << sub;
        return key;
    }
    // Creating a key that exists returns the handle it already has, so tests call this both to
    // make the key and to find it again after a restart.
    HKey ConfigKey()
    {
        HKey key = 0;
        EXPECT_EQ(reg_create_key(Open("Software\\Orlisca\\Vellquorrant"), "Config", &key), ERROR_SUCCESS);
        return key;
    }
    static long SetDword(HKey key, const char* name, uint32_t v)
    {
        return reg_set_value(key, name, REG_DWORD, &v, sizeof v);
    }
    // Passes the length without a terminator, so zero bytes inside the text reach the store as
    // well.
    static long SetText(HKey key, const char* name, const std::string& text)
    {
        return reg_set_value(key, name, REG_SZ, text.data(), static_cast<uint32_t>(text.size()));
    }
    static uint32_t GetDword(HKey key, const char* name)
    {
        // The odd start value keeps a query that writes nothing from passing as a stored 0.
        uint32_t v = 0xDEADBEEF, size = sizeof v, type = 0;
        EXPECT_EQ(reg_query_value(key, name, &type, &v, &size), ERROR_SUCCESS) << name;
        EXPECT_EQ(type, REG_DWORD);
        return v;
    }
    static std::string GetText(HKey key, const char* name)
    {
        // Larger than the longest text with its terminator, 65536 + 1 bytes. The filler is not
        // zero, so the terminator checked below must come from the store.
        std::string buf(70000, '\x7f');
        uint32_t size = static_cast<uint32_t>(buf.size()), type = 0;
        EXPECT_EQ(reg_query_value(key, name, &type, buf.data(), &size), ERROR_SUCCESS) << name;
        EXPECT_EQ(type, REG_SZ);
        EXPECT_GE(size, 1u);
        EXPECT_EQ(buf[size - 1], '\0');
        // The reported size counts the terminator, which is cut off here; zero bytes within the
        // text stay.
        return buf.substr(0, size - 1);
    }

    std::string folder, path;
};

TEST_F(StoreTest, NewStoreHoldsTheProductKeyPrivately)
{
    // Level by level, as the application opens it.
    HKey software = 0, company = 0, product = 0;
    // Each handle is the base for the next open, so paths are relative to any key and not just to
    // the root.
    EXPECT_EQ(reg_open_key(HKEY_LOCAL_MACHINE, "Software", &software), ERROR_SUCCESS);
    EXPECT_EQ(reg_open_key(software, "Orlisca", &company), ERROR_SUCCESS);
    EXPECT_EQ(reg_open_key(company, "Vellquorrant", &product), ERROR_SUCCESS);
    EXPECT_NE(product, 0u);
    // The test has only opened keys, so the file comes from the store itself, written with the
    // product key in it.
    ASSERT_TRUE(fs::exists(path));
    EXPECT_EQ(ModeOf(folder), 0700u);
    EXPECT_EQ(ModeOf(path), 0600u);
}

TEST_F(StoreTest, OpenNeverCreates)
{
    const HKey product = Open("Software\\Orlisca\\Vellquorrant");
    const std::string before = ReadAll(path);
    // A nonzero start value shows that a failed open clears the handle.
    HKey key = 123;
    EXPECT_EQ(reg_open_key(product, "Config", &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, 0u);
    EXPECT_EQ(reg_open_key(HKEY_LOCAL_MACHINE, "Software\\Elsewhere", &key), ERROR_FILE_NOT_FOUND);
    // Comparing the bytes proves that the failed opens left the file alone, not merely that they
    // returned an error.
    EXPECT_EQ(ReadAll(path), before);
}

TEST_F(StoreTest, CreateGoesOneLevelBelowAnExistingKey)
{
    HKey product = Open("Software\\Orlisca\\Vellquorrant"), key = 0, again = 0;
    // Only the last part of a path is created; here the parent is absent, so nothing is made.
    EXPECT_EQ(reg_create_key(product, "Missing\\Config", &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(reg_create_key(product, "Config", &key), ERROR_SUCCESS);
    EXPECT_EQ(reg_create_key(product, "CONFIG", &again), ERROR_SUCCESS);
    // Names differing in case are one key, and one key has one handle however often it is opened.
    EXPECT_EQ(again, key);
    EXPECT_EQ(reg_open_key(product, "config", &again), ERROR_SUCCESS);
    EXPECT_EQ(again, key);
    // The path holds two backslashes in a row, which makes an empty key name between them.
    EXPECT_EQ(reg_create_key(product, "a\\\\b", &key), ERROR_INVALID_PARAMETER);
    // The file is read by lines, so a line feed in a key name would break its key line in two.
    EXPECT_EQ(reg_create_key(product, "bad\nname", &key), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(reg_create_key(product, "Config ", &key), ERROR_INVALID_PARAMETER)
        << "a key line's blanks do not count, so a name cannot end in one";
    EXPECT_EQ(reg_create_key(product, " Config", &key), ERROR_INVALID_PARAMETER);
}

TEST_F(StoreTest, BadHandlesAndMissingValues)
{
    HKey key = 0;
    uint32_t v = 0, size = sizeof v;
    EXPECT_EQ(reg_query_value(0, "Music", nullptr, &v, &size), ERROR_INVALID_HANDLE);
    EXPECT_EQ(reg_open_key(0, "Software", &key), ERROR_INVALID_HANDLE);
    // A number that no call handed out is refused just like 0.
    EXPECT_EQ(reg_create_key(0x1234, "Config", &key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(SetDword(0, "Music", 1), ERROR_INVALID_HANDLE);
    EXPECT_EQ(reg_delete_value(0, "Music"), ERROR_INVALID_HANDLE);
    // With a valid handle the missing name gets its own error, so callers can tell a default
    // setting from a bad key.
    EXPECT_EQ(reg_query_value(ConfigKey(), "Music", nullptr, &v, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(reg_delete_value(ConfigKey(), "Music"), ERROR_FILE_NOT_FOUND);
}

TEST_F(StoreTest, ValuesSurviveARestart)
{
    HKey config = ConfigKey();
    // This is -5 as a signed 32-bit number, so the top bits must survive the trip through the
    // file.
    ASSERT_EQ(SetDword(config, "Music", 0xFFFFFFFB), ERROR_SUCCESS);
    ASSERT_EQ(SetText(config, "mmpath", "C:\\Games\\"), ERROR_SUCCESS);
    ASSERT_EQ(SetDword(config, "Gone", 1), ERROR_SUCCESS);
    // The deletion has to reach the file too, or the value would be back after the restart.
    ASSERT_EQ(reg_delete_value(config, "Gone"), ERROR_SUCCESS);
    Restart();
    uint32_t v, size = sizeof v;
    EXPECT_EQ(reg_query_value(config, "Music", nullptr, &v, &size), ERROR_INVALID_HANDLE)
        << "a handle of the previous run names nothing";
    config = ConfigKey();
    EXPECT_EQ(GetDword(config, "Music"), 0xFFFFFFFBu);
    EXPECT_EQ(GetText(config, "mmpath"), "C:\\Games\\");
    EXPECT_EQ(reg_query_value(config, "Gone", nullptr, &v, &size), ERROR_FILE_NOT_FOUND);
}

TEST_F(StoreTest, NamesAndPathsIgnoreCase)
{
    ASSERT_EQ(SetDword(ConfigKey(), "Music", 7), ERROR_SUCCESS);
    // Changes the value stored as "Music" instead of adding a second one; the restart shows that
    // the file holds 9 as well.
    ASSERT_EQ(SetDword(ConfigKey(), "MUSIC", 9), ERROR_SUCCESS);
    Restart();
    EXPECT_EQ(GetDword(Open("SOFTWARE\\orlisca\\VellQuorrant\\config"), "music"), 9u);
    EXPECT_EQ(ReadAll(path).find("MUSIC"), std::string::npos) << "the first spelling is kept";
}

TEST_F(StoreTest, TextsAreStoredWithoutTerminatorAndReadTerminated)
{
    HKey config = ConfigKey();
    // The size of 9 counts the literal's terminator, which the store strips before writing the
    // eight letters.
    ASSERT_EQ(reg_set_value(config, "Initials", REG_SZ, "ABCDEFGH", 9), ERROR_SUCCESS);
    char buf[9];
    // One byte short: eight letters need nine bytes with the terminator. The failed query reports
    // that need in size.
    uint32_t size = 8, type = 0;
    EXPECT_EQ(reg_query_value(config, "Initials", &type, buf, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 9u);
    // Without a buffer the query only reports the size, which the next call then uses as its
    // capacity.
    EXPECT_EQ(reg_query_value(config, "Initials", nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 9u);
    EXPECT_EQ(reg_query_value(config, "Initials", &type, buf, &size), ERROR_SUCCESS);
    EXPECT_STREQ(buf, "ABCDEFGH");
    EXPECT_NE(ReadAll(path).find("Initials=\"ABCDEFGH\"\n"), std::string::npos);

    uint32_t v;
    // A number needs four bytes, and a smaller buffer gets the same answer as for a text.
    size = 3;
    ASSERT_EQ(SetDword(config, "Music", 5), ERROR_SUCCESS);
    EXPECT_EQ(reg_query_value(config, "Music", &type, &v, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 4u);
}

TEST_F(StoreTest, EveryByteRoundTrips)
{
    std::string all;
    // Zero is left out here and covered by the embedded text below.
    for (int c = 1; c < 256; ++c)
        all += static_cast<char>(c);
    // The explicit length is needed, as construction from a plain literal would stop at the zero
    // byte.
    const std::string embedded("a\0b", 3);
    // The name contains the equals sign, bracket and backslash that have a meaning in the file, so
    // they must be escaped there.
    ASSERT_EQ(SetText(ConfigKey(), "odd=name[\\", all), ERROR_SUCCESS);
    ASSERT_EQ(SetText(ConfigKey(), "[x", embedded), ERROR_SUCCESS);
    ASSERT_EQ(SetText(ConfigKey(), "", ""), ERROR_SUCCESS);
    // Blanks around a hand-written name are ignored, so those belonging to a name or text must be
    // written in a form that keeps them.
    ASSERT_EQ(SetText(ConfigKey(), " padded ", "  \"quoted\"  "), ERROR_SUCCESS);
    Restart();
    EXPECT_EQ(GetText(ConfigKey(), "odd=name[\\"), all);
    EXPECT_EQ(GetText(ConfigKey(), "[x"), embedded);
    // A null name and an empty one mean the same unnamed value.
    EXPECT_EQ(GetText(ConfigKey(), nullptr), "");
    EXPECT_EQ(GetText(ConfigKey(), " padded "), "  \"quoted\"  ");
}

TEST_F(StoreTest, LimitsOfNamesAndValues)
{
    HKey config = ConfigKey();
    // A line feed cannot stand raw in a line of the file, so this value's line grows to a multiple
    // of its 65536 bytes.
    const std::string longest(255, 'n'), big(64 * 1024, '\n');
    EXPECT_EQ(SetDword(config, longest.c_str(), 1), ERROR_SUCCESS);
    // One character over the limit of 255 is refused, not cut.
    EXPECT_EQ(SetDword(config, (longest + "n").c_str(), 1), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(SetText(config, "big", big), ERROR_SUCCESS);
    EXPECT_EQ(SetText(config, "bigger", big + "x"), ERROR_INVALID_PARAMETER);
    // A number of three bytes is refused, and so is the type 3 in the next call.
    EXPECT_EQ(reg_set_value(config, "short", REG_DWORD, "abc", 3), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(reg_set_value(config, "binary", 3, "abc", 3), ERROR_INVALID_PARAMETER);
    Restart();
    EXPECT_EQ(GetDword(ConfigKey(), longest.c_str()), 1u);
    EXPECT_EQ(GetText(ConfigKey(), "big"), big) << "the largest value survives its escaped line";
}

TEST_F(StoreTest, DamagedFileKeepsWhatCanBeRead)
{
    // The first session has to end before the file is replaced, since a running store keeps its
    // values in memory.
    host::shutdown();
    const std::string config = "[HKLM\\Software\\Orlisca\\Vellquorrant\\Config]";
    // Longer than the line of the largest legal value, so the reader may give it up without losing
    // a real setting.
    const std::string overlong = "Huge=sz:" + std::string(300000, 'x');
    // The length of 15 includes the zero byte at the end, which spoils the number.
    const std::string nul("Nul=dword:0000\0", 15);
    // Lines the store does not understand; each is kept where it stands.
    const std::string kept[] = {
        "; a hand-written note",
        "Orphan=dword:00000001",              // no key yet
        "SFX=dword:1234567890",               // too many digits
        "Players=dword:zz",
        "Difficulty=dword:0000003",           // cut short
        "NoEquals",
        "Initials=\"AB\\x4\"",                // cut escape
        "Bad=\\q:1",
        "Kind=float:1.5",
        "Path=\"D:\\x5Cgam",                  // a text cut before its closing quote
        "Name=\"two\"quotes\"",
        config.substr(0, config.size() - 1),  // unclosed key
        "Lost=dword:00000001",                // belongs to no key
        "[HKCU\\Other]",
        "Other=dword:00000001",
        "[" + std::string(5000, 'k') + "]",
        "Long=dword:00000001",
        overlong,
        nul,
    };
    // The Config key line occurs three times, once in lower case with blanks inside the brackets.
    // Values below each of them belong to the same key.
    const std::string damaged =
        kept[0] + "\n" + kept[1] + "\n" +
        config + " \r\n"                                // blank after the key line, CR LF
        "Music=dword:00000032\r\n"
        "  Volume = dword:00000010 \n"                  // blanks around name and number
        + kept[2] + "\n" + kept[3] + "\n" + kept[4] + "\n" + kept[5] + "\n" + kept[6] + "\n" + kept[7] +
        "\n" + kept[8] + "\n" + kept[9] + "\n" + kept[10] + "\n" +
        "Old=sz:D:\\x5Cgames\\x5C\n"                    // the older text form
        + kept[11] + "\n" + kept[12] + "\n" + kept[13] + "\n" + kept[14] + "\n" + kept[15] + "\n" + kept[16] +
        "\n" + "[ hklm\\software\\orlisca\\vellquorrant\\config ]\n"
        "Binary=sz:\x01\x02\xff\n"                      // raw bytes
        + kept[17] + "\n" + kept[18] + "\n" +
        "[HKLM\\Deep\\Without\\Parents]\n"              // parents implied
        "X=dword:00000003\n"
        + config + "\n"
        "ShowHints=dword:00000001";                     // no final line feed
    fs::create_directories(folder);
    WriteAll(path, damaged);

    // Run before and after the rewrite, and returns the key so that the caller can write to it.
    // "Players" is not among the lost names because the caller sets it between the two runs.
    auto expectWhatWasRead = [&] {
        HKey key = Open("Software\\Orlisca\\Vellquorrant\\Config");
        EXPECT_EQ(GetDword(key, "Music"), 0x32u);
        EXPECT_EQ(GetDword(key, "Volume"), 0x10u);
        EXPECT_EQ(GetText(key, "Old"), "D:\\games\\");
        EXPECT_EQ(GetText(key, "Binary"), "\x01\x02\xff");
        EXPECT_EQ(GetDword(key, "ShowHints"), 1u);
        EXPECT_EQ(GetDword(Open("Deep\\Without\\Parents"), "X"), 3u);
        // No value or line names this key; opening it checks that a deep key line brings its
        // parents along.
        Open("Deep\\Without");
        for (const char* lost : {"Orphan", "SFX", "Difficulty", "NoEquals", "Initials", "Bad", "Kind", "Path",
                                 "Name", "Lost", "Other", "Long", "Huge", "Nul"}) {
            uint32_t v, size = sizeof v;
            EXPECT_EQ(reg_query_value(key, lost, nullptr, &v, &size), ERROR_FILE_NOT_FOUND) << lost;
        }
        return key;
    };
    Start();
    HKey other;
    // The same overlong name as in the bracketed line above is refused by the calls too.
    EXPECT_EQ(reg_open_key(HKEY_LOCAL_MACHINE, std::string(5000, 'k').c_str(), &other), ERROR_INVALID_PARAMETER);
    ASSERT_EQ(SetDword(expectWhatWasRead(), "Players", 2), ERROR_SUCCESS);

    // The write keeps every line it did not understand, each below the same
    // key line, so a rewritten file reads as the damaged one did.
    const std::string written = ReadAll(path);
    // The added line feed lets the first line of the file match as well, and the ones around each
    // line demand a whole line, not a part.
    for (const std::string& line : kept)
        EXPECT_NE(("\n" + written).find("\n" + line + "\n"), std::string::npos) << line.substr(0, 60);
    // A foreign key and its value must stay together, or the value would be read into another key
    // at the next start.
    EXPECT_NE(written.find("[HKCU\\Other]\nOther=dword:00000001\n"), std::string::npos);
    // The older form is read but not written: the text comes back in quotes, with the same
    // escapes.
    EXPECT_NE(written.find("Old=\"D:\\x5Cgames\\x5C\"\n"), std::string::npos);
    Restart();
    EXPECT_EQ(GetDword(expectWhatWasRead(), "Players"), 2u);
    // Sets the value it already has, so any difference would come from the rewriting itself.
    ASSERT_EQ(SetDword(ConfigKey(), "Players", 2), ERROR_SUCCESS);
    EXPECT_EQ(ReadAll(path), written) << "a rewrite changes nothing more";
}

// An existing store without the product key (empty, garbage, values only,
// other keys only) gets it at once, so the game can save its settings.
TEST_F(StoreTest, ExistingStoreWithoutTheProductKeyGetsIt)
{
    const std::string stores[] = {"", "\x01garbage\xff\n", "Music=dword:00000032\n",
                                  "[HKLM\\Software]\nX=dword:00000001\n"};
    for (const std::string& text : stores) {
        host::shutdown();
        // Removes the store of the previous round, so each text is met by a new session.
        fs::remove_all(folder);
        fs::create_directories(folder);
        WriteAll(path, text);
        Start();
        // Capturing starts before the first store call of the session, so a complaint about the
        // odd content would be seen.
        testing::internal::CaptureStderr();
        ASSERT_EQ(SetDword(ConfigKey(), "Music", 7), ERROR_SUCCESS) << text;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        Restart();
        EXPECT_EQ(GetDword(ConfigKey(), "Music"), 7u) << text;
        EXPECT_NE(ReadAll(path).find(text), std::string::npos) << "what was there is kept";
    }
}

// A config folder that is a file: one message, and the game runs on its
// defaults with the product key in memory only.
TEST_F(StoreTest, UnwritableFolderGivesOneMessage)
{
    host::shutdown();
    // Possible because no store call has been made yet, so no folder of that name exists.
    WriteAll(folder, "not a folder");
    Start();
    testing::internal::CaptureStderr();
    const HKey product = Open("Software\\Orlisca\\Vellquorrant");
    HKey key;
    // Two changes are tried and both are refused, yet only one line may appear on stderr.
    EXPECT_EQ(reg_create_key(product, "Config", &key), ERROR_WRITE_FAULT);
    EXPECT_EQ(SetDword(product, "Music", 5), ERROR_WRITE_FAULT);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(LinesIn(said), 1u) << said;
    EXPECT_NE(said.find(path), std::string::npos) << said;
    EXPECT_EQ(ReadAll(folder), "not a folder");
}

// A store path that is no regular file is neither waited on nor replaced:
// one message, the defaults, every change refused.
TEST_F(StoreTest, OddStorePathsAreRefused)
{
    // A pipe blocks whoever opens it for reading, a folder with content cannot be replaced by a
    // rename, and the last is a link to nothing.
    const std::function<void()> odd[] = {
        [&] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
        [&] { fs::create_directories(path + "/inside"); },
        [&] { fs::create_symlink(folder + "/nowhere", path); },
    };
    for (const auto& make : odd) {
        host::shutdown();
        fs::remove_all(folder);
        fs::create_directories(folder);
        make();
        // Looks at the entry itself; following the dangling link would report a missing file.
        const fs::file_type type = fs::symlink_status(path).type();
        Start();
        testing::internal::CaptureStderr();
        {
            NoHang guard;
            HKey key;
            EXPECT_EQ(reg_create_key(Open("Software\\Orlisca\\Vellquorrant"), "Config", &key), ERROR_ACCESS_DENIED);
        }
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(LinesIn(said), 1u) << said;
        EXPECT_NE(said.find(path), std::string::npos) << said;
        // The entry must still be of its kind, so the store has not put a regular file in its
        // place.
        EXPECT_EQ(fs::symlink_status(path).type(), type) << said;
    }
}

TEST_F(StoreTest, LinkedStoreIsWrittenAtItsTarget)
{
    host::shutdown();
    // The target lies in another folder, so a temporary file renamed onto the link's own path
    // would replace the link and leave the target old.
    const std::string target = vqtest::MakeTempDir("target") + "/real.txt";
    WriteAll(target, "[HKLM\\Software\\Orlisca\\Vellquorrant\\Config]\nMusic=dword:00000032\n");
    fs::create_directories(folder);
    fs::create_symlink(target, path);
    Start();
    EXPECT_EQ(GetDword(ConfigKey(), "Music"), 0x32u);
    ASSERT_EQ(SetDword(ConfigKey(), "Music", 9), ERROR_SUCCESS);
    EXPECT_EQ(fs::read_symlink(path), target);
    EXPECT_NE(ReadAll(target).find("Music=dword:00000009\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(target + ".tmp"));
}

// A write killed before its rename leaves its temporary file; the next start
// removes it, whatever it is, and the store reads as before.
TEST_F(StoreTest, LeftoverTemporaryFileGoesAtTheNextStart)
{
    ASSERT_EQ(SetDword(ConfigKey(), "Music", 50), ERROR_SUCCESS);
    const std::string temp = path + ".tmp";
    // The first leftover is a plain file from an interrupted write of 90, the second a pipe that
    // would block a store trying to open it.
    const std::function<void()> leftovers[] = {
        [&] {
            test::interrupt_next_store_write();
            EXPECT_EQ(SetDword(ConfigKey(), "Music", 90), ERROR_WRITE_FAULT);
        },
        [&] { ASSERT_EQ(mkfifo(temp.c_str(), 0600), 0); },
    };
    for (const auto& leave : leftovers) {
        leave();
        ASSERT_TRUE(fs::exists(fs::symlink_status(temp)));
        Restart();
        // Set before the first store call, which is where the store deals with the file and the
        // leftover.
        NoHang guard;
        EXPECT_EQ(GetDword(ConfigKey(), "Music"), 50u);
        EXPECT_FALSE(fs::exists(fs::symlink_status(temp)));
        // A further write needs the temporary name again, so this shows it is free, and it leaves
        // 50 for the next round.
        EXPECT_EQ(SetDword(ConfigKey(), "Music", 50), ERROR_SUCCESS);
    }
}

TEST_F(StoreTest, WritesAreAtomic)
{
    HKey config = ConfigKey();
    ASSERT_EQ(SetDword(config, "Music", 50), ERROR_SUCCESS);
    // The name of the first entry and the count of one together show that only the store file is
    // there.
    EXPECT_EQ(fs::directory_iterator(folder)->path().filename(), "registry.txt");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
        << "no temporary file is left";
    const std::string before = ReadAll(path);

    // The process stops between sync and rename: the store keeps its old
    // content in full, and the session keeps what the file says.
    test::interrupt_next_store_write();
    EXPECT_EQ(SetDword(config, "Music", 90), ERROR_WRITE_FAULT);
    EXPECT_EQ(ReadAll(path), before);
    // The refused 90 must not linger in memory, or the session and the file would disagree.
    EXPECT_EQ(GetDword(config, "Music"), 50u);
    HKey key;
    test::interrupt_next_store_write();
    EXPECT_EQ(reg_create_key(config, "Sub", &key), ERROR_WRITE_FAULT);
    // The same holds for keys: a creation that could not be written is taken back.
    EXPECT_EQ(reg_open_key(config, "Sub", &key), ERROR_FILE_NOT_FOUND);
    Restart();
    EXPECT_EQ(GetDword(ConfigKey(), "Music"), 50u);

    ASSERT_EQ(SetDword(ConfigKey(), "Music", 60), ERROR_SUCCESS);
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    // The rename puts a new file in place of the old one, so the private mode has to be set on
    // every write.
    EXPECT_EQ(ModeOf(path), 0600u);
}

TEST(StoreLocation, FollowsXdgConfigHomeElseHome)
{
    // Copied into strings because setenv may invalidate what getenv returned. The environment is
    // shared by the whole process, so both values are put back at the end.
    const std::string saved = std::getenv("XDG_CONFIG_HOME");
    const std::string home = vqtest::MakeTempDir("home");
    const std::string savedHome = std::getenv("HOME");
    // Set for both rounds, so neither can touch the real home folder.
    setenv("HOME", home.c_str(), 1);
    for (bool useXdg : {true, false}) {
        const std::string base = useXdg ? vqtest::MakeTempDir("xdg") : home + "/.config";
        if (useXdg)
            setenv("XDG_CONFIG_HOME", base.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        // No store path is given here, so the location comes from the environment set above.
        ASSERT_TRUE(host::init(default_config()));
        HKey key;
        EXPECT_EQ(reg_open_key(HKEY_LOCAL_MACHINE, "Software\\Orlisca\\Vellquorrant", &key), ERROR_SUCCESS);
        host::shutdown();
        // Both folders below the base are made by the store; in the second round not even .config
        // existed.
        EXPECT_TRUE(fs::exists(base + "/vellquorrant/registry.txt")) << base;
        EXPECT_EQ(ModeOf(base + "/vellquorrant"), 0700u);
    }
    setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    setenv("HOME", savedHome.c_str(), 1);
}

TEST(StoreLifetime, NothingBeforeInit)
{
    // Ends whatever session an earlier test left, and is harmless when none is running.
    host::shutdown();
    HKey key = 5;
    // Even the root key counts as an invalid handle while no store is running.
    EXPECT_EQ(reg_open_key(HKEY_LOCAL_MACHINE, "Software", &key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(reg_set_value(HKEY_LOCAL_MACHINE, "x", REG_SZ, "", 0), ERROR_INVALID_HANDLE);
}

}  // namespace
