// The editor builder's own tags: the parameter selector and the macro panel
// of the macro and mapping system.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "widgets/buttons/Button.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/GUI/JucedViewComp.h"
#include "wrapperlib/src/GUI/MessageThreadHandOff.h"
#include "wrapperlib/src/Macros/Views/MacroContentPanel.h"
#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "wrapperlib/src/Macros/Views/ParamSelector.h"
#include "wrapperlib/tests/VST3/ControllerFixture.h"
#include "wrapperlib/tests/VST3/LogLines.h"

namespace Quenmar::WrapperLib::Testing
{
namespace
{

/// The instrument's macros have eight entries each: the panel needs a row
/// (container, range knobs, macro view, envelope editor) for every entry,
/// and finds the add-destination button in the shared "macroPanel".
constexpr size_t kEntriesPerMacro = 8;

std::string MacroGui()
{
    std::string rows;
    for (size_t n = 1; n <= kEntriesPerMacro; ++n)
    {
        const std::string number = std::to_string(n);
        const std::string y = std::to_string(24 * (n - 1));
        rows += "        <button title=\"Macro Container " + number + "\" x=\"0\" y=\"" + y +
                "\" w=\"100\" h=\"20\" toggle=\"1\">"
                "<smartcomponent title=\"Macro Min " +
                number +
                " Knob\" x=\"0\" y=\"0\" w=\"20\" h=\"20\"/>"
                "<smartcomponent title=\"Macro Max " +
                number +
                " Knob\" x=\"20\" y=\"0\" w=\"20\" h=\"20\"/>"
                "</button>\n"
                "        <smartcomponent title=\"Macro Envelope " +
                number + " Macro View\" x=\"110\" y=\"" + y +
                "\" w=\"20\" h=\"20\"/>\n"
                "        <smartcomponent title=\"Macro Envelope " +
                number + " Editor\" x=\"140\" y=\"" + y + "\" w=\"60\" h=\"20\"/>\n";
    }
    return R"(<gui syntax_version="1">
  <constants><double name="SECOND" value="1"/></constants>
  <components x="0" y="0" w="400" h="300">
    <smartcomponent title="Panel" x="0" y="0" w="400" h="300">
      <param-selector title="Destination" param="Filter_Cutoff" x="0" y="0" w="100" h="24"
                      show-popup="0" mapping-index="SECOND + 1" indirection="2" show-prefix="SECOND" arrow-color="FFFF8000"/>
      <param-selector title="Plain" param="Filter_Cutoff" x="0" y="30" w="100" h="24"/>
      <smartcomponent title="macroPanel" x="300" y="0" w="100" h="24">
        <button title="Panel Macro Add Destination" x="0" y="0" w="60" h="20" toggle="1"/>
      </smartcomponent>
      <macro-content-panel title="Macro Panel" x="0" y="60" w="300" h="200">
)" + rows + R"(      </macro-content-panel>
    </smartcomponent>
  </components>
</gui>)";
}

class MacroWidgetsTest : public InitialisedController
{
protected:
    void SetUp() override
    {
        InitialisedController::SetUp();
        mFile = mFolder.Path() / "macros_gui.xml";
        std::ofstream(mFile) << MacroGui();
    }

    TempFolder mFolder;
    std::filesystem::path mFile;
};

TEST_F(MacroWidgetsTest, TheBuilderMakesSelectorsAndTheMacroPanelFromTheirTags)
{
    ParamMappingMgr& mappings = mController->GetMappingManager();
    RunOnMessageThread(
        [&]
        {
            JucedViewComp root;
            {
                std::unique_ptr<JucedUIBuilder> builder = mController->MakeUIBuilder(0, "", &root);
                ASSERT_TRUE(builder->BuildUI(mFile.string(), "", "", true, nullptr))
                    << builder->GetLastError();

                auto* selector = dynamic_cast<ParamSelector*>(builder->FindComponentByName("Destination"));
                ASSERT_NE(selector, nullptr);
                const ParamSelector::Config& config = selector->GetConfig();
                EXPECT_EQ(config.mParamName, "Filter_Cutoff");
                EXPECT_FALSE(config.mShowPopup);
                EXPECT_EQ(config.mMappingIndex, 2) << "an expression over the constants";
                EXPECT_EQ(config.mIndirection, 2);
                EXPECT_TRUE(config.mShowPrefix) << "a named constant reads as a flag";
                EXPECT_EQ(config.mArrowColour, 0xFFFF8000u);
                EXPECT_EQ(selector->GetMappingManager(), &mappings);
                // A downward arrow at the right end, 2 × trunc(0.08 w / 2) wide.
                selector->setBounds(0, 0, 100, 24);
                selector->LayoutChildren();
                EXPECT_EQ(selector->GetArrow().getBounds(), juce::Rectangle<float>(94.0f, 10.0f, 6.0f, 4.0f));
                EXPECT_EQ(selector->GetTextPart().GetBounds().getWidth(), 90.0f)
                    << "the text keeps clear of the arrow";
                selector->setBounds(0, 0, 200, 24);
                EXPECT_EQ(selector->GetTextPart().GetBounds().getWidth(), 180.0f) << "at every layout";
                selector->setBounds(0, 0, 100, 24);
                selector->Reset();
                EXPECT_EQ(selector->GetText(), "-");

                auto* plain = dynamic_cast<ParamSelector*>(builder->FindComponentByName("Plain"));
                ASSERT_NE(plain, nullptr);
                EXPECT_TRUE(plain->GetConfig().mShowPopup);
                EXPECT_EQ(plain->GetConfig().mMappingIndex, -1);
                EXPECT_EQ(plain->GetConfig().mArrowColour, ParamSelector::kNoArrow);
                plain->LayoutChildren();
                EXPECT_TRUE(plain->GetArrow().isEmpty()) << "no arrow colour, no arrow";
                EXPECT_EQ(plain->GetTextPart().GetBounds().getWidth(), 100.0f) << "nor a narrower text";

                auto* panel = dynamic_cast<MacroContentPanel*>(builder->FindComponentByName("Macro Panel"));
                ASSERT_NE(panel, nullptr);
                EXPECT_EQ(mappings.GetMacroPanel(), panel);
                EXPECT_EQ(panel->GetRowCount(), kEntriesPerMacro) << "a row per entry of the selected macro";
                ASSERT_NE(panel->GetAddDestination(), nullptr);
                panel->GetAddDestination()->SetToggleState(true);
                panel->QuitAssignMode();
                EXPECT_FALSE(panel->GetAddDestination()->GetToggleState());
                root.DeleteAllSmartChildren();
            }
            EXPECT_EQ(mappings.GetMacroPanel(), nullptr) << "the panel unregisters when it goes";
        });
}

TEST_F(MacroWidgetsTest, ASelectorOutsideTheEditorsRootViewIsABuildError)
{
    RunOnMessageThread(
        [&]
        {
            JuceQuenmarLib::DeclarativeUI::SmartComponent root("Root");
            std::unique_ptr<JucedUIBuilder> builder = mController->MakeUIBuilder(0, "", &root);
            EXPECT_FALSE(builder->BuildUI(mFile.string(), "", "", true, nullptr));
            EXPECT_NE(builder->GetLastError().find("[ParamSelector] RootComponent should be a JucedViewComp"),
                      std::string::npos)
                << builder->GetLastError();
            root.DeleteAllSmartChildren();
        });
}

} // namespace
} // namespace Quenmar::WrapperLib::Testing
