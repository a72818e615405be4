#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../SmartComponent/SmartComponentTestSupport.h"
#include "FakeParameterController.h"
#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeCore/SignalSlotEntry.h"
#include "DeclarativeUI/SmartViewOwner.h"
#include "Midi/IMidiAssignmentManager.h"
#include "Midi/MidiAssignable.h"
#include "jucequenmarlib/tests/utils/LearningManager.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{
namespace
{

/// A parameter model of one value: edits are recorded, and a change from
/// outside tells the view, as the plug-in's controllers do.
class ModelController : public JuceQuenmarLib::Testing::FakeParameterController
{
public:
    ModelController(int id, IViewControlled* view, std::vector<std::string>& calls)
        : FakeParameterController(id, {}), mCalls(calls), mView(view)
    {
    }
    float GetValue() const override { return mValue; }
    std::string GetValueText() const override
    {
        return std::to_string(static_cast<int>(mValue * 100.0f)) + " %";
    }
    bool BeginEdit() override
    {
        mCalls.push_back("begin");
        return true;
    }
    bool EndEdit() override
    {
        mCalls.push_back("end");
        return true;
    }
    void SetValue(float value, bool refresh) override
    {
        mCalls.push_back("set " + std::to_string(static_cast<int>(value * 100.0f)));
        mValue = value;
        if (refresh)
            mView->UpdateViewFromModel(GetParamId());
    }
    void ChangeFromModel(float value)
    {
        mValue = value;
        mView->UpdateViewFromModel(GetParamId());
    }

private:
    std::vector<std::string>& mCalls;
    IViewControlled* mView;
    float mValue = 0.5f;
};

class ModelGenerator : public IParameterControllerGenerator
{
public:
    std::unique_ptr<IParameterController> CreateParamController(int id, IViewOwner*,
                                                                IViewControlled* view) override
    {
        auto controller = std::make_unique<ModelController>(id, view, mCalls);
        mLast = controller.get();
        return controller;
    }
    void RetargetParamController(IParameterController&, int, IViewControlled*) override {}

    std::vector<std::string> mCalls;
    ModelController* mLast = nullptr;
};

/// A widget that shows its parameter's value as its text.
class ValueLabel : public SmartComponent, public SmartViewOwner, public IViewControlled
{
public:
    ValueLabel(const std::string& name, IParameterControllerGenerator& generator, int paramId)
        : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
          IViewControlled(&generator, paramId, this)
    {
    }
    void UpdateViewFromModel(int paramId) override
    {
        ++mUpdates;
        SetText(GetParamValueText(paramId));
    }
    int mUpdates = 0;
};

class BoundWidget : public Testing::SmartComponentTest
{
protected:
    ModelGenerator mGenerator;
};

TEST_F(BoundWidget, TheWidgetShowsModelChangesAndEditsAsOneGesture)
{
    auto panel = Make("panel", {0, 0, 160, 60});
    panel->GetMainDrawable().SetBackgroundColour(juce::Colour(0xFF202020u));
    auto label = std::make_unique<ValueLabel>("Cutoff", mGenerator, 12);
    ValueLabel& view = *label;
    EXPECT_EQ(view.GetViewControlled(), &view);
    view.setBounds(10, 10, 140, 40);
    view.SetBackgroundColour(juce::Colour(0xFF2060C0u));
    view.SetTextColour(juce::Colours::white);
    panel->addAndMakeVisible(label.get());
    panel->AddSmartChild(std::move(label));

    view.RefreshAllParams();
    EXPECT_EQ(view.GetText(), "50 %");
    mGenerator.mLast->ChangeFromModel(0.75f);
    EXPECT_EQ(view.GetText(), "75 %");
    const int updatesBefore = view.mUpdates;

    // An edit is one gesture; the model does not echo it, the explicit refresh redraws once.
    view.EditParamValue(12, 0.25f, true);
    EXPECT_EQ(mGenerator.mCalls, (std::vector<std::string>{"begin", "set 25", "end"}));
    EXPECT_EQ(view.mUpdates, updatesBefore + 1);
    EXPECT_EQ(view.GetText(), "25 %");

    // The component finds the view's parameter slots and signals by name.
    SignalSlotEntry entry;
    ASSERT_TRUE(view.GetSlot("SetParamValue", entry));
    boost::any_cast<std::function<void(double)>>(entry.mValue)(0.9);
    EXPECT_EQ(view.GetText(), "90 %");
    EXPECT_TRUE(view.GetSignal("ParameterValueChanged", entry));

    const juce::Image image = panel->createComponentSnapshot(panel->getLocalBounds());
    JuceQuenmarLib::Testing::SavePng(image, "bound_widget.png");
    EXPECT_EQ(image.getPixelAt(14, 14), juce::Colour(0xFF2060C0u));
}

// While MIDI learn is on, the bound widget is tinted over its own look, and the one waiting for
// learn is outlined in black; a disabled widget shows its plain look.
TEST_F(BoundWidget, MidiLearnTintsAndOutlinesTheWidget)
{
    JuceQuenmarLib::Testing::LearningManager manager;
    struct AssignableController : ModelController
    {
        using ModelController::ModelController;
        bool IsMidiAssignable() const override { return true; }
    };
    struct AssignableGenerator : ModelGenerator
    {
        std::unique_ptr<IParameterController> CreateParamController(int id, IViewOwner*,
                                                                    IViewControlled* view) override
        {
            return std::make_unique<AssignableController>(id, view, mCalls);
        }
    } generator;
    auto panel = Make("panel", {0, 0, 160, 60});
    panel->GetMainDrawable().SetBackgroundColour(juce::Colour(0xFF202020u));
    auto label = std::make_unique<ValueLabel>("Cutoff", generator, 12);
    ValueLabel& view = *label;
    view.setBounds(10, 10, 140, 40);
    view.SetBackgroundColour(juce::Colour(0xFFFFFFFFu));
    panel->addAndMakeVisible(label.get());
    panel->AddSmartChild(std::move(label));
    view.InitMidiAssignables(&manager, &view);

    MidiAssignable& handle = view.GetMidiAssignable(12);
    handle.SetLearnActive(true);
    handle.SetLearnSelected(true);
    const juce::Image learning = panel->createComponentSnapshot(panel->getLocalBounds());
    JuceQuenmarLib::Testing::SavePng(learning, "midi_learn_overlay.png");
    // White under blue-violet at half alpha; the outline at the edge is black under the tint.
    const juce::Colour tinted =
        juce::Colours::white.overlaidWith(juce::Colour(MidiAssignable::kUnassignedColour));
    const juce::Colour inside = learning.getPixelAt(80, 30);
    EXPECT_NEAR(inside.getRed(), tinted.getRed(), 2);
    EXPECT_NEAR(inside.getGreen(), tinted.getGreen(), 2);
    EXPECT_NEAR(inside.getBlue(), tinted.getBlue(), 2);
    EXPECT_LT(learning.getPixelAt(11, 30).getGreen(), 40) << "the outline";

    view.setEnabled(false);
    const juce::Image disabled = panel->createComponentSnapshot(panel->getLocalBounds());
    EXPECT_GT(disabled.getPixelAt(80, 30).getGreen(), 250) << "no tint on a disabled widget";
}

TEST_F(BoundWidget, DestroyingTheViewUnlinksTheComponent)
{
    SmartComponent component("plain");
    {
        struct LinkedView : SmartViewOwner, IViewControlled
        {
            LinkedView(SmartComponent& c, IParameterControllerGenerator& g)
                : SmartViewOwner(c), IViewControlled(&g, 3, this)
            {
            }
            void UpdateViewFromModel(int) override {}
        } view(component, mGenerator);
        EXPECT_NE(component.GetViewControlled(), nullptr);
    }
    EXPECT_EQ(component.GetViewControlled(), nullptr);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
