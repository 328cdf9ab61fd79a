// The settings store: keys and values in a per-user text file that survives
// restarts, damage and interrupted writes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

#include "host/host.h"
#include "host/store.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;
using namespace host;

namespace {

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteAll(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

unsigned ModeOf(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 0777;
}

class StoreTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder = vqtest::MakeTempDir("store") + "/settings";
        path = folder + "/registry.txt";
        Start();
    }
    void TearDown() override { host::shutdown(); }

    void Start()
    {
        host::Config c = default_config();
        c.headless = true;
        c.store_path = path;
        ASSERT_TRUE(host::init(c));
    }
    void Restart()
    {
        host::shutdown();
        Start();
    }

    HKey Open(const char* sub)
    {
        HKey key = 0;
        EXPECT_EQ(reg_open_key(HKEY_LOCAL_MACHINE, sub, &key), ERROR_SUCCESS) << sub;
        return key;
    }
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
    static long SetText(HKey key, const char* name, const std::string& text)
    {
        return reg_set_value(key, name, REG_SZ, text.data(), static_cast<uint32_t>(text.size()));
    }
    static uint32_t GetDword(HKey key, const char* name)
    {
        uint32_t v = 0xDEADBEEF, size = sizeof v, type = 0;
        EXPECT_EQ(reg_query_value(key, name, &type, &v, &size), ERROR_SUCCESS) << name;
        EXPECT_EQ(type, REG_DWORD);
        return v;
    }
    static std::string GetText(HKey key, const char* name)
    {
        std::string buf(70000, '\x7f');
        uint32_t size = static_cast<uint32_t>(buf.size()), type = 0;
        EXPECT_EQ(reg_query_value(key, name, &type, buf.data(), &size), ERROR_SUCCESS) << name;
        EXPECT_EQ(type, REG_SZ);
        EXPECT_GE(size, 1u);
        EXPECT_EQ(buf[size - 1], '\0');
        return buf.substr(0, size - 1);
    }

    std::string folder, path;
};

TEST_F(StoreTest, NewStoreHoldsTheProductKeyPrivately)
{
    // Level by level, as the application opens it.
    HKey software = 0, company = 0, product = 0;
    EXPECT_EQ(reg_open_key(HKEY_LOCAL_MACHINE, "Software", &software), ERROR_SUCCESS);
    EXPECT_EQ(reg_open_key(software, "Orlisca", &company), ERROR_SUCCESS);
    EXPECT_EQ(reg_open_key(company, "Vellquorrant", &product), ERROR_SUCCESS);
    EXPECT_NE(product, 0u);
    ASSERT_TRUE(fs::exists(path));
    EXPECT_EQ(ModeOf(folder), 0700u);
    EXPECT_EQ(ModeOf(path), 0600u);
}

TEST_F(StoreTest, OpenNeverCreates)
{
    const HKey product = Open("Software\\Orlisca\\Vellquorrant");
    const std::string before = ReadAll(path);
    HKey key = 123;
    EXPECT_EQ(reg_open_key(product, "Config", &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, 0u);
    EXPECT_EQ(reg_open_key(HKEY_LOCAL_MACHINE, "Software\\Elsewhere", &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(ReadAll(path), before);
}

TEST_F(StoreTest, CreateGoesOneLevelBelowAnExistingKey)
{
    HKey product = Open("Software\\Orlisca\\Vellquorrant"), key = 0, again = 0;
    EXPECT_EQ(reg_create_key(product, "Missing\\Config", &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(reg_create_key(product, "Config", &key), ERROR_SUCCESS);
    EXPECT_EQ(reg_create_key(product, "CONFIG", &again), ERROR_SUCCESS);
    EXPECT_EQ(again, key);
    EXPECT_EQ(reg_open_key(product, "config", &again), ERROR_SUCCESS);
    EXPECT_EQ(again, key);
    EXPECT_EQ(reg_create_key(product, "a\\\\b", &key), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(reg_create_key(product, "bad\nname", &key), ERROR_INVALID_PARAMETER);
}

TEST_F(StoreTest, BadHandlesAndMissingValues)
{
    HKey key = 0;
    uint32_t v = 0, size = sizeof v;
    EXPECT_EQ(reg_query_value(0, "Music", nullptr, &v, &size), ERROR_INVALID_HANDLE);
    EXPECT_EQ(reg_open_key(0, "Software", &key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(reg_create_key(0x1234, "Config", &key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(SetDword(0, "Music", 1), ERROR_INVALID_HANDLE);
    EXPECT_EQ(reg_delete_value(0, "Music"), ERROR_INVALID_HANDLE);
    EXPECT_EQ(reg_query_value(ConfigKey(), "Music", nullptr, &v, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(reg_delete_value(ConfigKey(), "Music"), ERROR_FILE_NOT_FOUND);
}

TEST_F(StoreTest, ValuesSurviveARestart)
{
    HKey config = ConfigKey();
    ASSERT_EQ(SetDword(config, "Music", 0xFFFFFFFB), ERROR_SUCCESS);
    ASSERT_EQ(SetText(config, "mmpath", "C:\\Games\\"), ERROR_SUCCESS);
    ASSERT_EQ(SetDword(config, "Gone", 1), ERROR_SUCCESS);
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
    ASSERT_EQ(SetDword(ConfigKey(), "MUSIC", 9), ERROR_SUCCESS);
    Restart();
    EXPECT_EQ(GetDword(Open("SOFTWARE\\orlisca\\VellQuorrant\\config"), "music"), 9u);
    EXPECT_EQ(ReadAll(path).find("MUSIC"), std::string::npos) << "the first spelling is kept";
}

TEST_F(StoreTest, TextsAreStoredWithoutTerminatorAndReadTerminated)
{
    HKey config = ConfigKey();
    ASSERT_EQ(reg_set_value(config, "Initials", REG_SZ, "ABCDEFGH", 9), ERROR_SUCCESS);
    char buf[9];
    uint32_t size = 8, type = 0;
    EXPECT_EQ(reg_query_value(config, "Initials", &type, buf, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 9u);
    EXPECT_EQ(reg_query_value(config, "Initials", nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 9u);
    EXPECT_EQ(reg_query_value(config, "Initials", &type, buf, &size), ERROR_SUCCESS);
    EXPECT_STREQ(buf, "ABCDEFGH");
    EXPECT_NE(ReadAll(path).find("Initials=sz:ABCDEFGH\n"), std::string::npos);

    uint32_t v;
    size = 3;
    ASSERT_EQ(SetDword(config, "Music", 5), ERROR_SUCCESS);
    EXPECT_EQ(reg_query_value(config, "Music", &type, &v, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 4u);
}

TEST_F(StoreTest, EveryByteRoundTrips)
{
    std::string all;
    for (int c = 1; c < 256; ++c)
        all += static_cast<char>(c);
    const std::string embedded("a\0b", 3);
    ASSERT_EQ(SetText(ConfigKey(), "odd=name[\\", all), ERROR_SUCCESS);
    ASSERT_EQ(SetText(ConfigKey(), "[x", embedded), ERROR_SUCCESS);
    ASSERT_EQ(SetText(ConfigKey(), "", ""), ERROR_SUCCESS);
    Restart();
    EXPECT_EQ(GetText(ConfigKey(), "odd=name[\\"), all);
    EXPECT_EQ(GetText(ConfigKey(), "[x"), embedded);
    EXPECT_EQ(GetText(ConfigKey(), nullptr), "");
}

TEST_F(StoreTest, LimitsOfNamesAndValues)
{
    HKey config = ConfigKey();
    const std::string longest(255, 'n'), big(64 * 1024, '\n');
    EXPECT_EQ(SetDword(config, longest.c_str(), 1), ERROR_SUCCESS);
    EXPECT_EQ(SetDword(config, (longest + "n").c_str(), 1), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(SetText(config, "big", big), ERROR_SUCCESS);
    EXPECT_EQ(SetText(config, "bigger", big + "x"), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(reg_set_value(config, "short", REG_DWORD, "abc", 3), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(reg_set_value(config, "binary", 3, "abc", 3), ERROR_INVALID_PARAMETER);
    Restart();
    EXPECT_EQ(GetDword(ConfigKey(), longest.c_str()), 1u);
    EXPECT_EQ(GetText(ConfigKey(), "big"), big) << "the largest value survives its escaped line";
}

TEST_F(StoreTest, DamagedFileKeepsWhatCanBeRead)
{
    host::shutdown();
    std::string damaged =
        "Orphan=dword:00000001\n"                       // no key yet
        "[HKLM\\Software\\Orlisca\\Vellquorrant\\Config]\r\n"
        "Music=dword:00000032\r\n"                      // CR LF
        "SFX=dword:1234567890\n"                        // too many digits
        "Players=dword:zz\n"
        "Difficulty=dword:2\n"                          // short but readable
        "NoEquals\n"
        "Initials=sz:AB\\x4\n"                          // cut escape
        "Bad=\\q:1\n"
        "Kind=float:1.5\n"
        "mmpath=sz:D:\\x5Cgames\\x5C\n"
        "[HKLM\\Software\\Orlisca\\Vellquorrant\\Config\n"  // unclosed key
        "Lost=dword:00000001\n"                         // belongs to no key
        "[HKCU\\Other]\n"
        "Other=dword:00000001\n"
        "[" + std::string(5000, 'k') + "]\n"
        "Long=dword:00000001\n"
        + std::string(300000, 'x') + "\n"
        "[hklm\\software\\orlisca\\vellquorrant\\config]\n"
        "Binary=sz:\x01\x02\xff\n"                        // raw bytes
        + std::string("Nul=dword:0000\0\n", 16) +
        "[HKLM\\Deep\\Without\\Parents]\n"                  // parents implied
        "X=dword:00000003\n"
        "[HKLM\\Software\\Orlisca\\Vellquorrant\\Config]\n"
        "ShowHints=dword:00000001";                     // no final line feed
    fs::create_directories(folder);
    WriteAll(path, damaged);
    Start();

    HKey config = Open("Software\\Orlisca\\Vellquorrant\\Config");
    EXPECT_EQ(GetDword(config, "Music"), 0x32u);
    EXPECT_EQ(GetDword(config, "Difficulty"), 2u);
    EXPECT_EQ(GetText(config, "mmpath"), "D:\\games\\");
    EXPECT_EQ(GetText(config, "Binary"), "\x01\x02\xff");
    EXPECT_EQ(GetDword(config, "ShowHints"), 1u);
    EXPECT_EQ(GetDword(Open("Deep\\Without\\Parents"), "X"), 3u);
    Open("Deep\\Without");
    for (const char* lost : {"Orphan", "SFX", "Players", "NoEquals", "Initials", "Bad", "Kind", "Lost",
                             "Other", "Long", "Nul"}) {
        uint32_t v, size = sizeof v;
        EXPECT_EQ(reg_query_value(config, lost, nullptr, &v, &size), ERROR_FILE_NOT_FOUND) << lost;
    }
    HKey other;
    EXPECT_EQ(reg_open_key(HKEY_LOCAL_MACHINE, std::string(5000, 'k').c_str(), &other), ERROR_INVALID_PARAMETER);

    // The next write keeps every value that was read.
    ASSERT_EQ(SetDword(config, "Players", 2), ERROR_SUCCESS);
    Restart();
    config = Open("Software\\Orlisca\\Vellquorrant\\Config");
    EXPECT_EQ(GetDword(config, "Music"), 0x32u);
    EXPECT_EQ(GetDword(config, "Players"), 2u);
    EXPECT_EQ(GetText(config, "mmpath"), "D:\\games\\");
}

TEST_F(StoreTest, WritesAreAtomic)
{
    HKey config = ConfigKey();
    ASSERT_EQ(SetDword(config, "Music", 50), ERROR_SUCCESS);
    EXPECT_EQ(fs::directory_iterator(folder)->path().filename(), "registry.txt");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
        << "no temporary file is left";
    const std::string before = ReadAll(path);

    // The process stops between sync and rename: the store keeps its old
    // content in full, and the session keeps what the file says.
    test::interrupt_next_store_write();
    EXPECT_EQ(SetDword(config, "Music", 90), ERROR_WRITE_FAULT);
    EXPECT_EQ(ReadAll(path), before);
    EXPECT_EQ(GetDword(config, "Music"), 50u);
    HKey key;
    test::interrupt_next_store_write();
    EXPECT_EQ(reg_create_key(config, "Sub", &key), ERROR_WRITE_FAULT);
    EXPECT_EQ(reg_open_key(config, "Sub", &key), ERROR_FILE_NOT_FOUND);
    Restart();
    EXPECT_EQ(GetDword(ConfigKey(), "Music"), 50u);

    ASSERT_EQ(SetDword(ConfigKey(), "Music", 60), ERROR_SUCCESS);
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    EXPECT_EQ(ModeOf(path), 0600u);
}

TEST_F(StoreTest, UnreadableStoreIsNeverOverwritten)
{
    host::shutdown();
    fs::create_directories(path + "/inside");  // the store path is a folder
    Start();
    HKey key;
    EXPECT_EQ(reg_open_key(HKEY_LOCAL_MACHINE, "Software", &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(reg_create_key(HKEY_LOCAL_MACHINE, "Software", &key), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(fs::is_directory(path + "/inside"));
}

TEST(StoreLocation, FollowsXdgConfigHomeElseHome)
{
    const std::string saved = std::getenv("XDG_CONFIG_HOME");
    const std::string home = vqtest::MakeTempDir("home");
    const std::string savedHome = std::getenv("HOME");
    setenv("HOME", home.c_str(), 1);
    for (bool useXdg : {true, false}) {
        const std::string base = useXdg ? vqtest::MakeTempDir("xdg") : home + "/.config";
        if (useXdg)
            setenv("XDG_CONFIG_HOME", base.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        ASSERT_TRUE(host::init(default_config()));
        HKey key;
        EXPECT_EQ(reg_open_key(HKEY_LOCAL_MACHINE, "Software\\Orlisca\\Vellquorrant", &key), ERROR_SUCCESS);
        host::shutdown();
        EXPECT_TRUE(fs::exists(base + "/vellquorrant/registry.txt")) << base;
        EXPECT_EQ(ModeOf(base + "/vellquorrant"), 0700u);
    }
    setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    setenv("HOME", savedHome.c_str(), 1);
}

TEST(StoreLifetime, NothingBeforeInit)
{
    host::shutdown();
    HKey key = 5;
    EXPECT_EQ(reg_open_key(HKEY_LOCAL_MACHINE, "Software", &key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(reg_set_value(HKEY_LOCAL_MACHINE, "x", REG_SZ, "", 0), ERROR_INVALID_HANDLE);
}

}  // namespace
