// The per-user single-instance lock.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "HostFixture.h"

namespace {

class InstanceLock : public HeadlessHost {
protected:
    // Matches the host's file only for the lock name Vellquorrant and while lock_dir is set, since
    // the path is put together here and not asked of the host.
    std::string LockFile() const { return host::config().lock_dir + "/Vellquorrant.lock"; }
};

TEST_F(InstanceLock, SecondAcquireFindsTheLockHeldUntilReleased)
{
    EXPECT_EQ(host::acquire_instance_lock("Vellquorrant"), host::InstanceLock::Acquired);
    // The lock is not re-entrant: the process that already holds it gets AlreadyHeld on a second
    // call, not another Acquired.
    EXPECT_EQ(host::acquire_instance_lock("Vellquorrant"), host::InstanceLock::AlreadyHeld);
    struct stat st;
    ASSERT_EQ(stat(LockFile().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    host::release_instance_lock();
    EXPECT_EQ(host::acquire_instance_lock("Vellquorrant"), host::InstanceLock::Acquired);
}

TEST_F(InstanceLock, StaleLockFileWithoutHolderDoesNotBlock)
{
    std::ofstream(LockFile()) << "left by a crash";
    chmod(LockFile().c_str(), 0600);
    EXPECT_EQ(host::acquire_instance_lock("Vellquorrant"), host::InstanceLock::Acquired);
}

TEST_F(InstanceLock, ShutdownDropsTheLock)
{
    ASSERT_EQ(host::acquire_instance_lock("Vellquorrant"), host::InstanceLock::Acquired);
    // A copy taken before shutdown, so the next host uses the same folder. No release is called in
    // between, so the last acquire succeeds only if shutdown gave the lock up.
    const host::Config config = host::config();
    host::shutdown();
    ASSERT_TRUE(host::init(config));
    EXPECT_EQ(host::acquire_instance_lock("Vellquorrant"), host::InstanceLock::Acquired);
}

TEST_F(InstanceLock, SymlinkAndBadNamesFailWithoutBlocking)
{
    // Nothing exists at the target, so the link dangles. Creating the lock through it would make
    // the target file, and access, which follows links as well, would then find it.
    const std::string target = vqtest::MakeTempDir("elsewhere") + "/victim";
    ASSERT_EQ(symlink(target.c_str(), LockFile().c_str()), 0);
    EXPECT_EQ(host::acquire_instance_lock("Vellquorrant"), host::InstanceLock::Failed);
    EXPECT_NE(access(target.c_str(), F_OK), 0) << "the link was followed";
    for (const char* name : {"", "..", "a/b"})
        EXPECT_EQ(host::acquire_instance_lock(name), host::InstanceLock::Failed) << name;
}

TEST_F(InstanceLock, WithoutAFolderSettingTheRuntimeFolderHoldsIt)
{
    // The cleared setting reaches the host through a second init, and TearDown shuts that second
    // host down.
    host::Config config = host::config();
    config.lock_dir.clear();
    host::shutdown();
    ASSERT_TRUE(host::init(config));
    ASSERT_EQ(host::acquire_instance_lock("VellquorrantRuntime"), host::InstanceLock::Acquired);
    EXPECT_EQ(access((std::string(std::getenv("XDG_RUNTIME_DIR")) + "/VellquorrantRuntime.lock").c_str(), F_OK), 0);
}

}  // namespace
