#include "KeptAtExit.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <thread>

namespace
{
using MakeMarker = void (*)(int);

/// A pipe the module's markers write to when they are destroyed.
class KeptAtExitTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(::pipe2(mPipe, O_NONBLOCK | O_CLOEXEC), 0); }
    void TearDown() override
    {
        for (const int fd : mPipe)
            if (fd >= 0)
                ::close(fd);
    }

    /// Loads the module and makes the marker of the entry point named.
    void* LoadAndMake(const char* entry) const
    {
        void* module = ::dlopen(KEPT_AT_EXIT_MODULE, RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr)
            return nullptr;
        if (auto make = reinterpret_cast<MakeMarker>(::dlsym(module, entry)))
            make(mPipe[1]);
        return module;
    }

    /// The bytes written so far, after the writing end is closed.
    std::string Written()
    {
        ::close(mPipe[1]);
        mPipe[1] = -1;
        std::string written;
        char byte = 0;
        while (::read(mPipe[0], &byte, 1) == 1)
            written += byte;
        return written;
    }

    int mPipe[2] = {-1, -1};
};

TEST_F(KeptAtExitTest, UnloadingTheLibraryDestroysTheObject)
{
    void* module = LoadAndMake("MakeKeptMarker");
    ASSERT_NE(module, nullptr) << ::dlerror();
    EXPECT_EQ(::dlclose(module), 0);
    EXPECT_EQ(Written(), "d");
}

struct ExitCase
{
    const char* mName;
    const char* mEntry;
    bool mFromSecondThread;
    const char* mDestroyedAtExit;
};

// The case's name in test names and messages.
void PrintTo(const ExitCase& exitCase, std::ostream* out)
{
    *out << exitCase.mName;
}

class KeptAtExitExitTest : public KeptAtExitTest, public ::testing::WithParamInterface<ExitCase>
{
};

// A child process loads the library, makes the marker and exits with the
// library loaded, from its main thread or from another while the main one
// waits; a plain static object is the contrast: the exit destroys it.
TEST_P(KeptAtExitExitTest, TheProcessExitLeavesOnlyTheKeptObject)
{
    const ExitCase& exitCase = GetParam();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        if (LoadAndMake(exitCase.mEntry) == nullptr)
            ::_exit(EXIT_FAILURE);
        if (!exitCase.mFromSecondThread)
            std::exit(EXIT_SUCCESS);
        std::thread exiting([] { std::exit(EXIT_SUCCESS); });
        exiting.join();
        ::_exit(EXIT_FAILURE);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), EXIT_SUCCESS);
    EXPECT_EQ(Written(), exitCase.mDestroyedAtExit);
}

INSTANTIATE_TEST_SUITE_P(Orders, KeptAtExitExitTest,
                         ::testing::Values(ExitCase{"KeptExitFromMain", "MakeKeptMarker", false, ""},
                                           ExitCase{"KeptExitFromThread", "MakeKeptMarker", true, ""},
                                           ExitCase{"PlainExitFromMain", "MakePlainMarker", false, "d"},
                                           ExitCase{"PlainExitFromThread", "MakePlainMarker", true, "d"}),
                         [](const ::testing::TestParamInfo<ExitCase>& info) { return info.param.mName; });

} // namespace
