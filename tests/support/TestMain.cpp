// Test entry point: every per-user folder points into a fresh temporary
// directory, so no test ever reads or writes the real home.
#include <gtest/gtest.h>

#include "support/TestEnv.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    vqtest::IsolateUserFolders();
    return RUN_ALL_TESTS();
}
