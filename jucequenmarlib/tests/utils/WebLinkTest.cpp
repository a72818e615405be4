#include "Utils/WebLink.h"

#include "basictools/tests/SingletonLogCapture.h"
#include "basictools/tests/TestFolders.h"
#include "jucequenmarlib/tests/utils/FakeOpener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

using Quenmar::JuceQuenmarLib::OpenWebLink;
using Quenmar::JuceQuenmarLib::Testing::FakeOpener;
using Quenmar::Testing::ScopedEnv;
using Quenmar::Testing::SingletonLogCapture;

namespace
{

/// Each test with the fake opener on the PATH.
class WebLinkTest : public ::testing::Test
{
protected:
    std::string Recorded() const { return mOpener.Recorded(); }
    std::string Trap() const { return mOpener.Trap(); }

    FakeOpener mOpener;
};

TEST_F(WebLinkTest, AnAddressReachesTheOpenerAsOneArgumentAndNothingInItRuns)
{
    const std::string trap = Trap();
    const std::string urls[] = {
        "https://example.com/a?b=$(/bin/touch " + trap + ")",
        "http://example.com/`/bin/touch " + trap + "`",
        "https://example.com/\"; /bin/touch " + trap + "; echo \"",
        "HTTPS://example.com/' $(/bin/touch " + trap + ") '",
        "https://example.com/a b\\c;|&>" + trap,
    };
    for (const std::string& url : urls)
    {
        std::filesystem::remove(Recorded());
        SingletonLogCapture log;
        EXPECT_TRUE(OpenWebLink(url)) << url;
        EXPECT_EQ(FakeOpener::OneArgument(url), mOpener.WaitForRecord()) << url;
        EXPECT_FALSE(std::filesystem::exists(trap)) << url;
        EXPECT_TRUE(log.Lines().empty()) << url;
    }
}

TEST_F(WebLinkTest, OnlyHttpAndHttpsAddressesAreOpened)
{
    const std::string refused[] = {
        "file:///etc/passwd",
        "javascript:alert(1)",
        "ftp://example.com/x",
        "-h",
        "",
        "http://",
        "httpx://example.com",
        " https://example.com",
        "https://example.com/\n$(/bin/touch " + Trap() + ")",
    };
    for (const std::string& url : refused)
    {
        SingletonLogCapture log;
        EXPECT_FALSE(OpenWebLink(url)) << url;
        EXPECT_TRUE(log.HasMessage("Refused to open the address \"" + url +
                                   "\": only http and https addresses are opened"))
            << url;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(std::filesystem::exists(Recorded()));
    EXPECT_FALSE(std::filesystem::exists(Trap()));
}

TEST_F(WebLinkTest, AMissingOpenerIsLogged)
{
    ScopedEnv path("PATH", mOpener.Folder() + "/nowhere");
    SingletonLogCapture log;
    EXPECT_FALSE(OpenWebLink("https://example.com/"));
    EXPECT_TRUE(
        log.HasMessage("Cannot open the address \"https://example.com/\": there is no xdg-open on the PATH"));
}

} // namespace
