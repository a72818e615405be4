#include "Utils/WebLink.h"

#include "basictools/tests/SingletonLogCapture.h"
#include "basictools/tests/TestFolders.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

using Quenmar::JuceQuenmarLib::OpenWebLink;
using Quenmar::Testing::ScopedEnv;
using Quenmar::Testing::SingletonLogCapture;
using Quenmar::Testing::TempFolder;

namespace
{

constexpr auto kOpenerWait = std::chrono::seconds(10);

/// A folder holding a fake xdg-open that writes its argument count and each
/// argument in brackets, one a line, to "argv.txt" (through a rename, so that
/// the file is whole once it exists); the PATH names only that folder.
class WebLinkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::string opener = mFolder.Write(
            "bin/xdg-open", "#!/bin/sh\n"
                            "out='" +
                                Recorded() +
                                "'\n"
                                "printf '%s\\n' \"$#\" > \"$out.tmp\"\n"
                                "for a in \"$@\"; do printf '[%s]\\n' \"$a\" >> \"$out.tmp\"; done\n"
                                "/bin/mv \"$out.tmp\" \"$out\"\n");
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    }

    std::string Recorded() const { return mFolder.String() + "/argv.txt"; }
    std::string Trap() const { return mFolder.String() + "/ran"; }

    /// What the fake opener recorded, once it has (empty after the wait).
    std::string WaitForOpener() const
    {
        const auto deadline = std::chrono::steady_clock::now() + kOpenerWait;
        while (!std::filesystem::exists(Recorded()) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(Recorded());
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    TempFolder mFolder;
    ScopedEnv mPath{"PATH", mFolder.String() + "/bin"};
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
        EXPECT_EQ("1\n[" + url + "]\n", WaitForOpener()) << url;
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
    ScopedEnv path("PATH", mFolder.String() + "/nowhere");
    SingletonLogCapture log;
    EXPECT_FALSE(OpenWebLink("https://example.com/"));
    EXPECT_TRUE(
        log.HasMessage("Cannot open the address \"https://example.com/\": there is no xdg-open on the PATH"));
}

} // namespace
