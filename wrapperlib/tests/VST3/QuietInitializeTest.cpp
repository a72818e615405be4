// A host's error output belongs to the host: an instance set up and torn down
// the way a host does it writes nothing there (no MIDI system complaints on a
// machine without a MIDI sequencer among them).
#include "tests/VST3/ControllerFixture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

using namespace Quenmar::WrapperLib;
using namespace Quenmar::WrapperLib::Testing;

namespace
{

/// Sends the process's stderr (file descriptor 2) to a file while it lives; Text() reads what came.
class StderrCapture
{
public:
    StderrCapture()
    {
        std::fflush(stderr);
        mSaved = ::dup(STDERR_FILENO);
        const int file = ::open(mPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(file, STDERR_FILENO);
        ::close(file);
    }
    ~StderrCapture()
    {
        Restore();
        std::remove(mPath.c_str());
    }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    std::string Text()
    {
        Restore();
        std::ifstream in(mPath);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    void Restore()
    {
        if (mSaved < 0)
            return;
        std::fflush(stderr);
        ::dup2(mSaved, STDERR_FILENO);
        ::close(mSaved);
        mSaved = -1;
    }

    std::string mPath = ::testing::TempDir() + "tarvex-stderr-" + std::to_string(::getpid()) + ".txt";
    int mSaved = -1;
};

} // namespace

TEST(QuietInitialize, AnInstanceWritesNothingOnTheHostsErrorOutput)
{
    StderrCapture capture;
    for (int instance = 0; instance < 2; ++instance)
    {
        auto* host = new NamedHost(u"Test Host");
        TestController* controller = TestController::Make();
        EXPECT_EQ(controller->initialize(host), Steinberg::kResultOk);
        controller->terminate();
        controller->release();
        host->release();
    }
    EXPECT_EQ(capture.Text(), "");
}
