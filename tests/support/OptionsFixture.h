#pragma once
// A headless host with a fresh settings store, an application object as
// g_pApplication whose options are the test's, and the product key opened.
#include <gtest/gtest.h>

#include <string>

#include "host/host.h"
#include "support/TestEnv.h"
#include "win32/MApplication.h"
#include "win32/MRegistry.h"

class COptions;

namespace vqtest {

class OptionsApp : public MApplication {
public:
    OptionsApp() { LoadString(1, szProductName, sizeof szProductName); }
    void Shutdown() override {}
    const char* GetCompanyName() override { return "Orlisca"; }
    COptions* GetOptions() override { return pOptions; }

    COptions* pOptions = nullptr;
};

class OptionsHost : public testing::Test {
protected:
    void SetUp() override
    {
        host::Config config = HeadlessConfig();
        config.store_path = MakeTempDir("options") + "/registry.txt";
        ASSERT_TRUE(host::init(config));
        app = new OptionsApp;
        app->OpenRegistryKey();
        g_pApplication = app;
    }
    void TearDown() override
    {
        g_pApplication = nullptr;
        delete app;
        delete MRegistry::GetInstance(host::HKEY_LOCAL_MACHINE);
        MRegistry::SetApplicationKey(0);
        host::shutdown();
    }

    // Stores a value in "Config" as if set outside the program.
    static void Store(const char* name, int32_t value)
    {
        MRegistry::WriteLong(name, value, "Config");
    }
    static void StoreText(const char* name, const char* text)
    {
        MRegistry::WriteString(name, text, "Config");
    }
    static int32_t Stored(const char* name)
    {
        int32_t value = 0;
        EXPECT_EQ(0, MRegistry::ReadLong(&value, name, -12345, "Config")) << name << " is missing";
        return value;
    }
    static bool IsStored(const char* name)
    {
        int32_t value = 0;
        return MRegistry::ReadLong(&value, name, 0, "Config") == 0;
    }

    OptionsApp* app = nullptr;
};

}  // namespace vqtest
