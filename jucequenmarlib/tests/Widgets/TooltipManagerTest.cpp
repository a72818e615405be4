#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../DeclarativeBinding/BindingTestSupport.h"
#include "../DeclarativeBinding/FakeParameterController.h"
#include "../SmartComponent/SmartComponentTestSupport.h"
#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/MouseEventSpec.h"
#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartViewOwner.h"
#include "widgets/ParamTooltipManager.h"
#include "widgets/ParameterWidgetBinding.h"
#include "widgets/TextTooltipManager.h"
#include "widgets/Tooltip.h"

namespace Quenmar::JuceQuenmarLib
{
namespace
{

using DeclarativeUI::IParameterController;
using DeclarativeUI::IParameterControllerGenerator;
using DeclarativeUI::IViewControlled;
using DeclarativeUI::IViewOwner;
using DeclarativeUI::ParametersAttributes;
using DeclarativeUI::SmartComponent;
using DeclarativeUI::SmartViewOwner;
using DeclarativeUI::Testing::PumpMessages;
using DeclarativeUI::Testing::PumpMessagesUntil;

constexpr int kCutoffId = 12;
/// Light pixels that a line of tooltip text makes at least.
constexpr int kMinTextPixels = 40;

/// A parameter with a name, a description and a value text.
class CutoffController : public Testing::FakeParameterController
{
public:
    explicit CutoffController(int id) : FakeParameterController(id, {}) {}
    float GetValue() const override { return mValue; }
    const std::string& GetName() const override { return mName; }
    const std::string& GetTitle() const override { return mName; }
    const std::string& GetDescription() const override { return mDescription; }
    std::string GetValueText() const override
    {
        return std::to_string(static_cast<int>(mValue * 100.0f)) + " %";
    }

    float mValue = 0.5f;

private:
    std::string mName = "Cutoff";
    std::string mDescription = "Brightness of the filter";
};

class CutoffGenerator : public IParameterControllerGenerator
{
public:
    std::unique_ptr<IParameterController> CreateParamController(int id, IViewOwner*,
                                                                IViewControlled*) override
    {
        auto controller = std::make_unique<CutoffController>(id);
        mLast = controller.get();
        return controller;
    }
    void RetargetParamController(IParameterController&, int, IViewControlled*) override {}
    CutoffController* mLast = nullptr;
};

/// A knob-like widget bound to one parameter.
class BoundKnob : public SmartComponent, public SmartViewOwner, public IViewControlled
{
public:
    BoundKnob(const std::string& name, IParameterControllerGenerator& generator, int paramId)
        : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
          IViewControlled(&generator, paramId, this)
    {
    }
    void UpdateViewFromModel(int) override { repaint(); }
};

class Registry : public DeclarativeUI::SShared
{
public:
    explicit Registry(IParameterControllerGenerator& generator)
    {
        SetParamControllerGenerator(&generator);
        SetParamIdResolver([](const std::string&, const std::string& name, bool&)
                           { return name == "Cutoff" ? kCutoffId : -1; });
    }
};

/// A window with a panel, a bound knob, a text-tooltip button and the tooltip display.
class TooltipWindow : public DeclarativeUI::Testing::SmartComponentTest
{
protected:
    TooltipWindow()
    {
        // Away from the windows of other GUI tests that share the X server
        // and move its pointer.
        mWindow.setBounds(900, 560, 320, 200);
        mWindow.addToDesktop(juce::ComponentPeer::windowIsTemporary);
        mWindow.setVisible(true);
        mPanel = Make("Panel", {0, 0, 320, 200});
        mPanel->GetMainDrawable().SetBackgroundColour(juce::Colour(0xFF303030u));
        mWindow.addAndMakeVisible(mPanel.get());

        auto knob = std::make_unique<BoundKnob>("Knob", mGenerator, kCutoffId);
        mKnob = knob.get();
        mKnob->setBounds(20, 20, 60, 60);
        mKnob->SetBackgroundColour(juce::Colour(0xFF2060C0u));
        mKnob->mTooltipDelayMs = 0;
        mKnob->mTooltipOffsetY = 4;
        mPanel->addAndMakeVisible(mKnob);
        mPanel->AddSmartChild(std::move(knob));

        mButton = &AddChild(*mPanel, "Button", {200, 20, 80, 30});
        mButton->mTooltip = "Saves the preset";

        mPanel->addChildComponent(mDisplay);
        mDisplay.setBounds(10, 160, 10, 10);
        mRegistry.SetTooltipManager(&mManager);
    }

    ~TooltipWindow() override
    {
        mPanel->removeChildComponent(&mDisplay);
        mWindow.removeChildComponent(mPanel.get());
        mWindow.removeFromDesktop();
    }

    /// Binds the knob as a widget creator does, from its element.
    void BindKnob(const std::string& element)
    {
        Testing::XmlText xml(element);
        ParametersAttributes record = ParametersAttributes::Parse(*xml.Root(), "Knob", mRegistry, "param");
        ParameterWidgetBinding::Bind(*xml.Root(), "Knob", mRegistry, record, *mKnob, *mKnob, *mKnob, nullptr,
                                     false);
    }

    /// The pointer enters or leaves the component. Sent to the component
    /// itself: the X server's pointer is shared with the GUI tests that run
    /// at the same time, and they move it.
    static void Enter(SmartComponent& component)
    {
        component.mouseEnter(DeclarativeUI::MakeMouseEvent(DeclarativeUI::MouseEventSpec()));
    }
    static void Leave(SmartComponent& component)
    {
        component.mouseExit(DeclarativeUI::MakeMouseEvent(DeclarativeUI::MouseEventSpec()));
    }

    std::vector<std::string> ShownTexts() const
    {
        std::vector<std::string> texts;
        if (mDisplay.isVisible())
            for (const Tooltip::Line& line : mDisplay.GetLines())
                texts.push_back(line.text);
        return texts;
    }

    CutoffGenerator mGenerator;
    Registry mRegistry{mGenerator};
    juce::Component mWindow;
    std::unique_ptr<SmartComponent> mPanel;
    BoundKnob* mKnob = nullptr;
    SmartComponent* mButton = nullptr;
    Tooltip mDisplay{"Tooltip"};
    ParamTooltipManager mManager{mDisplay};
};

TEST_F(TooltipWindow, TheTooltipShowsTheBoundViewsEntriesWhileTheMouseIsOverIt)
{
    struct Case
    {
        const char* name;
        const char* element;
        TooltipManager::DisplayMode mode;
        bool onlyName;
        bool enabled;
        std::vector<std::string> expect;
        bool besideTheKnob;
    };
    const Case cases[] = {
        {"name and value in the fixed display",
         R"(<knob param="Cutoff"/>)",
         TooltipManager::DisplayMode::Values,
         false,
         true,
         {"Cutoff: 50 %"},
         false},
        {"tooltip name, popup beside the knob",
         R"(<knob param="Cutoff" param-tooltip-name="Filter" param-tooltip-popup="true"/>)",
         TooltipManager::DisplayMode::Values,
         false,
         true,
         {"Filter: 50 %"},
         true},
        {"only the name",
         R"(<knob param="Cutoff"/>)",
         TooltipManager::DisplayMode::Values,
         true,
         true,
         {"Cutoff"},
         false},
        {"description mode",
         R"(<knob param="Cutoff"/>)",
         TooltipManager::DisplayMode::Descriptions,
         false,
         true,
         {"Cutoff: Brightness of the filter"},
         false},
        {"description mode, switched off by the element",
         R"(<knob param="Cutoff" param-tooltip-desc="false"/>)",
         TooltipManager::DisplayMode::Descriptions,
         false,
         true,
         {"Cutoff: 50 %"},
         false},
        {"the view's tooltip off",
         R"(<knob param="Cutoff"/>)",
         TooltipManager::DisplayMode::Values,
         false,
         false,
         {},
         false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        mKnob->SetTooltipName("");
        mKnob->SetTooltipPopup(false);
        // A fixed display stays where the GUI put it.
        mDisplay.setTopLeftPosition(10, 160);
        BindKnob(test.element);
        ASSERT_TRUE(mManager.HasComponent(mKnob));
        mManager.SetDisplayMode(test.mode);
        mKnob->mTooltipDisplayOnlyParamName = test.onlyName;
        mKnob->SetTooltipEnabled(test.enabled);

        Enter(*mKnob);
        EXPECT_EQ(ShownTexts(), test.expect);
        if (!test.expect.empty())
        {
            const juce::Rectangle<int> bounds = mDisplay.getBounds();
            EXPECT_EQ(bounds.getPosition(),
                      test.besideTheKnob ? juce::Point<int>(20, 84) : juce::Point<int>(10, 160));
        }
        // The value changes while the mouse stays: the tooltip follows.
        mGenerator.mLast->mValue = 0.75f;
        if (test.enabled && test.mode == TooltipManager::DisplayMode::Values && !test.onlyName)
        {
            PumpMessagesUntil(
                [this]
                {
                    const std::vector<std::string> shown = ShownTexts();
                    return shown.size() == 1 && shown.front().find("75 %") != std::string::npos;
                });
            const std::vector<std::string> texts = ShownTexts();
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_NE(texts.front().find("75 %"), std::string::npos);
        }
        if (std::string(test.name) == "tooltip name, popup beside the knob")
        {
            mPanel->repaint();
            PumpMessages(50);
            const juce::Image image = mWindow.createComponentSnapshot(mWindow.getLocalBounds());
            Testing::SavePng(image, "param_tooltip_popup.png");
            // The tooltip's dark panel lies below the knob, its light text on it.
            const juce::Rectangle<int> shown = mDisplay.getBounds();
            EXPECT_LT(image.getPixelAt(shown.getCentreX(), shown.getBottom() - 2).getBrightness(),
                      image.getPixelAt(200, 150).getBrightness());
            int lightPixels = 0;
            for (int y = shown.getY() + 2; y < shown.getBottom() - 2; ++y)
                for (int x = shown.getX() + 2; x < shown.getRight() - 2; ++x)
                    lightPixels += image.getPixelAt(x, y).getBrightness() > 0.8f ? 1 : 0;
            EXPECT_GT(lightPixels, kMinTextPixels) << "the text is drawn";
        }
        Leave(*mKnob);
        EXPECT_FALSE(mDisplay.isVisible()) << "leaving the knob hides the tooltip";
        mGenerator.mLast->mValue = 0.5f;
    }
}

TEST_F(TooltipWindow, AComponentIsRegisteredOnceAndForgottenWhenDeleted)
{
    BindKnob(R"(<knob param="Cutoff"/>)");
    BindKnob(R"(<knob param="Cutoff"/>)");
    EXPECT_EQ(mManager.GetComponentCount(), 1u);
    EXPECT_TRUE(mKnob->HasListener(&mManager));

    // An element with its tooltip switched off is not registered; no manager, nothing either.
    Testing::XmlText off(R"(<knob param="Cutoff" param-tooltip="0"/>)");
    auto other = std::make_unique<BoundKnob>("Other", mGenerator, kCutoffId);
    ParametersAttributes record = ParametersAttributes::Parse(*off.Root(), "Other", mRegistry, "param");
    TooltipManager::AddComponent(*other, *other, &mManager, record);
    EXPECT_FALSE(mManager.HasComponent(other.get()));
    record.tooltip = true;
    TooltipManager::AddComponent(*other, *other, nullptr, record);
    EXPECT_FALSE(mManager.HasComponent(other.get()));
    TooltipManager::AddComponent(*other, *other, &mManager, record);
    EXPECT_TRUE(mManager.HasComponent(other.get()));
    other.reset();
    EXPECT_EQ(mManager.GetComponentCount(), 1u);

    // Hovered while deleted: the tooltip goes away with it.
    Enter(*mKnob);
    ASSERT_TRUE(mDisplay.isVisible());
    mPanel->DeleteSmartChild(mKnob);
    mKnob = nullptr;
    EXPECT_FALSE(mDisplay.isVisible());
    EXPECT_EQ(mManager.GetComponentCount(), 0u);
}

/// A view kept beside its widget rather than mixed into it.
class SeparateView : public IViewControlled
{
public:
    SeparateView(IParameterControllerGenerator& generator, IViewOwner& owner)
        : IViewControlled(&generator, kCutoffId, &owner)
    {
    }
    void UpdateViewFromModel(int) override {}
};

TEST_F(TooltipWindow, AViewDestroyedBeforeItsComponentShowsNothing)
{
    SmartComponent& plain = AddChild(*mPanel, "Plain", {100, 100, 40, 40});
    plain.mTooltipDelayMs = 0;
    SmartViewOwner owner(plain);
    auto view = std::make_unique<SeparateView>(mGenerator, owner);
    Testing::XmlText xml(R"(<knob param="Cutoff"/>)");
    const ParametersAttributes record = ParametersAttributes::Parse(*xml.Root(), "Plain", mRegistry, "param");
    TooltipManager::AddComponent(plain, *view, &mManager, record);
    Enter(plain);
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{"Cutoff: 50 %"});
    Leave(plain);
    view.reset();
    Enter(plain);
    EXPECT_TRUE(ShownTexts().empty());
    PumpMessages(80);
    EXPECT_TRUE(ShownTexts().empty());
    Leave(plain);
}

TEST_F(TooltipWindow, TheTextTooltipManagerShowsAComponentsOwnTooltip)
{
    TextTooltipManager texts(mDisplay);
    texts.AddComponent(*mButton);
    texts.AddComponent(*mButton);
    EXPECT_TRUE(mButton->HasListener(&texts));
    Enter(*mButton);
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{"Saves the preset"});
    mPanel->repaint();
    PumpMessages(50);
    Testing::SavePng(mWindow.createComponentSnapshot(mWindow.getLocalBounds()), "text_tooltip.png");
    Leave(*mButton);
    EXPECT_TRUE(ShownTexts().empty());
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib
