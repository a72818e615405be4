// The two-state "ibutton" and its composed kinds.

#include <gtest/gtest.h>

#include "ButtonTestSupport.h"
#include "DeclarativeCore/SignalSlotEntry.h"
#include "widgets/buttons/ButtonComposer.h"
#include "widgets/buttons/IButton.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using DeclarativeUI::Testing::Recorder;

constexpr int kParam = 3;

class IButtonTest : public ButtonFixture
{
};

TEST_F(IButtonTest, PressesFollowTheMonostableAndTriggerSettings)
{
    struct Case
    {
        const char* attributes;
        bool afterDown;
        bool afterUp;
    };
    const Case cases[] = {
        {"", false, true},
        {R"(trig-on-mouse-down="true")", true, true},
        {R"(monostable="true")", true, false},
        // The trigger has no effect on a push button.
        {R"(monostable="true" trig-on-mouse-down="true")", true, false},
    };
    for (const Case& c : cases)
    {
        auto& button =
            Build<IButton>(std::string("<ibutton ") + c.attributes + R"( x="0" y="0" w="40" h="20"/>)");
        button.mouseDown(Event(button));
        EXPECT_EQ(button.GetToggleState(), c.afterDown) << c.attributes;
        button.mouseUp(Event(button));
        EXPECT_EQ(button.GetToggleState(), c.afterUp) << c.attributes;
    }
}

TEST_F(IButtonTest, ABoundButtonWritesItsValuesFollowsTheParameterAndNeverWritesBack)
{
    mModel.Discrete(kParam, 5);
    auto& button = Build<IButton>(
        R"(<ibutton param="3" active-discrete-value="3" inactive-discrete-value="1" x="0" y="0" w="40" h="20"/>)");
    EXPECT_FLOAT_EQ(button.GetActiveValue(), 0.75f);
    EXPECT_FLOAT_EQ(button.GetInactiveValue(), 0.25f);
    Recorder recorder;
    for (const char* signal : {"ToggleStateChanged", "ToggledOn", "ToggledOff"})
        ASSERT_TRUE(recorder.Listen(button, signal, std::string(signal) + ":"));
    Click(button);
    EXPECT_FLOAT_EQ(mModel.mParams[kParam].value, 0.75f);
    Click(button);
    EXPECT_FLOAT_EQ(mModel.mParams[kParam].value, 0.25f);
    mModel.mParams[kParam].edits.clear();
    mModel.Change(kParam, 0.75f);
    EXPECT_TRUE(button.GetToggleState());
    mModel.Change(kParam, 0.5f);
    EXPECT_FALSE(button.GetToggleState());
    EXPECT_TRUE(mModel.mParams[kParam].edits.empty());
    EXPECT_EQ(recorder.mCalls,
              (std::vector<std::string>{"ToggleStateChanged:1", "ToggledOn:", "ToggleStateChanged:0",
                                        "ToggledOff:", "ToggleStateChanged:1",
                                        "ToggledOn:", "ToggleStateChanged:0", "ToggledOff:"}));
    // The state it has already: nothing at all.
    recorder.mCalls.clear();
    button.SetToggleState(false);
    EXPECT_TRUE(recorder.mCalls.empty());
    EXPECT_TRUE(mModel.mParams[kParam].edits.empty());

    mModel.mParams[kParam].takesPresses = true;
    Click(button, true);
    EXPECT_FALSE(button.GetToggleState());
}

TEST_F(IButtonTest, TheOnLookAndItsImageAreTheButtonsOwn)
{
    WriteBytes(mResources / "on.png", PngBytes(10, 10, juce::Colour(0xFF00C000u)));
    auto& button = Build<IButton>(R"(<ibutton x="0" y="0" w="40" h="20" bg-color="0xFF101010"
        active-bg-color="0xFF00FF00" hover-active-bg-color="0xFFFFFF00" active-bg-image="on.png"/>)");
    EXPECT_EQ(&button.GetCurrentDrawable(), &button.GetMainDrawable());
    EXPECT_EQ(button.GetBackgroundImageKey(), "bg-image");
    button.SetToggleState(true);
    EXPECT_EQ(&button.GetCurrentDrawable(), &button.GetActiveDrawable());
    EXPECT_EQ(button.GetActiveDrawable().GetBackground().GetColour(), juce::Colour(0xFF00FF00u));
    EXPECT_EQ(button.GetBackgroundImageKey(), "active-bg-image");
    button.SetSimulatedHover(true);
    EXPECT_EQ(&button.GetCurrentDrawable(), &button.GetHoverActiveDrawable());
    // An unset on-state property falls back to the active look, then to the plain look.
    EXPECT_EQ(button.GetDisableActiveDrawable().GetBackground().GetColour(), juce::Colour(0xFF00FF00u));
    EXPECT_EQ(button.GetActiveDrawable().GetBorderPart().GetColour(), button.GetBorderPart().GetColour());
    EXPECT_EQ(button.GetAttributeTable().Find("active-bg-color")->mGetter(button).AsColour(),
              juce::Colour(0xFF00FF00u));
    EXPECT_EQ(button.GetAttributeTable().GetName(), "ibutton");
}

TEST_F(IButtonTest, TheComposedKindsAreChosenByTypeAndCheckTheirAttributes)
{
    mModel.Discrete(kParam, 4);
    auto& group = Build<MouseGroupIButton>(R"(<ibutton type="mousegroup" x="0" y="0" w="40" h="20"/>)");
    EXPECT_NE(group.GetListener(), nullptr);
    EXPECT_EQ(group.GetAttributeTable().Find("type")->mGetter(group).AsString(), "mousegroup");
    auto& toggle = Build<ToggleSwitchIButton>(
        R"(<ibutton type="toggle-switch" switch-pos="t" switch-active-pos="b" switch-w="10" switch-h="10"
             x="0" y="0" w="40" h="20"/>)");
    EXPECT_EQ(toggle.mPosition, 1);
    EXPECT_EQ(toggle.mActivePosition, 2);
    auto& icon =
        Build<IconIButton>(R"(<ibutton type="icon" icon-auto-position="r" icon-text="+" x="0" y="0" w="40"
        h="20"/>)");
    EXPECT_EQ(icon.mAutoPosition, 8);
    // The tables read the placement texts as the XML does.
    struct Parsed
    {
        const AttributesHolder& button;
        const char* attribute;
        const char* text;
        std::int64_t flags;
    };
    const Parsed parsed[] = {{toggle, "switch-pos", "r", 8},
                             {toggle, "switch-active-pos", "1", 15},
                             {icon, "icon-auto-position", "b", 2}};
    for (const Parsed& p : parsed)
    {
        const AttributeDesc* row = p.button.GetAttributeTable().Find(p.attribute);
        ASSERT_NE(row, nullptr) << p.attribute;
        ASSERT_TRUE(row->mParser) << p.attribute;
        EXPECT_EQ(row->mParser(p.text, "button").AsInt64(), p.flags) << p.attribute;
        EXPECT_THROW(row->mParser("tl", "button"), std::exception) << p.attribute;
    }

    struct Case
    {
        const char* element;
        const char* error;
    };
    const Case errors[] = {
        {R"(<ibutton type="Icon")", "IButton: Button unknown type='Icon'"},
        {R"(<ibutton type="icon" icon-auto-position="a")",
         "[WithIcon] Cannot use '1' as a valid icon-auto-position."},
        {R"(<ibutton type="toggle-switch" switch-pos="tl")", "Bad corner flag"},
        {R"(<ibutton type="increment")", "doesn't control any parameter."},
        {R"(<ibutton type="increment" param="9")", "doesn't control a discrete parameter."},
        {R"(<ibutton type="increment" param="12")", "controls a discrete parameter without values."},
        {R"(<ibutton type="increment" param="3" skip-values="4")",
         ": invalid skipped value 4. Parameter only has 4 discrete values."},
        {R"(<ibutton type="increment" param="3" skip-values="0,1,2,3")",
         ": all its values are skipped; at least one must stay selectable."},
        {R"(<ibutton param="9" active-value="0.5" inactive-value="0.5")",
         ": active-value and inactive-value cannot be the same."},
        {R"(<ibutton param="11")", ": active-value and inactive-value cannot be the same."},
        {R"(<ibutton active-bg-image="none.png")", "Can't find image none.png for component"},
    };
    mModel.Discrete(11, 1);
    mModel.Discrete(12, 0);
    for (const Case& c : errors)
    {
        const std::string error = BuildError(std::string(c.element) + R"( x="0" y="0" w="9" h="9"/>)");
        EXPECT_NE(error.find(c.error), std::string::npos) << c.element << " gave: " << error;
    }
}

TEST_F(IButtonTest, AnIncrementButtonStepsItsParameterAndStaysOffBetweenClicks)
{
    struct Case
    {
        const char* attributes;
        int start;
        std::vector<int> indices;
    };
    const Case cases[] = {
        {"", 2, {3, 0}},
        {R"(wrap="false")", 2, {3, 3}},
        {R"(increment="-1")", 1, {0, 3}},
        {R"(increment="-1" wrap="false")", 1, {0, 0}},
        {R"(increment="5")", 0, {1, 2}},
        {R"(skip-values="1,2")", 0, {3, 0}},
        {R"(trig-on-mouse-down="true")", 0, {1, 2}},
    };
    int id = 40;
    for (const Case& c : cases)
    {
        mModel.Discrete(id, 4, static_cast<float>(c.start) / 3.0f);
        auto& button =
            Build<IncrementIButton>(std::string(R"(<ibutton type="increment" param=")") + std::to_string(id) +
                                    "\" " + c.attributes + R"( x="0" y="0" w="40" h="20"/>)");
        EXPECT_TRUE(button.IsMonostable());
        for (const int expected : c.indices)
        {
            Click(button);
            EXPECT_FALSE(button.GetToggleState());
            EXPECT_FLOAT_EQ(mModel.mParams[id].value, static_cast<float>(expected) / 3.0f) << c.attributes;
            // A change from outside does not turn it on.
            mModel.Change(id, mModel.mParams[id].value);
            EXPECT_FALSE(button.GetToggleState());
        }
        ++id;
    }
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
