#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../DeclarativeBinding/BindingTestSupport.h"
#include "../DeclarativeBinding/FakeParameterController.h"
#include "../SmartComponent/ServerPointer.h"
#include "../SmartComponent/SmartComponentTestSupport.h"
#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/MouseEventSpec.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeUI/SmartViewOwner.h"
#include "widgets/ITooltipHidingComponent.h"
#include "widgets/ITooltipMessageDisplay.h"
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
using Testing::MoveServerPointer;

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

/// A message display that records what the managers ask of it.
class FakeMessageDisplay : public juce::Component, public ITooltipMessageDisplay
{
public:
    bool IsBound() const override { return mBound; }
    bool IsPopupActive() const override { return mPopupActive; }
    bool IsTextPopupActive() const override { return mTextPopupActive; }
    int GetShowDescription() const override { return mMode; }
    std::uint32_t GetPopupTextColour() const override { return kPopupText; }
    void ShowMessage(const std::string& text) override { mMessages.push_back(text); }
    void ShowTooltip(const Entries& entries, SmartComponent* component) override
    {
        std::vector<std::string> texts;
        for (const auto& entry : entries)
            texts.push_back(entry.displayName + "|" + entry.valueText);
        mPopups.push_back(texts);
        mPopupComponent = component;
    }
    void AimPopupAt(SmartComponent* component) override { mAimedAt = component; }
    void SetTooltipArmed(bool armed) override { mArmed = armed; }
    void StartPopupDelay(int ms) override
    {
        mDelayRunning = true;
        mDelayMs = ms;
    }
    void StopPopupDelay() override { mDelayRunning = false; }
    bool IsPopupDelayRunning() const override { return mDelayRunning; }
    void SetHoveredView(IViewControlled* view) override { mViews.push_back(view); }
    void HideMessage() override { ++mHides; }

    void Reset()
    {
        mPopupActive = true;
        mTextPopupActive = false;
        mMessages.clear();
        mPopups.clear();
        mPopupComponent = nullptr;
        mAimedAt = nullptr;
        mArmed = false;
        mDelayRunning = false;
        mDelayMs = -1;
        mViews.clear();
        mHides = 0;
    }

    std::string LastMessage() const { return mMessages.empty() ? "<none>" : mMessages.back(); }

    static constexpr std::uint32_t kPopupText = 0xFFFFD040u;

    bool mBound = false;
    bool mPopupActive = true;
    bool mTextPopupActive = false;
    int mMode = 0;
    std::vector<std::string> mMessages;
    std::vector<std::vector<std::string>> mPopups;
    SmartComponent* mPopupComponent = nullptr;
    SmartComponent* mAimedAt = nullptr;
    bool mArmed = false;
    bool mDelayRunning = false;
    int mDelayMs = -1;
    std::vector<IViewControlled*> mViews;
    int mHides = 0;
};

/// A component whose click opens a menu over its tooltip.
class MenuBox : public SmartComponent, public ITooltipHidingComponent
{
public:
    MenuBox() : SmartComponent("Menu") {}
};

/// A window with a panel, a bound knob, a text-tooltip button and a message display.
class TooltipWindow : public DeclarativeUI::Testing::SmartComponentTest
{
protected:
    TooltipWindow()
    {
        // Away from the windows of other GUI tests that share the X server.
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
        mPanel->addAndMakeVisible(mKnob);
        mPanel->AddSmartChild(std::move(knob));

        mButton = &AddChild(*mPanel, "Button", {200, 20, 80, 30});
        mButton->SetBackgroundColour(juce::Colour(0xFF40A040u));
        mButton->mTooltip = "Saves the preset";
        mRegistry.SetTooltipManager(&mManager);
    }

    ~TooltipWindow() override
    {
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

    /// Events sent to the component itself: the X pointer is shared with the
    /// GUI tests that run at the same time.
    static void Enter(SmartComponent& component)
    {
        component.mouseEnter(DeclarativeUI::MakeMouseEvent(DeclarativeUI::MouseEventSpec()));
    }
    static void Leave(SmartComponent& component)
    {
        component.mouseExit(DeclarativeUI::MakeMouseEvent(DeclarativeUI::MouseEventSpec()));
    }
    static void Drag(SmartComponent& component)
    {
        component.mouseDrag(DeclarativeUI::MakeMouseEvent(DeclarativeUI::MouseEventSpec()));
    }

    CutoffGenerator mGenerator;
    Registry mRegistry{mGenerator};
    juce::Component mWindow;
    std::unique_ptr<SmartComponent> mPanel;
    BoundKnob* mKnob = nullptr;
    SmartComponent* mButton = nullptr;
    FakeMessageDisplay mDisplay;
    ParamTooltipManager mManager{&mDisplay};
};

TEST_F(TooltipWindow, TheParameterTextFollowsTheDescriptionModeAndTheViewsSwitches)
{
    struct Case
    {
        const char* name;
        const char* element;
        int mode;
        bool bound;
        bool onlyName;
        bool enabled;
        const char* expect; // "<none>": no text written
    };
    const Case cases[] = {
        {"mode 0: bare names", R"(<knob param="Cutoff"/>)", 0, false, false, true, "Cutoff"},
        {"mode 1: name and value", R"(<knob param="Cutoff"/>)", 1, false, false, true, "Cutoff: 50 %"},
        {"mode 1, name only", R"(<knob param="Cutoff"/>)", 1, false, true, true, "Cutoff"},
        {"mode 2, plain display", R"(<knob param="Cutoff"/>)", 2, false, false, true,
         "Cutoff: Brightness of the filter [50 %]"},
        {"mode 2, name only", R"(<knob param="Cutoff"/>)", 2, false, true, true, "Cutoff [50 %]"},
        {"mode 2, bound display", R"(<knob param="Cutoff"/>)", 2, true, false, true, "50 %"},
        {"tooltip name", R"(<knob param="Cutoff" param-tooltip-name="Filter"/>)", 1, false, false, true,
         "Filter: 50 %"},
        {"description off", R"(<knob param="Cutoff" param-tooltip-desc="false"/>)", 1, false, false, true,
         "<none>"},
        {"tooltip off", R"(<knob param="Cutoff"/>)", 1, false, false, false, "<none>"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        mDisplay.mMessages.clear();
        mDisplay.mViews.clear();
        mDisplay.mHides = 0;
        mDisplay.mMode = test.mode;
        mDisplay.mBound = test.bound;
        mKnob->SetTooltipName("");
        BindKnob(test.element);
        mKnob->mTooltipDisplayOnlyParamName = test.onlyName;
        mKnob->SetTooltipEnabled(test.enabled);

        Enter(*mKnob);
        EXPECT_EQ(mDisplay.LastMessage(), test.expect);
        if (test.bound)
        {
            ASSERT_EQ(mDisplay.mViews.size(), 1u) << "the bound display describes the hovered view";
            EXPECT_EQ(mDisplay.mViews.front(), static_cast<IViewControlled*>(mKnob));
            EXPECT_EQ(mManager.GetCurrent(), mKnob);
        }
        else if (!test.enabled)
            EXPECT_GE(mDisplay.mHides, 1) << "a view without tooltip takes the message down";
        else
            EXPECT_TRUE(mDisplay.mViews.empty());
        Leave(*mKnob);
        EXPECT_EQ(mManager.GetCurrent(), nullptr);
        EXPECT_FALSE(mManager.IsRefreshing());
        if (test.bound)
        {
            ASSERT_EQ(mDisplay.mViews.size(), 2u);
            EXPECT_EQ(mDisplay.mViews.back(), nullptr) << "leaving unbinds the display";
        }
        mKnob->SetTooltipEnabled(true);
        mKnob->mTooltipDisplayOnlyParamName = false;
    }
}

TEST_F(TooltipWindow, TheTextFollowsTheValueWhileTheMouseStays)
{
    mDisplay.mMode = 1;
    BindKnob(R"(<knob param="Cutoff"/>)");
    Enter(*mKnob);
    EXPECT_EQ(mDisplay.LastMessage(), "Cutoff: 50 %");
    EXPECT_TRUE(mManager.IsRefreshing());
    mGenerator.mLast->mValue = 0.75f;
    EXPECT_TRUE(PumpMessagesUntil([this] { return mDisplay.LastMessage() == "Cutoff: 75 %"; }));
    Leave(*mKnob);
    EXPECT_GE(mDisplay.mHides, 1);
    const std::size_t written = mDisplay.mMessages.size();
    PumpMessages(3 * ParamTooltipManager::kRefreshIntervalMs);
    EXPECT_EQ(mDisplay.mMessages.size(), written) << "no refresh once the mouse left";
}

TEST_F(TooltipWindow, HoveringArmsThePopupAndStartsItsDelay)
{
    struct Case
    {
        const char* name;
        const char* element;
        bool popupActive;
        int delayMs;
        bool armed;
        std::size_t popups;
    };
    const Case cases[] = {
        {"popup view, own delay", R"(<knob param="Cutoff" param-tooltip-popup="1"/>)", true, 120, true, 1},
        {"popup view, default delay", R"(<knob param="Cutoff" param-tooltip-popup="1"/>)", true,
         DeclarativeUI::SmartComponent::kDefaultTooltipDelayMs, true, 1},
        {"view without popup", R"(<knob param="Cutoff" param-tooltip-popup="0"/>)", true, 120, false, 0},
        {"popups off on the display", R"(<knob param="Cutoff" param-tooltip-popup="1"/>)", false, 120, false,
         0},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        mDisplay.Reset();
        mDisplay.mPopupActive = test.popupActive;
        mDisplay.mArmed = !test.armed;
        BindKnob(test.element);
        mKnob->mTooltipDelayMs = test.delayMs;
        Enter(*mKnob);
        if (test.popupActive)
            EXPECT_EQ(mDisplay.mArmed, test.armed);
        EXPECT_EQ(mDisplay.mAimedAt, test.armed ? mKnob : nullptr);
        EXPECT_EQ(mDisplay.mDelayRunning, test.armed);
        if (test.armed)
            EXPECT_EQ(mDisplay.mDelayMs, test.delayMs);
        ASSERT_EQ(mDisplay.mPopups.size(), test.popups);
        if (test.popups > 0)
        {
            EXPECT_EQ(mDisplay.mPopups.front(), std::vector<std::string>{"Cutoff|50 %"});
            EXPECT_EQ(mDisplay.mPopupComponent, mKnob);
            // A drag cancels the pending popup.
            Drag(*mKnob);
            EXPECT_FALSE(mDisplay.mDelayRunning);
        }
        Leave(*mKnob);
    }
    EXPECT_EQ(DeclarativeUI::SmartComponent::kDefaultTooltipDelayMs,
              ITooltipMessageDisplay::kDefaultPopupDelayMs);
}

TEST_F(TooltipWindow, TextTooltipsGoToTheMessageDisplayAndItsTextPopup)
{
    TextTooltipManager texts(&mDisplay);
    SmartComponent& silent = AddChild(*mPanel, "Silent", {100, 100, 40, 40});
    texts.AddComponent(silent);
    EXPECT_FALSE(texts.HasComponent(&silent)) << "an empty tooltip is not watched";
    texts.AddComponent(*mButton);
    texts.AddComponent(*mButton);
    EXPECT_EQ(texts.GetComponentCount(), 1u);
    EXPECT_TRUE(mButton->HasListener(&texts));

    for (const bool textPopup : {false, true})
    {
        SCOPED_TRACE(textPopup);
        mDisplay.Reset();
        mDisplay.mTextPopupActive = textPopup;
        mButton->mTooltipDelayMs = 90;
        Enter(*mButton);
        EXPECT_EQ(mDisplay.LastMessage(), "Saves the preset");
        EXPECT_EQ(mDisplay.mArmed, textPopup);
        EXPECT_EQ(mDisplay.mDelayMs, textPopup ? 90 : -1);
        ASSERT_EQ(mDisplay.mPopups.size(), textPopup ? 1u : 0u);
        if (textPopup)
            EXPECT_EQ(mDisplay.mPopups.front(), std::vector<std::string>{"|Saves the preset"});
        Leave(*mButton);
        EXPECT_EQ(mDisplay.mHides, 1);
        // An event about a component it does not watch shows nothing and disarms the popup.
        mDisplay.mArmed = true;
        texts.onSmartComponentMouseEnter(&silent,
                                         DeclarativeUI::MakeMouseEvent(DeclarativeUI::MouseEventSpec()));
        EXPECT_EQ(mDisplay.mMessages.size(), 1u);
        EXPECT_EQ(mDisplay.mArmed, !textPopup);
        EXPECT_THAT(mSmartLog.Messages(), ::testing::Contains(::testing::HasSubstr(
                                              "Component Silent not found in map, should never happen")));
        texts.HideTooltip(0);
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
    ParamTooltipManager::AddComponent(*other, *other, &mManager, record);
    EXPECT_FALSE(mManager.HasComponent(other.get()));
    record.tooltip = true;
    ParamTooltipManager::AddComponent(*other, *other, nullptr, record);
    EXPECT_FALSE(mManager.HasComponent(other.get()));
    ParamTooltipManager::AddComponent(*other, *other, &mManager, record);
    EXPECT_TRUE(mManager.HasComponent(other.get()));
    other.reset();
    EXPECT_EQ(mManager.GetComponentCount(), 1u);

    // Any watched component deleted takes the tooltip down, also one that is not hovered.
    Enter(*mKnob);
    ASSERT_EQ(mManager.GetCurrent(), mKnob);
    auto another = std::make_unique<BoundKnob>("Another", mGenerator, kCutoffId);
    ParamTooltipManager::AddComponent(*another, *another, &mManager, record);
    another.reset();
    EXPECT_EQ(mDisplay.mHides, 1);
    EXPECT_EQ(mManager.GetCurrent(), nullptr);
    EXPECT_FALSE(mManager.IsRefreshing());
    EXPECT_EQ(mManager.GetComponentCount(), 1u);

    // Hovered while deleted: the tooltip goes away with it.
    mDisplay.mHides = 0;
    Enter(*mKnob);
    ASSERT_EQ(mManager.GetCurrent(), mKnob);
    mPanel->DeleteSmartChild(mKnob);
    mKnob = nullptr;
    EXPECT_EQ(mDisplay.mHides, 1);
    EXPECT_EQ(mManager.GetCurrent(), nullptr);
    EXPECT_FALSE(mManager.IsRefreshing());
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
    mDisplay.mMode = 1;
    SmartComponent& plain = AddChild(*mPanel, "Plain", {100, 100, 40, 40});
    SmartViewOwner owner(plain);
    auto view = std::make_unique<SeparateView>(mGenerator, owner);
    Testing::XmlText xml(R"(<knob param="Cutoff"/>)");
    const ParametersAttributes record = ParametersAttributes::Parse(*xml.Root(), "Plain", mRegistry, "param");
    ParamTooltipManager::AddComponent(plain, *view, &mManager, record);
    Enter(plain);
    EXPECT_EQ(mDisplay.LastMessage(), "Cutoff: 50 %");
    Leave(plain);
    view.reset();
    mDisplay.mMessages.clear();
    Enter(plain);
    PumpMessages(2 * ParamTooltipManager::kRefreshIntervalMs);
    EXPECT_TRUE(mDisplay.mMessages.empty());
    Leave(plain);
}

TEST_F(TooltipWindow, ClickingAMenuBoxTakesTheDisplayDown)
{
    auto box = std::make_unique<MenuBox>();
    MenuBox& menu = *box;
    menu.setBounds(100, 100, 60, 20);
    mPanel->addAndMakeVisible(menu);
    mPanel->AddSmartChild(std::move(box));
    menu.mTooltip = "Pick a mode";
    TextTooltipManager texts(&mDisplay);
    texts.AddComponent(menu);
    mDisplay.setVisible(true);
    Enter(menu);
    ASSERT_EQ(texts.GetCurrent(), &menu);
    texts.onSmartComponentClicked(&menu, DeclarativeUI::MakeMouseEvent(DeclarativeUI::MouseEventSpec()));
    EXPECT_EQ(texts.GetCurrent(), nullptr);
    EXPECT_FALSE(texts.IsRefreshing());
    EXPECT_FALSE(mDisplay.isVisible());
    // Any other click makes the component current and shows at once.
    texts.onSmartComponentClicked(mButton, DeclarativeUI::MakeMouseEvent(DeclarativeUI::MouseEventSpec()));
    EXPECT_EQ(texts.GetCurrent(), mButton);
    texts.HideTooltip(0);
}

TEST_F(TooltipWindow, AParameterManagerOnABubbleShowsNothing)
{
    Tooltip bubble;
    ParamTooltipManager params(&bubble);
    Testing::XmlText xml(R"(<knob param="Cutoff"/>)");
    const ParametersAttributes record = ParametersAttributes::Parse(*xml.Root(), "Knob", mRegistry, "param");
    ParamTooltipManager::AddComponent(*mKnob, *mKnob, &params, record);
    params.onSmartComponentMouseEnter(mKnob, DeclarativeUI::MakeMouseEvent(DeclarativeUI::MouseEventSpec()));
    EXPECT_FALSE(bubble.isVisible());
    EXPECT_FALSE(bubble.isOnDesktop());
}

// ---- The speech bubble ------------------------------------------------------------------------

/// Bubble text tooltips over the window; the bubble is its own desktop window.
class BubbleWindow : public TooltipWindow
{
protected:
    BubbleWindow()
    {
        // The real pointer stays off the window unless a case moves it there.
        MoveServerPointer(kAwayFromTheWindow.x, kAwayFromTheWindow.y);
        mTexts.AddComponent(*mButton);
    }
    static constexpr juce::Point<int> kAwayFromTheWindow{0, 0};
    ~BubbleWindow() override { mBubble.removeFromDesktop(); }

    Tooltip mBubble;
    TextTooltipManager mTexts{&mBubble};
};

TEST_F(BubbleWindow, LeavingFadesTheBubbleAfterItsDelayAndAPressCancelsTheFade)
{
    Enter(*mButton);
    ASSERT_TRUE(mBubble.isVisible());
    EXPECT_TRUE(mBubble.isOnDesktop());
    EXPECT_EQ(mBubble.GetLayout().getNumLines(), 1);
    int width = 0;
    int height = 0;
    mBubble.getContentSize(width, height);
    EXPECT_EQ(width, static_cast<int>(mBubble.GetLayout().getWidth()) + Tooltip::kContentMargin);
    EXPECT_LE(width, static_cast<int>(Tooltip::kMaxWidth) + Tooltip::kContentMargin);
    EXPECT_EQ(mBubble.GetExpiry(), 0u);

    const juce::uint32 before = juce::Time::getMillisecondCounter();
    Leave(*mButton);
    EXPECT_GE(mBubble.GetExpiry(), before + TextTooltipManager::kHideDelayMs);
    EXPECT_LE(mBubble.GetExpiry(), juce::Time::getMillisecondCounter() + TextTooltipManager::kHideDelayMs);
    EXPECT_TRUE(mBubble.isVisible()) << "the fade waits for its delay";
    EXPECT_TRUE(PumpMessagesUntil([this] { return !mBubble.isVisible(); }));

    // Shown again, then told to hide: a press on the bubble keeps it up.
    Enter(*mButton);
    ASSERT_TRUE(mBubble.isVisible());
    EXPECT_EQ(mBubble.getAlpha(), 1.0f);
    mBubble.Hide(TextTooltipManager::kHideDelayMs);
    mBubble.mouseDown(DeclarativeUI::MakeMouseEvent(DeclarativeUI::MouseEventSpec()));
    EXPECT_EQ(mBubble.GetExpiry(), 0u);
    PumpMessages(3 * Tooltip::kFadeCheckMs);
    EXPECT_TRUE(mBubble.isVisible());
    mBubble.Hide(0);
    EXPECT_EQ(mBubble.GetExpiry(), 0u) << "no delay: no fade";
}

/// Whatever delay a caller asks the text manager for (the editor's views
/// pass theirs on), its bubble fades after the manager's own delay: none
/// would cancel the fade and leave the bubble up for good.
TEST_F(BubbleWindow, TheTextManagerHidesTheBubbleAfterItsOwnDelayWhateverTheCallerAsks)
{
    for (const int asked : {0, -1, 5000})
    {
        Enter(*mButton);
        ASSERT_TRUE(mBubble.isVisible()) << asked;
        const juce::uint32 before = juce::Time::getMillisecondCounter();
        mTexts.HideTooltip(asked);
        EXPECT_GE(mBubble.GetExpiry(), before + TextTooltipManager::kHideDelayMs) << asked;
        EXPECT_LE(mBubble.GetExpiry(), juce::Time::getMillisecondCounter() + TextTooltipManager::kHideDelayMs)
            << asked;
        EXPECT_EQ(mTexts.GetCurrent(), nullptr) << asked;
        EXPECT_TRUE(PumpMessagesUntil([this] { return !mBubble.isVisible(); })) << asked;
    }
}

// A bubble deleted while it fades (its editor closed) takes its fade along: the fade's snapshot window
// would otherwise stay with JUCE's animator until JUCE shuts down, after the X display is closed.
TEST_F(BubbleWindow, ABubbleDeletedWhileItFadesLeavesNoFadeBehind)
{
    juce::ComponentAnimator& animator = juce::Desktop::getInstance().getAnimator();
    {
        Tooltip fading;
        fading.ShowText(*mButton, "Fading");
        ASSERT_TRUE(PumpMessagesUntil([&fading] { return fading.isShowing(); }));
        fading.Hide(1);
        ASSERT_TRUE(PumpMessagesUntil([&fading] { return !fading.isVisible(); }));
        ASSERT_TRUE(animator.isAnimating());
    }
    EXPECT_FALSE(animator.isAnimating());
}

TEST_F(BubbleWindow, ALongTextWrapsWithinTheBubblesWidth)
{
    mButton->mTooltip =
        "Saves the preset under a new name in the user folder, keeping the original untouched "
        "so that nothing is lost";
    Enter(*mButton);
    EXPECT_GT(mBubble.GetLayout().getNumLines(), 1);
    EXPECT_LE(mBubble.GetLayout().getWidth(), Tooltip::kMaxWidth);
    Leave(*mButton);
}

/// The X pointer moves: the cases of this program never run beside another pointer test.
TEST_F(BubbleWindow, HoveringWithThePointerShowsTheBubbleBesideTheButton)
{
    ASSERT_TRUE(PumpMessagesUntil([this] { return mWindow.isShowing() && mWindow.getPeer() != nullptr; }));
    // A freshly mapped window may miss the first warp: move again until it follows.
    const juce::Point<int> corner{mWindow.getX() + 5, mWindow.getBottom() - 5};
    ASSERT_TRUE(PumpMessagesUntil(
        [&]
        {
            MoveServerPointer(corner.x, corner.y);
            return mPanel->isMouseOver(true);
        }));
    const juce::Rectangle<int> button = mButton->getScreenBounds();
    int step = 0;
    ASSERT_TRUE(PumpMessagesUntil(
        [&]
        {
            const juce::Point<int> centre = button.getCentre().translated(++step % 2, 0);
            MoveServerPointer(centre.x, centre.y);
            return mBubble.isVisible();
        }));
    const juce::Rectangle<int> bubble = mBubble.getScreenBounds();
    EXPECT_TRUE(bubble.expanded(2).intersects(button) || bubble.getBottom() <= button.getY() + 2 ||
                bubble.getY() >= button.getBottom() - 2)
        << "the bubble sits next to the button";
    PumpMessages(100);
    const juce::Image shot = mBubble.createComponentSnapshot(mBubble.getLocalBounds());
    Testing::SavePng(shot, "text_tooltip_bubble.png");
    int dark = 0;
    int light = 0;
    for (int y = 0; y < shot.getHeight(); ++y)
        for (int x = 0; x < shot.getWidth(); ++x)
        {
            const float brightness = shot.getPixelAt(x, y).getBrightness();
            dark += brightness < 0.3f ? 1 : 0;
            light += brightness > 0.7f ? 1 : 0;
        }
    EXPECT_GT(dark, kMinTextPixels);
    EXPECT_GT(light, kMinTextPixels);
    std::system(("import -window root " +
                 juce::File::getCurrentWorkingDirectory()
                     .getChildFile("text_tooltip_screen.png")
                     .getFullPathName()
                     .toStdString() +
                 " 2>/dev/null")
                    .c_str());

    EXPECT_TRUE(PumpMessagesUntil(
        [&]
        {
            MoveServerPointer(kAwayFromTheWindow.x, kAwayFromTheWindow.y);
            return !mBubble.isVisible();
        }));
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib
