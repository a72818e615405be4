// The standard signals and slots every component offers by name, the
// attribute slots and the names that are not standard.

#include "SmartComponentTestSupport.h"

#include "DeclarativeCore/DeclarativeConstants.h"
#include "DeclarativeCore/IRegisterSignalSlotListener.h"
#include "graphics/ComponentFX.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
{
namespace
{

TEST_F(SmartComponentTest, EveryStandardSignalIsMadeOnRequestWithItsSignature)
{
    auto component = Make("Knob", {0, 0, 10, 10});
    const std::map<std::string_view, SignatureType> expected = {{kSignalComponentChanged, e_void_string},
                                                                {kSignalMouseDown, e_void_string},
                                                                {kSignalMouseDownVoid, e_void_void},
                                                                {kSignalMouseUpVoid, e_void_void},
                                                                {kSignalMouseClick, e_void_int},
                                                                {kSignalMouseDoubleClickVoid, e_void_void},
                                                                {kSignalMouseHover, e_void_int},
                                                                {kSignalIsVisible, e_void_void},
                                                                {kSignalIsNotVisible, e_void_void},
                                                                {kSignalVisibilityChanged, e_void_int},
                                                                {kSignalIsShown, e_void_int},
                                                                {kSignalEnablementChanged, e_void_int},
                                                                {kSignalSwitchToVisible, e_void_void},
                                                                {kSignalSwitchToNotVisible, e_void_void},
                                                                {kSignalHeightChanged, e_void_int},
                                                                {kSignalWidthChanged, e_void_int},
                                                                {kSignalComponentDraggedY, e_void_int},
                                                                {kSignalTextChanged, e_void_string},
                                                                {kSignalTextChangedVoid, e_void_void},
                                                                {kSignalNewTooltipMessage, e_void_string}};
    ASSERT_EQ(expected.size(), kStandardSignalNames.size());
    for (std::string_view name : kStandardSignalNames)
    {
        SignalSlotEntry entry;
        ASSERT_TRUE(component->GetSignal(std::string(name), entry)) << name;
        EXPECT_EQ(entry.mType, expected.at(name)) << name;
        // A direct second request keeps the registered signal alive.
        EXPECT_TRUE(component->CreateStandardSignal(std::string(name))) << name;
    }
    SignalSlotEntry entry;
    EXPECT_FALSE(component->GetSignal("NoSuchSignal", entry));
}

TEST_F(SmartComponentTest, ARepeatedRequestForAStandardSignalKeepsItsConnections)
{
    auto button = Make("Button", {0, 0, 40, 20});
    Recorder recorder;
    ASSERT_TRUE(recorder.Listen(*button, "MouseClick", "click"));
    EXPECT_TRUE(button->CreateStandardSignal("MouseClick"));
    const juce::MouseEvent event = MakeMouseEvent(MouseEventSpec());
    button->mouseDown(event);
    button->mouseUp(event);
    EXPECT_EQ(recorder.mCalls, (std::vector<std::string>{"click1", "click0"}));
}

TEST_F(SmartComponentTest, EnablementChangesEmitTheEffectiveState)
{
    auto parent = Make("Parent", {0, 0, 100, 100});
    SmartComponent& child = AddChild(*parent, "Child", {0, 0, 10, 10});
    Recorder recorder;
    ASSERT_TRUE(recorder.Listen(child, "EnablementChanged", "enabled"));
    parent->setEnabled(false);
    parent->setEnabled(true);
    child.setEnabled(false);
    EXPECT_EQ(recorder.mCalls, (std::vector<std::string>{"enabled0", "enabled1", "enabled0"}));
}

struct SlotCase
{
    const char* mSlot;
    std::function<void(Driver&)> mFire;
    std::function<bool(SmartComponent&)> mCheck;
};

TEST_F(SmartComponentTest, TheStandardSlotsActOnTheComponent)
{
    const SlotCase cases[] = {
        {"SetText", [](Driver& d) { d.mText("Cutoff"); },
         [](SmartComponent& c) { return c.GetText() == "Cutoff"; }},
        {"SetTextUpperCase", [](Driver& d) { d.mText("Cutoff"); },
         [](SmartComponent& c) { return c.GetText() == "CUTOFF"; }},
        {"SetTextColor", [](Driver& d) { d.mText("FF102030"); },
         [](SmartComponent& c) { return c.GetTextPart().GetColour() == juce::Colour(0xFF102030); }},
        {"SetTextDisableColor", [](Driver& d) { d.mText("FF102030"); },
         [](SmartComponent& c)
         {
             return c.GetDisabledDrawable().GetTextPart().GetColour() == juce::Colour(0xFF102030) &&
                    c.GetTextPart().GetColour() != juce::Colour(0xFF102030);
         }},
        {"SetBackgroundColor", [](Driver& d) { d.mText("FF00FF00"); },
         [](SmartComponent& c) { return c.GetBackground().GetColour() == juce::Colour(0xFF00FF00); }},
        {"SetBorderColor", [](Driver& d) { d.mText("FF0000FF"); },
         [](SmartComponent& c) { return c.GetBorderPart().GetColour() == juce::Colour(0xFF0000FF); }},
        {"SetForegroundColor", [](Driver& d) { d.mText("80FFFFFF"); },
         [](SmartComponent& c) { return c.GetOverlay().GetColour() == juce::Colour(0x80FFFFFF); }},
        {"DisplayBorder", [](Driver& d) { d.mInt(1); }, [](SmartComponent& c) { return c.GetBorder(); }},
        {"SetUnderlined", [](Driver& d) { d.mInt(2); },
         [](SmartComponent& c) { return c.GetTextPart().GetUnderline(); }},
        {"CloseComponent", [](Driver& d) { d.mText("ignored"); },
         [](SmartComponent& c) { return !c.isVisible(); }},
        {"CloseComponentVoid", [](Driver& d) { d.mVoid(); },
         [](SmartComponent& c) { return !c.isVisible(); }},
        {"OpenOrCloseVoid", [](Driver& d) { d.mVoid(), d.mVoid(); },
         [](SmartComponent& c) { return c.isVisible(); }},
        {"OpenOrClose", [](Driver& d) { d.mInt(0); }, [](SmartComponent& c) { return !c.isVisible(); }},
        {"CloseOrOpen", [](Driver& d) { d.mInt(-3); }, [](SmartComponent& c) { return c.isVisible(); }},
        {"SetHeight", [](Driver& d) { d.mInt(33); }, [](SmartComponent& c) { return c.getHeight() == 33; }},
        {"SetWidth", [](Driver& d) { d.mInt(44); }, [](SmartComponent& c) { return c.getWidth() == 44; }},
        {"SetDisabled", [](Driver& d) { d.mInt(1); }, [](SmartComponent& c) { return !c.isEnabled(); }},
        {"SetEnabled", [](Driver& d) { d.mInt(0); }, [](SmartComponent& c) { return !c.isEnabled(); }},
        {"SetDisabledVoid", [](Driver& d) { d.mVoid(); }, [](SmartComponent& c) { return !c.isEnabled(); }},
        {"SetAlpha", [](Driver& d) { d.mInt(0); }, [](SmartComponent& c) { return c.getAlpha() == 0.0f; }},
        {"SetInterceptMouseClick", [](Driver& d) { d.mInt(-1); },
         [](SmartComponent& c)
         {
             bool self = true, children = true;
             c.getInterceptsMouseClicks(self, children);
             return !self && !children;
         }},
        {"SetNotInterceptMouseClickAllowClickOnChildren", [](Driver& d) { d.mInt(-1); },
         [](SmartComponent& c)
         {
             bool self = true, children = false;
             c.getInterceptsMouseClicks(self, children);
             return !self && children;
         }},
        {"SetInterceptMouseClickAllowClickOnChildren", [](Driver& d) { d.mInt(0); },
         [](SmartComponent& c)
         {
             bool self = true, children = false;
             c.getInterceptsMouseClicks(self, children);
             return !self && children;
         }},
        {"TooltipDisplayOnlyParamName", [](Driver& d) { d.mInt(1); },
         [](SmartComponent& c) { return c.mTooltipDisplayOnlyParamName; }},
        {"SimulateMouseHover", [](Driver& d) { d.mInt(1); },
         [](SmartComponent& c) { return c.IsHighlighted(); }},
    };
    for (const SlotCase& c : cases)
    {
        auto component = Make("Target", {0, 0, 10, 10});
        component->setVisible(true);
        Driver driver;
        SignalSlotEntry slot;
        ASSERT_TRUE(component->GetSlot(c.mSlot, slot)) << c.mSlot;
        const char* signal = nullptr;
        switch (slot.mType)
        {
        case e_void_void:
            signal = "Void";
            break;
        case e_void_int:
            signal = "Int";
            break;
        case e_void_string:
            signal = "Text";
            break;
        default:
            FAIL() << c.mSlot;
        }
        ASSERT_TRUE(SignalConnector(driver, *component).Connect(signal, c.mSlot)) << c.mSlot;
        c.mFire(driver);
        EXPECT_TRUE(c.mCheck(*component)) << c.mSlot;
    }
}

TEST_F(SmartComponentTest, SimulatedClicksGoThroughTheComponentsOwnHandlers)
{
    auto button = Make("Button", {0, 0, 10, 10});
    Driver driver;
    RecordingListener listener;
    button->AddListener(&listener);
    ASSERT_TRUE(SignalConnector(driver, *button).Connect("Void", "SimulateMouseClick"));
    driver.mVoid();
    EXPECT_EQ(listener.mEvents, (std::vector<std::string>{"down:Button", "clicked:Button", "up:Button"}));
}

struct CamelCase
{
    const char* mSlotTail;
    const char* mAttribute;
};

TEST_F(SmartComponentTest, CamelCaseNamesBecomeHyphenatedAttributeNames)
{
    const CamelCase cases[] = {{"BgImageMarginX", "bg-image-margin-x"},
                               {"TooltipDelayMs", "tooltip-delay-ms"},
                               {"TextColor", "text-color"},
                               {"URLText", "url-text"},
                               {"ColorRGB", "color-rgb"},
                               {"X", "x"},
                               {"bgColor", "bg-color"}};
    for (const CamelCase& c : cases)
        EXPECT_EQ(SmartComponent::CamelCaseToAttributeName(c.mSlotTail), c.mAttribute) << c.mSlotTail;
}

TEST_F(SmartComponentTest, AttributeSlotsSetAttributesOfTheComponentsTableByName)
{
    auto component = Make("Knob", {0, 0, 100, 40});
    Driver driver;
    SignalConnector connector(driver, *component);
    ASSERT_TRUE(connector.Connect("Text", "SetBgColor"));
    ASSERT_TRUE(connector.Connect("Int", "SetBorder"));
    ASSERT_TRUE(connector.Connect("TextInt", "SetAttributeInt"));
    ASSERT_TRUE(connector.Connect("TextDouble", "SetAttributeDouble"));
    ASSERT_TRUE(connector.Connect("TextText", "SetAttributeStr"));
    driver.mText("FF112233");
    driver.mInt(1);
    driver.mTextDouble("rounded-corners-size", 6.0);
    driver.mTextText("text", "Drive");
    EXPECT_EQ(component->GetBackground().GetColour(), juce::Colour(0xFF112233));
    EXPECT_TRUE(component->GetBorder());
    EXPECT_FLOAT_EQ(component->GetRoundedCornersSize(), 6.0f);
    EXPECT_EQ(component->GetText(), "Drive");

    driver.mTextInt("no-such-attribute", 3);
    EXPECT_TRUE(mSmartLog.HasMessage(
        "Slot SetAttributeInt: attribute 'no-such-attribute' not found in component Knob"));
    EXPECT_FALSE(connector.Connect("Double", "SetNoSuchThing"));
    EXPECT_TRUE(
        mSmartLog.HasMessage("Slot SetNoSuchThing: attribute 'no-such-thing' not found in component 'Knob'"));
    EXPECT_TRUE(LoggedEndingWith("this slot has not been created: SetNoSuchThing"));
    SignalSlotEntry entry;
    EXPECT_FALSE(component->GetSlot("Set", entry));
}

TEST_F(SmartComponentTest, EffectSwitchesExistForEachEffectOnlyAndRedrawAfreshWhenSwitchedOn)
{
    auto component = Make("Panel", {0, 0, 100, 40});
    SignalSlotEntry entry;
    EXPECT_FALSE(component->GetSlot("ActivateComponentFX_1", entry));
    auto effects = std::make_unique<ComponentFXStack>();
    effects->Append(std::make_unique<ComponentDropShadow>(*component, *component));
    component->SetEffects(std::move(effects));
    EXPECT_FALSE(component->GetSlot("ActivateComponentFX_0", entry));
    EXPECT_FALSE(component->GetSlot("ActivateComponentFX_2", entry));
    Driver driver;
    ASSERT_TRUE(SignalConnector(driver, *component).Connect("Int", "ActivateComponentFX_1"));
    driver.mInt(0);
    EXPECT_FALSE(component->GetEffects()->GetEffects()[0]->IsOn());
    driver.mInt(1);
    EXPECT_TRUE(component->GetEffects()->GetEffects()[0]->IsOn());
}

/// A parameter view that knows one signal and one slot of its own.
class ViewRegistrar : public IRegisterSignalSlotListener
{
public:
    bool OnSignalRequested(ISignalSlotHolder& component, const std::string& name) override
    {
        if (name != "ParameterValueChanged")
            return false;
        component.GetSignalsPart()->RegisterSignal<double>(name, &mValueChanged);
        return true;
    }
    bool OnSlotRequested(ISignalSlotHolder& component, const std::string& name) override
    {
        if (name != "ResetParam")
            return false;
        component.GetSlotsPart()->RegisterSlot<>(name, std::function<void()>([this] { ++mResets; }));
        return true;
    }
    boost::signals2::signal<void(double)> mValueChanged;
    int mResets = 0;
};

TEST_F(SmartComponentTest, NamesThatAreNotStandardAreAskedOfTheParameterView)
{
    auto knob = Make("Knob", {0, 0, 10, 10});
    ViewRegistrar view;
    SignalSlotEntry entry;
    EXPECT_FALSE(knob->GetSignal("ParameterValueChanged", entry));

    knob->SetViewControlled(nullptr, &view);
    EXPECT_TRUE(knob->GetSignal("ParameterValueChanged", entry));
    EXPECT_EQ(entry.mType, e_void_double);
    Driver driver;
    ASSERT_TRUE(SignalConnector(driver, *knob).Connect("Void", "ResetParam"));
    driver.mVoid();
    EXPECT_EQ(view.mResets, 1);
    knob->SetViewControlled(nullptr, nullptr);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
