// The basic UI builder: the shared basic model's life across builders, the
// parameter lookup by name and the parameter dump.

#include <gtest/gtest.h>

#include "../SmartComponent/SmartComponentTestSupport.h"
#include "DebugTestSupport.h"
#include "UserPresets/BasicModel/BasicParameterController.h"
#include "UserPresets/BasicModel/BasicParametersDescriptors.h"
#include "UserPresets/BasicModel/BasicPresetManager.h"
#include "basics/BasicModel.h"
#include "DeclarativeCore/IViewControlled.h"
#include "Midi/IMidiAssignmentManager.h"
#include "error/CException.h"
#include "basictools/tests/LocaleTestSupport.h"

namespace Quenmar::JuceQuenmarLib::Debug::Testing
{
namespace
{

using DeclarativeUI::SmartComponent;

class BasicModelTest : public DeclarativeUI::Testing::SmartComponentTest
{
protected:
    BasicModelTest() { mRoot.setBounds(0, 0, 200, 100); }
    SmartComponent mRoot{"root"};
};

TEST_F(BasicModelTest, TheSharedModelLivesWhileAnyBuilderDoesAndIsRecreatedAfter)
{
    // A mark on the model's current preset tells a shared model from a fresh one.
    constexpr const char* kMark = "Marked by the first editor";
    auto first = std::make_unique<BasicUIBuilder>(&mRoot);
    IPresetManager* presets = first->GetPresetManager();
    ASSERT_NE(dynamic_cast<BasicPresetManager*>(presets), nullptr);
    EXPECT_EQ(presets->GetCurrentPreset().mId.mName, "") << "the first builder makes a fresh model";
    presets->GetCurrentPreset().mId.mName = kMark;
    {
        // A second editor open at the same time shares the model and leaves it when it goes.
        BasicUIBuilder second(&mRoot);
        EXPECT_EQ(second.GetPresetManager(), presets);
        EXPECT_EQ(second.GetPresetManager()->GetCurrentPreset().mId.mName, kMark);
    }
    {
        // The first editor still holds it: one opened now finds the same marked model.
        BasicUIBuilder third(&mRoot);
        EXPECT_EQ(third.GetPresetManager(), presets);
        EXPECT_EQ(third.GetPresetManager()->GetCurrentPreset().mId.mName, kMark);
    }
    first.reset();

    // Open, close, open: a fresh model that works.
    BasicUIBuilder again(&mRoot);
    ASSERT_NE(dynamic_cast<BasicPresetManager*>(again.GetPresetManager()), nullptr);
    EXPECT_EQ(again.GetPresetManager()->GetCurrentPreset().mId.mName, "") << "the last builder released it";
    const std::string file = WriteGui(mResources, R"(<gui><components>
        <knob title="K" x="0" y="0" w="20" h="20" param="2"/></components></gui>)");
    EXPECT_TRUE(again.BuildUI(file, "", "", false, nullptr)) << again.GetLastError();
}

TEST_F(BasicModelTest, BuiltWidgetsLearnThroughTheStandAloneMidiManager)
{
    BasicUIBuilder builder(&mRoot);
    const std::string file = WriteGui(mResources, R"(<gui><components>
        <knob title="K" x="0" y="0" w="20" h="20" param="2"/></components></gui>)");
    ASSERT_TRUE(builder.BuildUI(file, "", "", false, nullptr)) << builder.GetLastError();
    auto* knob = dynamic_cast<DeclarativeUI::IViewControlled*>(builder.GetShared().GetComponents().at("K"));
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(knob->GetMidiAssignable(2).GetManager(), &BasicMidiAssignmentManager::GetInstance());
}

// Without value names a basic parameter's text is the view's own; a view with
// no text of its own asks the controller back, and reads the text as empty.
TEST_F(BasicModelTest, AViewWithoutATextOfItsOwnShowsAnEmptyValueText)
{
    BasicUIBuilder builder(&mRoot);
    const std::string file = WriteGui(mResources, R"(<gui><components>
        <paramtext title="T" x="0" y="0" w="80" h="20" param="2"/>
        <knob title="K" x="0" y="30" w="20" h="20" param="3"/></components></gui>)");
    ASSERT_TRUE(builder.BuildUI(file, "", "", false, nullptr)) << builder.GetLastError();
    const auto& components = builder.GetShared().GetComponents();
    auto* text = dynamic_cast<DeclarativeUI::IViewControlled*>(components.at("T"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetParamValueText(2), "");
    EXPECT_EQ(text->GetParameterController(2).GetValueText(), "");
    ASSERT_NE(dynamic_cast<SmartComponent*>(components.at("T")), nullptr);
    EXPECT_EQ(dynamic_cast<SmartComponent*>(components.at("T"))->GetText(), "");

    auto* knob = dynamic_cast<DeclarativeUI::IViewControlled*>(components.at("K"));
    ASSERT_NE(knob, nullptr);
    EXPECT_FALSE(knob->GetParamValueText(3).empty()) << "the knob's own number text";
    EXPECT_EQ(knob->GetParameterController(3).GetValueText(), knob->GetParamValueText(3));
}

TEST_F(BasicModelTest, AnUnknownParameterNameIsLoggedAndThrown)
{
    BasicUIBuilder builder(&mRoot);
    std::string thrown;
    try
    {
        builder.ParamIdFromName("Nowhere");
    }
    catch (const CException& error)
    {
        thrown = error.what();
    }
    EXPECT_EQ(thrown.rfind("Param not found: Nowhere", 0), 0u) << thrown;
    EXPECT_TRUE(LoggedEndingWith("Param not found: Nowhere"));
    // The default record's name is known.
    EXPECT_EQ(builder.ParamIdFromName(BasicParametersDescriptors::GetInstance().Find(~0u).mName),
              BasicParametersDescriptors::GetInstance().Find(~0u).mId);
    // A GUI naming it fails to build, with the reason.
    const std::string file = WriteGui(mResources, R"(<gui><components>
        <knob title="K" x="0" y="0" w="20" h="20" param="Nowhere"/></components></gui>)");
    EXPECT_FALSE(builder.BuildUI(file, "", "", false, nullptr));
    EXPECT_NE(builder.GetLastError().find("Param not found: Nowhere"), std::string::npos)
        << builder.GetLastError();
}

TEST_F(BasicModelTest, ControllersComeFromTheBasicTableAndMoveBetweenIds)
{
    BasicUIBuilder builder(&mRoot);
    std::unique_ptr<DeclarativeUI::IParameterController> controller =
        builder.CreateParamController(5, nullptr, nullptr);
    ASSERT_NE(dynamic_cast<BasicParameterController*>(controller.get()), nullptr);
    EXPECT_EQ(controller->GetParamId(), 5);
    builder.ChangeParamId(controller.get(), 9);
    EXPECT_EQ(controller->GetParamId(), 9);
    EXPECT_NO_THROW(builder.ChangeParamId(nullptr, 3));
}

TEST_F(BasicModelTest, DumpLinesAreAligned)
{
    EXPECT_EQ(BasicUIBuilder::FormatParamLine("Cutoff", 3, 0.5f),
              "Param: Cutoff               - Id:3      - Val: 0.5   ");
    // A host's locale with a decimal comma and digit grouping changes nothing.
    const Quenmar::Testing::ScopedCommaLocale comma;
    EXPECT_EQ(BasicUIBuilder::FormatParamLine("Cutoff", 1234, 0.25f),
              "Param: Cutoff               - Id:1234   - Val: 0.25  ");
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Debug::Testing
