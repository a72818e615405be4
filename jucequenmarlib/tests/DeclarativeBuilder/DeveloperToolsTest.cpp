// The about box and the debug tool window of a built GUI.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "BuilderTestSupport.h"
#include "Editor/Builder/DebugWindow.h"
#include "DeclarativeUI/MouseEventSpec.h"

namespace juce
{
// JUCE's own message pump step (no header declares it).
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

using namespace Quenmar::JuceQuenmarLib;
using namespace Quenmar::JuceQuenmarLib::Testing;

namespace
{

void PumpMessages()
{
    for (int round = 0; round < 50 && juce::dispatchNextMessageOnSystemQueue(true); ++round)
    {
    }
}

class DeveloperToolsTest : public ::testing::Test
{
protected:
    DeveloperToolsTest() { mRoot.setSize(400, 300); }

    void Build(const std::string& components)
    {
        const std::string path =
            mFiles.Write("main_gui.xml", "<gui><components>" + components + "</components></gui>");
        ASSERT_TRUE(mBuilder.BuildUI(path, "", "", false, nullptr)) << mBuilder.GetLastError();
    }

    Quenmar::Testing::SingletonLogCapture mLog{kBuilderLogConfiguration};
    GuiFiles mFiles;
    DeclarativeUI::SmartComponent mRoot{"root"};
    TestBuilder mBuilder{&mRoot};
};

TEST_F(DeveloperToolsTest, AboutBoxShowsTheAboutPanelOrLogsItsAbsence)
{
    Build(R"(<component title="Other" x="0" y="0" w="10" h="10"/>)");
    mBuilder.OpenAboutBox();
    EXPECT_EQ(mLog.LinesWith("No component called AboutPanel"), 1);

    TestBuilder second(&mRoot);
    const std::string path = mFiles.Write(
        "about_gui.xml",
        R"(<gui><components><component title="AboutPanel" x="0" y="0" w="10" h="10" hide="1"/></components></gui>)");
    ASSERT_TRUE(second.BuildUI(path, "", "", false, nullptr)) << second.GetLastError();
    DeclarativeUI::SmartComponent* panel = second.FindComponentByName("AboutPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isVisible());
    second.OpenAboutBox();
    EXPECT_TRUE(panel->isVisible());
}

TEST_F(DeveloperToolsTest, DebugWindowWatchesEveryComponentUntilItIsClosed)
{
    Build(R"(<component title="Knob" x="10" y="10" w="50" h="50"/>
             <component title="Label" x="100" y="10" w="80" h="20"/>)");
    DeclarativeUI::SmartComponent& knob = *mBuilder.FindComponentByName("Knob");
    DeclarativeUI::SmartComponent& label = *mBuilder.FindComponentByName("Label");

    mBuilder.OpenDebugWindow(false);
    DeclarativeUI::DebugWindow* window = mBuilder.GetDebugWindow();
    ASSERT_NE(window, nullptr);
    mBuilder.OpenDebugWindow(true);
    EXPECT_EQ(mBuilder.GetDebugWindow(), window) << "a second open keeps the one window";
    EXPECT_EQ(window->getName(), "Debug Tool Window");
    EXPECT_EQ(window->getBounds().getWidth(), DeclarativeUI::DebugWindow::kWidth);
    EXPECT_TRUE(window->isOnDesktop());
    DeclarativeUI::DebugController& controller = window->GetController();
    EXPECT_EQ(controller.GetRootView(), &mRoot);
    EXPECT_TRUE(knob.mDebugToolWatched);
    EXPECT_TRUE(label.mDebugToolWatched);
    EXPECT_TRUE(controller.IsWatching(&knob));

    DeclarativeUI::MouseEventSpec spec;
    spec.mEventComponent = &knob;
    knob.mouseDown(DeclarativeUI::MakeMouseEvent(spec));
    knob.mouseUp(DeclarativeUI::MakeMouseEvent(spec));
    EXPECT_EQ(controller.GetCurrentName(), "Knob");
    EXPECT_THAT(controller.GetEvents(), ::testing::ElementsAre("Click Knob"));

    // What the window shows, for a look.
    const juce::Image shot = window->createComponentSnapshot(window->getLocalBounds());
    juce::File png = juce::File::getCurrentWorkingDirectory().getChildFile("debug_tool_window.png");
    png.deleteFile();
    juce::FileOutputStream out(png);
    ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(shot, out));

    // The close button: detached after the click has been handled.
    window->closeButtonPressed();
    EXPECT_EQ(mBuilder.GetDebugWindow(), window);
    PumpMessages();
    EXPECT_EQ(mBuilder.GetDebugWindow(), nullptr);
    EXPECT_EQ(mBuilder.GetDebugListener(), nullptr);
    EXPECT_FALSE(knob.mDebugToolWatched);
    EXPECT_FALSE(label.mDebugToolWatched);
}

} // namespace
