// The container search (working directory, "mmpath", the user's choice),
// the best-score values and the extension test.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "common/CAssetFile.h"
#include "common/CFileMM.h"
#include "host/host.h"
#include "host/host_test.h"
#include "support/ContainerBuilder.h"
#include "support/TestEnv.h"
#include "common/COptions.h"
#include "win32/MApplication.h"
#include "win32/MRegistry.h"

namespace {

namespace fs = std::filesystem;
using vqtest::Chunk;
using vqtest::ContainerBuilder;

constexpr const char* kName = "vellquorrassets.mm";
constexpr uint32_t kStopBox = host::MB_TASKMODAL | host::MB_ICONSTOP | host::MB_OK;
constexpr uint32_t kWarningBox = host::MB_TASKMODAL | host::MB_ICONWARNING | host::MB_OK;
constexpr const char* kAskText =
    "An asset file cannot be located.  Please point to the directory where it is located.";
constexpr const char* kGiveUpText = "Game cannot be loaded.  An asset file is missing.";

std::string GoodContainer()
{
    return ContainerBuilder().Entry().Add(Chunk(CODE_FILE, "data")).Bytes();
}

// The form code is the third word of the container.
std::string WrongFormContainer()
{
    std::string bytes = GoodContainer();
    vqtest::PutLe32(bytes, 8, 0x58585858);
    return bytes;
}

class AssetFile : public testing::Test {
protected:
    void SetUp() override
    {
        work = vqtest::MakeTempDir("work");
        oldCwd = fs::current_path();
        fs::current_path(work);
    }
    void TearDown() override
    {
        fs::current_path(oldCwd);
        delete MRegistry::GetInstance(host::HKEY_LOCAL_MACHINE);
        MRegistry::SetApplicationKey(0);
        host::shutdown();
    }

    // A headless host whose store has the product key unless told otherwise,
    // opened as the application opens it.
    void Start(bool installed = true)
    {
        host::Config config = host::default_config();
        config.headless = true;
        config.store_path = vqtest::MakeTempDir("store") + "/registry.txt";
        config.lock_dir = vqtest::MakeTempDir("lock");
        if (!installed)
            config.install_keys.clear();
        ASSERT_TRUE(host::init(config));
        host::HKey software = 0, company = 0, product = 0;
        MRegistry::GetInstance(host::HKEY_LOCAL_MACHINE);
        MRegistry::OpenKey(host::HKEY_LOCAL_MACHINE, &software, "Software");
        MRegistry::OpenKey(software, &company, "Orlisca");
        MRegistry::OpenKey(company, &product, "Vellquorrant");
        MRegistry::SetApplicationKey(product);
    }

    static std::string Put(const std::string& dir, const std::string& bytes)
    {
        const std::string path = dir + "/" + kName;
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return path;
    }
    static std::string StoredPath()
    {
        char dir[256];
        MRegistry::ReadString(dir, "mmpath", "<none>", "Config", sizeof dir);
        return dir;
    }
    static int Open(CFileMM& container) { return OpenAssetFile(&container, kName, 0, "."); }

    std::string work;
    fs::path oldCwd;
};

TEST_F(AssetFile, FoundSilentlyInTheWorkingDirectory)
{
    Start();
    Put(work, GoodContainer());
    CFileMM container;
    EXPECT_EQ(0, Open(container));
    EXPECT_TRUE(container.IsOpen());
    EXPECT_TRUE(host::test::shown_boxes().empty());
    EXPECT_TRUE(host::test::file_dialogs_shown().empty());
    EXPECT_EQ("<none>", StoredPath()) << "mmpath untouched";
}

TEST_F(AssetFile, FoundSilentlyInTheRememberedDirectory)
{
    Start();
    const std::string other = vqtest::MakeTempDir("remembered");
    Put(other, GoodContainer());
    MRegistry::WriteString("mmpath", (other + "/").c_str(), "Config");
    CFileMM container;
    EXPECT_EQ(0, Open(container));
    EXPECT_TRUE(container.IsOpen());
    EXPECT_TRUE(host::test::shown_boxes().empty());
    EXPECT_TRUE(host::test::file_dialogs_shown().empty());
}

TEST_F(AssetFile, AsksAfterTheSecondFailureUntilTheRightDirectory)
{
    Start();
    MRegistry::WriteString("mmpath", "/nowhere/stale/", "Config");
    const std::string wrong = vqtest::MakeTempDir("wrong");
    const std::string right = vqtest::MakeTempDir("right");
    Put(wrong, WrongFormContainer());  // a damaged container counts as missing
    Put(right, GoodContainer());
    const std::string anyFile = right + "/readme.txt";
    std::fclose(std::fopen(anyFile.c_str(), "w"));
    host::test::push_file_dialog_answer(wrong + "/" + kName);
    host::test::push_file_dialog_answer(anyFile);

    CFileMM container;
    EXPECT_EQ(0, Open(container));
    EXPECT_TRUE(container.IsOpen());
    EXPECT_EQ(right + "/", StoredPath());

    const auto& boxes = host::test::shown_boxes();
    ASSERT_EQ(2u, boxes.size());
    for (const auto& box : boxes) {
        EXPECT_EQ(kAskText, box.text);
        EXPECT_EQ("Message", box.caption);
        EXPECT_EQ(kStopBox, box.style);
    }
    const auto& dialogs = host::test::file_dialogs_shown();
    ASSERT_EQ(2u, dialogs.size());
    EXPECT_EQ(kName, dialogs[0].initial_name);
    ASSERT_EQ(1u, dialogs[0].filters.size());
    EXPECT_EQ("Asset files", dialogs[0].filters[0].first);
    EXPECT_EQ("*.mm", dialogs[0].filters[0].second);
}

TEST_F(AssetFile, CancelShowsTheWarningAndGivesUp)
{
    Start();
    host::test::push_file_dialog_answer(std::nullopt);
    CFileMM container;
    EXPECT_EQ(6, Open(container));
    EXPECT_FALSE(container.IsOpen());
    const auto& boxes = host::test::shown_boxes();
    ASSERT_EQ(2u, boxes.size());
    EXPECT_EQ(kAskText, boxes[0].text);
    EXPECT_EQ(kGiveUpText, boxes[1].text);
    EXPECT_EQ(kWarningBox, boxes[1].style);
    EXPECT_EQ("<none>", StoredPath());
}

TEST_F(AssetFile, ChoiceIsUsedEvenWhenTheStoreCannotKeepIt)
{
    Start(/*installed=*/false);
    const std::string right = vqtest::MakeTempDir("right");
    host::test::push_file_dialog_answer(Put(right, GoodContainer()));
    CFileMM container;
    EXPECT_EQ(0, Open(container));
    EXPECT_EQ(1u, host::test::file_dialogs_shown().size()) << "asked once";
    EXPECT_EQ("<none>", StoredPath()) << "nothing could be stored";
}

TEST_F(AssetFile, FindLooksInBothPlacesAndShowsNothing)
{
    Start();
    CFileMM container;
    EXPECT_EQ(0, FindAssetFile(&container, kName, "."));
    const std::string other = vqtest::MakeTempDir("remembered");
    Put(other, GoodContainer());
    MRegistry::WriteString("mmpath", (other + "/").c_str(), "Config");
    EXPECT_EQ(1, FindAssetFile(&container, kName, "."));
    EXPECT_FALSE(container.IsOpen());
    EXPECT_TRUE(host::test::shown_boxes().empty());
}

TEST_F(AssetFile, BestScoreNameAndStore)
{
    Start();
    char name[64];
    GetBestScoreName(name, "any puzzle", 0);
    EXPECT_STREQ("BestScore", name);
    EXPECT_EQ(0, ReadBestScore(nullptr, 0)) << "missing reads 0";
    WriteBestScore(nullptr, 12345, 0);
    EXPECT_EQ(12345, ReadBestScore("other", 0));
}

// An application that only carries the options.
class OptionsApp : public MApplication {
public:
    int Init() override { return 1; }
    void Shutdown() override {}
    COptions* GetOptions() override { return &options; }
    COptions options;
};

TEST_F(AssetFile, BestScoreSuffixFollowsTheDifficulty)
{
    Start();
    OptionsApp app;
    g_pApplication = &app;
    const std::pair<int, const char*> cases[] = {{0, "BestScoreA"}, {1, "BestScoreB"}, {2, "BestScoreC"}, {7, "BestScoreC"}};
    for (const auto& [difficulty, want] : cases) {
        app.options.nDifficulty = difficulty;
        char name[64];
        GetBestScoreName(name, nullptr, 1);
        EXPECT_STREQ(want, name);
    }
    app.options.nDifficulty = 0;
    WriteBestScore(nullptr, 7, 1);
    EXPECT_EQ(7, ReadBestScore(nullptr, 1));
    EXPECT_EQ(0, ReadBestScore(nullptr, 0)) << "the plain value is another one";
    g_pApplication = nullptr;
}

TEST(HasExtension, ComparesTheTextAfterTheLastDotExactly)
{
    struct Case {
        const char* path;
        const char* ext;
        int want;
    } cases[] = {
        {"level.puz", "puz", 1},   {".\\x.puz", "puz", 1}, {"a.b.puz", "puz", 1},
        {"level.v2.puz", "puz", 1}, {"x.PUZ", "puz", 0},    {"x.puzz", "puz", 0},
        {"puz", "puz", 1},          {"x.", "", 1},          {"x.puz.txt", "puz", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.want, HasExtension(c.path, c.ext)) << c.path;
}

}  // namespace
