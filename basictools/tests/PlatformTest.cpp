#include "Console.h"
#include "KnownFolders.h"
#include "ModulePath.h"
#include "ThreadId.h"
#include "ThreadName.h"
#include "TestFolders.h"

#include <gtest/gtest.h>

#include <thread>
#include <unistd.h>

namespace
{

using namespace Quenmar::Platform;
using Quenmar::Testing::ScopedEnv;

TEST(PlatformThreadTest, NamesAreCutAtACharacterBoundary)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"PerfLogger", "PerfLogger"},
        {"123456789012345", "123456789012345"},
        {"1234567890123456", "123456789012345"},
        // "é" is two bytes: byte 15 would split it.
        {"12345678901234\xC3\xA9", "12345678901234"},
        {"1234567890123\xE2\x82\xAC", "1234567890123"},
        {"\xF0\x9D\x84\x9E\xF0\x9D\x84\x9E\xF0\x9D\x84\x9E\xF0\x9D\x84\x9E",
         "\xF0\x9D\x84\x9E\xF0\x9D\x84\x9E\xF0\x9D\x84\x9E"},
    };
    for (const auto& [name, cut] : cases)
    {
        EXPECT_EQ(cut, CutUtf8(name, kMaxThreadNameBytes)) << name;
    }

    std::string seen;
    int id = 0;
    std::thread worker(
        [&]
        {
            EXPECT_TRUE(SetCurrentThreadName("Performance\xC3\xA9Managers"));
            seen = GetCurrentThreadName();
            id = GetCurrentThreadId();
        });
    worker.join();
    EXPECT_EQ("Performance\xC3\xA9Ma", seen);
    EXPECT_NE(0, id);
    EXPECT_NE(GetCurrentThreadId(), id);
    EXPECT_EQ(static_cast<int>(::getpid()), GetCurrentThreadId()); // gtest runs on the main thread
}

TEST(PlatformFoldersTest, EnvironmentDecidesAndHomeIsTheFallback)
{
    ScopedEnv home("HOME", "/home/someone/");
    std::string path;
    {
        ScopedEnv root("TARVEX_APPDATA_ROOT", "/srv/appdata/");
        ScopedEnv data("XDG_DATA_HOME", "/x/data");
        ASSERT_TRUE(GetKnownFolder(KnownFolder::AppData, path));
        EXPECT_EQ("/srv/appdata", path);
        // The per-user root never follows the machine-wide one.
        ASSERT_TRUE(GetKnownFolder(KnownFolder::UserData, path));
        EXPECT_EQ("/x/data", path);
    }
    {
        ScopedEnv root("TARVEX_APPDATA_ROOT", "");
        ScopedEnv data("XDG_DATA_HOME", "/x/data");
        ASSERT_TRUE(GetKnownFolder(KnownFolder::AppData, path));
        EXPECT_EQ("/x/data", path);
    }
    {
        ScopedEnv root("TARVEX_APPDATA_ROOT", "relative/ignored");
        ScopedEnv data("XDG_DATA_HOME", "");
        ASSERT_TRUE(GetKnownFolder(KnownFolder::AppData, path));
        EXPECT_EQ("/home/someone/.local/share", path);
        ASSERT_TRUE(GetKnownFolder(KnownFolder::UserData, path));
        EXPECT_EQ("/home/someone/.local/share", path);
    }
    {
        ScopedEnv desktop("XDG_DESKTOP_DIR", "");
        ScopedEnv state("XDG_STATE_HOME", "");
        ScopedEnv downloads("XDG_DOWNLOAD_DIR", "/d/dl");
        ASSERT_TRUE(GetKnownFolder(KnownFolder::Desktop, path));
        EXPECT_EQ("/home/someone/Desktop", path);
        ASSERT_TRUE(GetKnownFolder(KnownFolder::UserWorking, path));
        EXPECT_EQ("/home/someone/.local/state", path);
        ASSERT_TRUE(GetKnownFolder(KnownFolder::Downloads, path));
        EXPECT_EQ("/d/dl", path);
        ASSERT_TRUE(GetKnownFolder(KnownFolder::Home, path));
        EXPECT_EQ("/home/someone", path);
    }
}

TEST(PlatformModuleTest, ExecutableAndOwnModule)
{
    const std::string exe = GetExecutablePath();
    ASSERT_FALSE(exe.empty());
    char buffer[4096];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof(buffer));
    ASSERT_GT(length, 0);
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(length)), exe);
    // This layer is linked into the test program itself.
    EXPECT_EQ(exe, GetOwnModulePath());
}

TEST(PlatformConsoleTest, LinuxConsoleNeedsNoAttaching)
{
    EXPECT_FALSE(AttachConsole());
    ReleaseConsole();
    DebugOutput("InitLog");
}

} // namespace
