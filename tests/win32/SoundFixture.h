#pragma once
// A headless host with the effects sound service started at the priority
// level in stereo, 22050 Hz, 16 bits; the service is deleted after each test.
#include <gtest/gtest.h>

#include "support/AudioFixtures.h"
#include "win32/MSoundManager.h"

class SoundHost : public vqtest::HeadlessHost {
protected:
    void SetUp() override
    {
        HeadlessHost::SetUp();
        ASSERT_EQ(host::S_OK, MSoundManager::GetInstance()->Init(1, host::DSSCL_PRIORITY, 2, 22050, 16));
    }
    void TearDown() override
    {
        MSoundManager::DestroyInstance();
        HeadlessHost::TearDown();
    }
};
