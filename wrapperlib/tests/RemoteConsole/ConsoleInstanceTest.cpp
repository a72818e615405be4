// The console served by running plug-in instances: one socket per name
// across instances, replacement, and instances that come and go while
// clients talk to them.
#include "tests/VST3/ControllerFixture.h"

#include "ipc/IPCClient.h"
#include "ipc/MessageFormat.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace Quenmar::WrapperLib
{
namespace
{
using namespace Testing;

constexpr int kRecreateConsole = 2;
constexpr const char* kServerName = "Tarvex3.control";

/// A fresh runtime folder in the system's temporary folder: the console's
/// socket path must fit a socket address (107 bytes), which a folder beside a
/// deep build folder's test program does not.
class RuntimeFolder
{
public:
    RuntimeFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarvex-rt-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            mPath = pattern;
    }
    ~RuntimeFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    RuntimeFolder(const RuntimeFolder&) = delete;
    RuntimeFolder& operator=(const RuntimeFolder&) = delete;
    const std::string& Path() const { return mPath; }

private:
    std::string mPath;
};

/// Instances of the plug-in in this process, with the runtime folder (where
/// the console's socket lives) a fresh folder of the test's own.
class ConsoleInstanceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* previous = std::getenv("XDG_RUNTIME_DIR");
        mPreviousRuntime = previous ? std::optional<std::string>(previous) : std::nullopt;
        ASSERT_FALSE(mFolder.Path().empty());
        ::setenv("XDG_RUNTIME_DIR", mFolder.Path().c_str(), 1);
        mHost = new NamedHost(u"Standalone Quenmar");
    }
    void TearDown() override
    {
        if (mHost != nullptr)
            mHost->release();
        if (mPreviousRuntime)
            ::setenv("XDG_RUNTIME_DIR", mPreviousRuntime->c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
    }

    TestController* MakeInstance()
    {
        TestController* controller = TestController::Make();
        EXPECT_EQ(controller->initialize(mHost), Steinberg::kResultOk);
        PluginMessageThread::WaitForPostedWork();
        return controller;
    }
    static void Destroy(TestController* controller)
    {
        controller->terminate();
        controller->release();
    }
    static void AskForConsole(TestController& controller)
    {
        controller.OnStandaloneHostNotification(kRecreateConsole, nullptr, 0);
    }

    std::string SocketPath() const { return IPC::SocketPath(kServerName); }

    /// The reply of whichever console answers the name; empty when none does.
    std::string Ask(const std::string& line)
    {
        IPC::IPCClient client("test", kServerName, {}, 5000);
        std::string reply;
        if (!(client.Request(line) == IPC::IPCErrorCode::kSuccess) ||
            !(client.GetReply(reply) == IPC::IPCErrorCode::kSuccess))
            return std::string();
        return reply;
    }

    RuntimeFolder mFolder;
    std::optional<std::string> mPreviousRuntime;
    NamedHost* mHost = nullptr;
};

TEST_F(ConsoleInstanceTest, OneInstanceAnswersCommandsOverItsSocket)
{
    TestController* instance = MakeInstance();
    EXPECT_EQ(Ask("help"), "") << "no console before the application asks";
    AskForConsole(*instance);
    ASSERT_NE(instance->GetRemoteConsole(), nullptr);
    EXPECT_TRUE(instance->GetRemoteConsole()->IsServing());
    EXPECT_EQ(std::filesystem::status(SocketPath()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(Ask("help").rfind("Available commands:", 0), 0u);
    EXPECT_EQ(Ask("get NoSuchParameter"), "Error: invalid parameter name: NoSuchParameter");
    EXPECT_FALSE(Ask("set --complete 1").empty()) << "the instrument's parameter names";
    EXPECT_EQ(Ask("is_loading_preset"), "false");
    EXPECT_EQ(Ask("show_macro Filter_Cutoff"), "Filter_Cutoff (0.750000n) -> empty");
    EXPECT_EQ(Ask("set Filter_Cutoff 0.5n"), "\"Filter_Cutoff\" -> 0.500000n");
    EXPECT_EQ(Ask("get Filter_Cutoff").rfind("Filter_Cutoff: ", 0), 0u);
    EXPECT_FLOAT_EQ(instance->GetParamFloatValue(*GetParamIdFromName(5, "Filter_Cutoff")), 0.5f);
    EXPECT_EQ(Ask("saveto /etc/x.cvn").rfind("Error: '/etc/x.cvn' is outside", 0), 0u);
    Destroy(instance);
    EXPECT_FALSE(std::filesystem::exists(SocketPath())) << "the socket goes with the instance";
    EXPECT_EQ(Ask("help"), "");
}

TEST_F(ConsoleInstanceTest, ASecondInstanceRefusesTheNameUntilTheFirstIsGone)
{
    TestController* first = MakeInstance();
    TestController* second = MakeInstance();
    AskForConsole(*first);
    AskForConsole(*second);
    ASSERT_NE(second->GetRemoteConsole(), nullptr);
    EXPECT_TRUE(first->GetRemoteConsole()->IsServing());
    EXPECT_FALSE(second->GetRemoteConsole()->IsServing()) << "never two servers on one name";
    EXPECT_EQ(Ask("help").rfind("Available commands:", 0), 0u) << "the first instance answers";

    Destroy(first);
    EXPECT_FALSE(std::filesystem::exists(SocketPath()));
    EXPECT_EQ(Ask("help"), "") << "the second instance did not take over by itself";
    AskForConsole(*second);
    EXPECT_TRUE(second->GetRemoteConsole()->IsServing());
    EXPECT_EQ(Ask("help").rfind("Available commands:", 0), 0u);
    Destroy(second);
}

TEST_F(ConsoleInstanceTest, ReplacingTheConsoleFreesTheNameFirst)
{
    TestController* instance = MakeInstance();
    AskForConsole(*instance);
    // Another thread of the instance may still hold the old console.
    const std::shared_ptr<RemoteController> held = instance->GetRemoteConsole();
    AskForConsole(*instance);
    const std::shared_ptr<RemoteController> fresh = instance->GetRemoteConsole();
    ASSERT_NE(fresh, held);
    EXPECT_FALSE(held->IsServing()) << "the old console stopped although it is still held";
    EXPECT_TRUE(fresh->IsServing()) << "the new console got the name";
    EXPECT_EQ(Ask("help").rfind("Available commands:", 0), 0u);
    Destroy(instance);
    EXPECT_FALSE(held->IsServing());
}

TEST_F(ConsoleInstanceTest, InstancesComeAndGoWhileAClientKeepsAsking)
{
    constexpr int kCycles = 6;
    std::atomic<bool> stop{false};
    std::atomic<int> answered{0};
    std::thread client(
        [&]
        {
            while (!stop)
            {
                if (Ask("is_loading_preset") == "false")
                    ++answered;
            }
        });
    for (int cycle = 0; cycle < kCycles; ++cycle)
    {
        TestController* a = MakeInstance();
        TestController* b = MakeInstance();
        AskForConsole(*a);
        AskForConsole(*b);
        AskForConsole(*a);
        const int before = answered;
        for (int wait = 0; wait < 200 && answered == before; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_GT(answered, before) << "cycle " << cycle << ": a console answered";
        Destroy(cycle % 2 == 0 ? a : b);
        Destroy(cycle % 2 == 0 ? b : a);
        EXPECT_FALSE(std::filesystem::exists(SocketPath())) << "cycle " << cycle;
    }
    stop = true;
    client.join();
}

} // namespace
} // namespace Quenmar::WrapperLib
