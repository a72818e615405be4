// The about box of a built GUI (the debug tool window has its own tests).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "BuilderTestSupport.h"

using namespace Quenmar::JuceQuenmarLib;
using namespace Quenmar::JuceQuenmarLib::Testing;

namespace
{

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

} // namespace
