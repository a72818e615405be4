// The step sequencer widget on the instrument's own sequencer: its sixteen
// step sliders bound by name to the pitch steps, a line drawn across them
// writes a ramp into the controller's step parameters.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "DeclarativeUI/MouseEventSpec.h"
#include "widgets/envelopes/StepSequencer.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/GUI/JucedViewComp.h"
#include "wrapperlib/src/GUI/MessageThreadHandOff.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/tests/VST3/ControllerFixture.h"
#include "wrapperlib/tests/VST3/LogLines.h"

namespace Quenmar::WrapperLib::Testing
{
namespace
{

constexpr int kSteps = 16;
constexpr int kStepPitch = 40;
constexpr int kHeight = 100;

std::string SequencerGui()
{
    std::string steps;
    for (int i = 1; i <= kSteps; ++i)
        steps += "<softbar title=\"Step " + std::to_string(i) + "\" param=\"Seq_Step" + std::to_string(i) +
                 "\" x=\"" + std::to_string((i - 1) * kStepPitch) + "\" y=\"0\" w=\"36\" h=\"100\"/>\n";
    // The instrument plays all sixteen steps: its length and playing-step roles stay fixed.
    return R"(<gui syntax_version="1">
  <components x="0" y="0" w="640" h="100">
    <step-sequencer title="Steps" x="0" y="0" w="640" h="100" max-step="16" min-step="16"
                    grid-color="FF808080" current-color="FFFFC000" link="0" accent="0">
      <multiple_params param="Seq_Length"/><multiple_params param="Seq_Length"/>
)" + steps +
           R"(    </step-sequencer>
  </components>
</gui>)";
}

class StepSequencerPanelTest : public InitialisedController
{
protected:
    void SetUp() override
    {
        InitialisedController::SetUp();
        mFile = mFolder.Path() / "sequencer_gui.xml";
        std::ofstream(mFile) << SequencerGui();
    }

    double StepValue(int step)
    {
        const std::optional<uint32_t> id =
            GetParamIdFromName(mController->GetSlotInstrument(0), "Seq_Step" + std::to_string(step));
        EXPECT_TRUE(id.has_value());
        return id ? mController->getParamNormalized(
                        static_cast<Steinberg::Vst::ParamID>(mController->GetHostParamId(*id)))
                  : -1.0;
    }

    static juce::MouseEvent On(juce::Component& step, float x, float y, float downX, float downY)
    {
        JuceQuenmarLib::DeclarativeUI::MouseEventSpec spec;
        spec.mX = x;
        spec.mY = y;
        spec.mMouseDownX = downX;
        spec.mMouseDownY = downY;
        spec.mEventComponent = &step;
        spec.mModifiers = juce::ModifierKeys::leftButtonModifier;
        return JuceQuenmarLib::DeclarativeUI::MakeMouseEvent(spec);
    }

    TempFolder mFolder;
    std::filesystem::path mFile;
};

TEST_F(StepSequencerPanelTest, ALineAcrossTheStepsWritesTheSequencersPitches)
{
    RunOnMessageThread(
        [&]
        {
            JucedViewComp root;
            std::unique_ptr<JucedUIBuilder> builder = mController->MakeUIBuilder(0, "", &root);
            ASSERT_TRUE(builder->BuildUI(mFile.string(), "", "", true, nullptr)) << builder->GetLastError();
            auto* sequencer =
                dynamic_cast<JuceQuenmarLib::StepSequencer*>(builder->FindComponentByName("Steps"));
            ASSERT_NE(sequencer, nullptr);
            ASSERT_EQ(sequencer->getNumChildComponents(), kSteps);
            EXPECT_EQ(sequencer->GetActiveLength(), static_cast<std::size_t>(kSteps));
            sequencer->SelectCurrentTool(JuceQuenmarLib::StepSequencer::kLine);
            // From the bottom of step 1 (the lowest pitch) to the top of step 16 (the highest).
            juce::Component& first = *sequencer->getChildComponent(0);
            const float x = 18.0f;
            first.mouseDown(On(first, x, kHeight, x, kHeight));
            first.mouseDrag(On(first, x + (kSteps - 1) * kStepPitch, 0, x, kHeight));
            first.mouseUp(On(first, x + (kSteps - 1) * kStepPitch, 0, x, kHeight));
            root.DeleteAllSmartChildren();
        });
    for (int step = 1; step <= kSteps; ++step)
        EXPECT_NEAR(StepValue(step), static_cast<double>(step - 1) / (kSteps - 1), 0.02) << "step " << step;
}

} // namespace
} // namespace Quenmar::WrapperLib::Testing
