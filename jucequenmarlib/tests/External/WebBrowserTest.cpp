// The web view placeholder: its text on white, the runtime folder search,
// and the https rule for the pages it hands to the user's browser (a
// recording opener: no browser is started).

#include <gtest/gtest.h>

#include "../Buttons/ButtonTestSupport.h"
#include "../GraphicsMedia/GraphicsTestSupport.h"
#include "basictools/tests/TestFolders.h"
#include "widgets/external/WebBrowser.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

class WebBrowserTest : public ButtonFixture
{
protected:
    WebBrowser& Browser()
    {
        WebBrowser& browser = Build<WebBrowser>(R"(<webbrowser x="0" y="0" w="200" h="100"/>)");
        browser.SetOpener(
            [this](const std::string& url)
            {
                mOpened.push_back(url);
                return Platform::WebAddressOpening::Started;
            });
        DeclarativeUI::SignalSlotEntry entry;
        for (const char* name : {"newurl", "newurlfinished"})
        {
            EXPECT_TRUE(browser.GetSignal(name, entry)) << name;
            boost::any_cast<boost::signals2::signal<void(const std::string&)>*>(entry.mValue)
                ->connect([this, name](const std::string& url)
                          { mSignals.push_back(std::string(name) + " " + url); });
        }
        return browser;
    }

    std::vector<std::string> mOpened;
    std::vector<std::string> mSignals;
};

TEST_F(WebBrowserTest, ShowsLoadingOnWhiteUntilGivenAPage)
{
    WebBrowser& browser = Browser();
    EXPECT_EQ(browser.GetText(), "Loading...");
    EXPECT_EQ(browser.GetBackground().GetColour(), juce::Colour(0xffffffffu));
    EXPECT_FALSE(browser.OpenPage()) << "no page yet";
    EXPECT_TRUE(mOpened.empty());
}

TEST_F(WebBrowserTest, ItsTextShowsOnTheWhite)
{
    const auto darkPixels = [](const juce::Image& image)
    {
        int dark = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt(x, y).getBrightness() < 0.5f)
                    ++dark;
        return dark;
    };
    WebBrowser& browser = Browser();
    juce::Image image = browser.createComponentSnapshot(browser.getLocalBounds());
    SavePng(image, "webbrowser-loading.png");
    EXPECT_EQ(image.getPixelAt(2, 2), juce::Colours::white);
    EXPECT_EQ(image.getPixelAt(197, 97), juce::Colours::white);
    EXPECT_GT(darkPixels(image), 40) << "\"Loading...\" shows without a colour in the description";

    browser.SetUrl("https://example.org/manual");
    image = browser.createComponentSnapshot(browser.getLocalBounds());
    SavePng(image, "webbrowser-page.png");
    int textRows = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt(x, y).getBrightness() < 0.5f)
            {
                ++textRows;
                break;
            }
    EXPECT_GT(textRows, 20) << "the page's address on a line of its own under the notice";
}

TEST_F(WebBrowserTest, OnlyHttpsPagesReachTheUsersBrowser)
{
    const struct
    {
        const char* url;
        bool opened;
    } cases[] = {
        {"https://example.org/manual", true}, {"HTTPS://example.org/", true}, {"http://example.org/", false},
        {"file:///etc/passwd", false},        {"javascript:alert(1)", false}, {"https://", false},
        {"https://example.org/\nx", false},
    };
    for (const auto& c : cases)
    {
        WebBrowser& browser = Browser();
        browser.SetUrl(c.url);
        EXPECT_EQ(mSignals.front(), std::string("newurl ") + c.url);
        Click(browser);
        EXPECT_EQ(mOpened, c.opened ? std::vector<std::string>{c.url} : std::vector<std::string>{}) << c.url;
        EXPECT_EQ(mSignals.size(), c.opened ? 2u : 1u) << c.url;
        EXPECT_NE(browser.GetText().find(c.url), std::string::npos) << "the page's address is shown";
        mOpened.clear();
        mSignals.clear();
    }
}

TEST_F(WebBrowserTest, TheRuntimeFolderIsFoundBelowTheProgramDataOrLeftEmpty)
{
    Quenmar::Testing::TempFolder folder;
    EXPECT_EQ(WebBrowser::FindRuntimeFolder(folder.Path().string()), "");
    EXPECT_TRUE(mSmartLog.HasMessage("[WebBrowser] unable to find webview2 folder in ProgramData folder: " +
                                     folder.Path().string() + "/Quenmar/Shared/x64/webview2"));
    std::filesystem::create_directories(folder.Path() / "Quenmar/Shared/x64/webview2");
    EXPECT_EQ(WebBrowser::FindRuntimeFolder(folder.Path().string()),
              folder.Path().string() + "/Quenmar/Shared/x64/webview2");
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
