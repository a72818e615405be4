// The plain button: toggle and push behaviour under the mouse, its signals
// and slots, and the reading of its attributes.

#include <cstdlib>

#include <gtest/gtest.h>

#include "ButtonTestSupport.h"
#include "DeclarativeCore/SignalSlotEntry.h"
#include "widgets/buttons/Button.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using DeclarativeUI::SmartComponent;
using DeclarativeUI::Testing::Recorder;

class ButtonTest : public ButtonFixture
{
protected:
    /// Runs mouse steps on a built button and returns the state after each:
    /// "d"/"u" press and release, "D"/"U" with the right button, "o" a
    /// release with the pointer outside.
    std::string Run(Button& button, const std::string& steps)
    {
        std::string states;
        for (const char step : steps)
        {
            const bool right = step == 'D' || step == 'U';
            button.SetSimulatedHover(step != 'o');
            if (step == 'd' || step == 'D')
                button.mouseDown(Event(button, right));
            else
                button.mouseUp(Event(button, right));
            states += button.GetToggleState() ? '1' : '0';
        }
        return states;
    }

    template <class... Args, class... Values>
    static void CallSlot(DeclarativeUI::SmartComponent& widget, const std::string& name, Values&&... args)
    {
        DeclarativeUI::SignalSlotEntry entry;
        ASSERT_TRUE(widget.GetSlot(name, entry)) << name;
        boost::any_cast<std::function<void(Args...)>>(entry.mValue)(std::forward<Values>(args)...);
    }
};

TEST_F(ButtonTest, EachKindOfButtonFollowsThePressesAsItsAttributesSay)
{
    struct Case
    {
        const char* attributes;
        const char* steps;
        const char* states;
    };
    const Case cases[] = {
        // A toggle flips on release, once per click.
        {"", "dudu", "0110"},
        // ... or on press when it triggers on mouse-down.
        {R"(istrigonmousedown="true")", "dudu", "1100"},
        // A push button is on from press to release.
        {R"(monostable="true")", "dudu", "1010"},
        // Momentary without trigger-on-press: the mouse never turns it on.
        {R"(monostable="true" istrigonmousedown="false")", "dudu", "0000"},
        {R"(monostable="false")", "du", "01"},
        // A release outside is no click; a push button still goes off.
        {"", "do", "00"},
        {R"(monostable="true")", "do", "10"},
        // Mouse-button filters.
        {R"(right-click-only="true")", "duDU", "0001"},
        {R"(left-click-only="true")", "DUdu", "0001"},
    };
    for (const Case& c : cases)
    {
        Button& button = Build<Button>(std::string("<button ") + c.attributes +
                                       R"( x="0" y="0" w="60" h="20" bg-color="0xFF303030"/>)");
        EXPECT_EQ(Run(button, c.steps), c.states) << c.attributes << " / " << c.steps;
    }
}

TEST_F(ButtonTest, APushButtonSignalsOnThenOffAndAStatusOnEveryChangeRequest)
{
    Button& button = Build<Button>(R"(<button monostable="true" x="0" y="0" w="60" h="20"/>)");
    Recorder recorder;
    for (const char* signal : {"ToggleStateChanged", "ToggleStateChangedInverted", "ToggleOn", "ToggleOff",
                               "ToggleStatus", "ToggleStatusInverted"})
        ASSERT_TRUE(recorder.Listen(button, signal, std::string(signal) + ":"));
    DeclarativeUI::Testing::RecordingListener listener;
    button.AddListener(&listener);
    Click(button);
    EXPECT_EQ(recorder.mCalls,
              (std::vector<std::string>{"ToggleStateChanged:1", "ToggleStateChangedInverted:0",
                                        "ToggleOn:", "ToggleStatus:1", "ToggleStatusInverted:0",
                                        "ToggleStateChanged:0", "ToggleStateChangedInverted:1",
                                        "ToggleOff:", "ToggleStatus:0", "ToggleStatusInverted:1"}));
    button.RemoveListener(&listener);

    // Switching on a button that is on: only the status.
    recorder.mCalls.clear();
    CallSlot<>(button, "SwitchOn");
    recorder.mCalls.clear();
    CallSlot<>(button, "SwitchOn");
    EXPECT_EQ(recorder.mCalls, (std::vector<std::string>{"ToggleStatus:1", "ToggleStatusInverted:0"}));
    button.InitAfterAllGUILoaded();
    EXPECT_EQ(recorder.mCalls.back(), "ToggleStatusInverted:0");
}

TEST_F(ButtonTest, TheStateSlotsReadTheirArgumentsAsDocumented)
{
    Button& button = Build<Button>(R"(<button x="0" y="0" w="60" h="20"/>)");
    struct Case
    {
        const char* slot;
        double value;
        bool state;
    };
    const Case doubles[] = {{"ChangeToggleStateBasedOnMiddle", 0.5, false},
                            {"ChangeToggleStateBasedOnMiddle", 0.5000001, true},
                            {"ChangeToggleStateBasedOnMiddle", 0.0, false},
                            {"ChangeToggleStateBasedOnMiddle", std::nan(""), true}};
    for (const Case& c : doubles)
    {
        CallSlot<double>(button, c.slot, c.value);
        EXPECT_EQ(button.GetToggleState(), c.state) << c.value;
    }
    CallSlot<int>(button, "ChangeToggleState", 0);
    EXPECT_FALSE(button.GetToggleState());
    CallSlot<int>(button, "ChangeToggleStateReversed", 0);
    EXPECT_TRUE(button.GetToggleState());
    CallSlot<>(button, "InverseToggleState");
    EXPECT_FALSE(button.GetToggleState());
}

TEST_F(ButtonTest, StateColoursAndTextsFollowTheStateAndTheColourSlots)
{
    Button& button = Build<Button>(R"(<button x="0" y="0" w="80" h="20" bg-color="0xFF101010" text="Off"
        text-color="0xFFAAAAAA" bg-active-color="0xFF20A020" text-color-active="0xFF000000" text-active="On"/>)");
    EXPECT_EQ(button.GetText(), "Off");
    button.SetToggleState(true);
    EXPECT_EQ(button.GetText(), "On");
    EXPECT_EQ(button.GetBackground().GetColour(), juce::Colour(0xFF20A020u));
    EXPECT_EQ(button.GetTextPart().GetColour(), juce::Colour(0xFF000000u));
    button.SetToggleState(false);
    EXPECT_EQ(button.GetText(), "Off");
    EXPECT_EQ(button.GetBackground().GetColour(), juce::Colour(0xFF101010u));
    EXPECT_EQ(button.GetTextPart().GetColour(), juce::Colour(0xFFAAAAAAu));

    CallSlot<const std::string&>(button, "SetBackgroundColorInactive", "FF0000FF");
    EXPECT_EQ(button.GetBackground().GetColour(), juce::Colour(0xFF0000FFu));
    CallSlot<const std::string&>(button, "SetTextColorActive", "0xFFFF0000");
    button.SetToggleState(true);
    EXPECT_EQ(button.GetTextPart().GetColour(), juce::Colour(0xFFFF0000u));
    // A text that is no colour becomes the unset marker.
    CallSlot<const std::string&>(button, "SetTextColorActive", "zz");
    EXPECT_EQ(button.GetTextPart().GetColour(), juce::Colour(0x00FFFFFFu));
}

TEST_F(ButtonTest, OnTextColourShowsAtOnceWhileOnAndWaitsWhileOff)
{
    Button& button = Build<Button>(R"(<button x="0" y="0" w="80" h="20" text="T" text-color="0xFFAAAAAA"/>)");
    button.SetOnTextColour(juce::Colour(0xFF00FF00u));
    EXPECT_EQ(button.GetTextPart().GetColour(), juce::Colour(0xFFAAAAAAu));
    button.SetToggleState(true);
    EXPECT_EQ(button.GetTextPart().GetColour(), juce::Colour(0xFF00FF00u));
    button.SetOnTextColour(juce::Colour(0xFFFF0000u));
    EXPECT_EQ(button.GetTextPart().GetColour(), juce::Colour(0xFFFF0000u));
}

TEST_F(ButtonTest, AnIconButtonShowsTheActiveTextInTheIconPlaceWhileOn)
{
    Button& button = Build<Button>(R"(<icon-button x="0" y="0" w="80" h="20" icon-text="A" text-active="B"
        icon-font="DejaVuSans.ttf"/>)");
    EXPECT_TRUE(button.GetIcon().isIcon);
    EXPECT_EQ(button.GetIcon().text, "A");
    button.SetToggleState(true);
    EXPECT_EQ(button.GetIcon().text, "B");
    button.SetToggleState(false);
    EXPECT_EQ(button.GetIcon().text, "A");
    EXPECT_EQ(button.createAccessibilityHandler()->getRole(), juce::AccessibilityRole::button);
    // The icon defaults of an icon button.
    EXPECT_EQ(button.GetRoundedCorners(), 15);
    EXPECT_EQ(button.mDisableColour, juce::Colour(0x80FFFFFFu));
}

TEST_F(ButtonTest, HitTestingFollowsTheBackgroundWithoutImages)
{
    Button& opaque = Build<Button>(R"(<button x="0" y="0" w="40" h="20" bg-color="0xFF303030"/>)");
    Button& clear = Build<Button>(R"(<button x="0" y="30" w="40" h="20"/>)");
    Button& clearNoAlpha = Build<Button>(R"(<button x="0" y="60" w="40" h="20" alpha-hit-test="false"/>)");
    EXPECT_TRUE(opaque.hitTest(5, 5));
    EXPECT_FALSE(clear.hitTest(5, 5));
    EXPECT_TRUE(clearNoAlpha.hitTest(5, 5));
}

TEST_F(ButtonTest, ADisabledButtonShowsItsDisabledImageElseItsLookUnderTheDisabledColour)
{
    WriteBytes(mResources / "off.png", PngBytes(8, 8, juce::Colour(0xFF2040E0u)));
    WriteBytes(mResources / "grey.png", PngBytes(8, 8, juce::Colour(0xFF808080u)));
    Button& pictured =
        Build<Button>(R"(<button x="0" y="0" w="40" h="20" img-off="off.png" img-disable="grey.png"/>)");
    Button& plain = Build<Button>(R"(<button x="0" y="30" w="40" h="20" bg-color="0xFF000000"
        disable-color="0x80FFFFFF"/>)");
    Button& tinted = Build<Button>(R"(<button x="0" y="60" w="40" h="20" img-off="off.png"
        disable-color="0xFFFF0000"/>)");
    auto centre = [](Button& button)
    { return button.createComponentSnapshot(button.getLocalBounds()).getPixelAt(20, 10); };
    EXPECT_EQ(centre(pictured), juce::Colour(0xFF2040E0u));
    EXPECT_EQ(centre(plain), juce::Colour(0xFF000000u));
    for (Button* button : {&pictured, &plain, &tinted})
        button->setEnabled(false);
    auto near = [](juce::Colour actual, juce::Colour expected)
    {
        return std::abs(actual.getRed() - expected.getRed()) <= 2 &&
               std::abs(actual.getGreen() - expected.getGreen()) <= 2 &&
               std::abs(actual.getBlue() - expected.getBlue()) <= 2;
    };
    // The disabled image, drawn under the (default) disabled colour.
    const juce::Colour veil(SmartComponent::kDefaultDisableColour);
    EXPECT_PRED2(near, centre(pictured), juce::Colour(0xFF808080u).overlaidWith(veil));
    // Without images: the disabled look's overlay and the disabled fill.
    const juce::Colour white(0x80FFFFFFu);
    EXPECT_PRED2(near, centre(plain), juce::Colours::black.overlaidWith(white).overlaidWith(white));
    EXPECT_EQ(centre(tinted), juce::Colour(0xFFFF0000u));
}

TEST_F(ButtonTest, TheReadersTakeWhatTheElementSaysAndRefuseWhatCannotWork)
{
    const ToggleAttributes paths = Button::GetToggleAttribute(
        Parse(R"(<button img-path="img/k" no-hover-img="true" img-on="x.png"/>)"), mRegistry);
    EXPECT_EQ(paths.imageOn, "x.png");
    EXPECT_EQ(paths.imageHoverOn, "x.png");
    EXPECT_EQ(paths.imageOff, "img/kOff.png");
    EXPECT_EQ(paths.imageHoverOff, "img/kOff.png");
    const ToggleAttributes hover = Button::GetToggleAttribute(Parse(R"(<button img-path="p_"/>)"), mRegistry);
    EXPECT_EQ(hover.imageHoverOn, "p_HoverOn.png");

    const ToggleAttributes fx = Button::GetToggleAttribute(
        Parse(R"(<button fx1="drop" fx1-on="false" fx1-on-state-on="true" fx3="inner"/>)"), mRegistry);
    ASSERT_EQ(fx.fxStates.size(), 1u);
    EXPECT_EQ(fx.fxStates[0], std::make_pair(false, true));

    const ToggleAttributes monostable =
        Button::GetToggleAttribute(Parse(R"(<button monostable="false"/>)"), mRegistry);
    EXPECT_TRUE(monostable.bistable);
    EXPECT_FALSE(monostable.triggerOnMouseDown);

    const IconAttributes rotated =
        Button::GetIconAttribute(Parse(R"(<icon-button icon-rotation="90"/>)"), mRegistry);
    EXPECT_FLOAT_EQ(rotated.rotation, 1.5707964f);
    EXPECT_EQ(rotated.fontName, "fontawesome-webfont.ttf");

    SwitchAttributes knob;
    Button::GetSwitchAttributes(mRegistry, Parse(R"(<button switch="1" switch-w="10" switch-position="r"
                                      switch-shadow-color="0xFF00FF00" switch-shadow-radius="0"/>)"),
                                knob);
    EXPECT_TRUE(knob.on);
    EXPECT_EQ(knob.width, 10.0f);
    EXPECT_EQ(knob.position, 8);
    EXPECT_EQ(knob.shadowColour, juce::Colour(0x80000000u));

    struct Case
    {
        const char* element;
        const char* error;
    };
    const Case errors[] = {
        {R"(<button left-click-only="true" right-click-only="true"/>)",
         "Does not support both left-click-only and right-click-only used together."},
        {R"(<button text-color-active="0x00FFFFFF"/>)", "Cannot use transparentwhite colour for attribute "
                                                        "text-color-active on component button as it is the "
                                                        "default value"},
        {R"(<icon-button icon-margin="4" icon-margin-after="2"/>)",
         "icon-button: Can't set icon-margin if icon-margin-before or icon-margin-after is set."},
        {R"(<icon-button icon-x="2" vertical-icon="false"/>)",
         "icon-button: icon-[x/y/w/h] incompatible with icon-margin, vertical-icon and text-before-icon."},
        {R"(<icon-button icon-rotation="361"/>)", "too big"},
        {R"(<button monostable="maybe"/>)", "Invalid argument for attribute monostable"},
        {R"(<button img-on="missing.png"/>)", "Can't find image for button"},
    };
    for (const Case& c : errors)
    {
        const std::string error = BuildError(
            std::string(c.element).insert(std::string(c.element).find(' '), R"( x="0" y="0" w="10" h="10")"));
        EXPECT_NE(error.find(c.error), std::string::npos) << c.element << " gave: " << error;
    }
}

TEST_F(ButtonTest, TheAttributeTableReadsAndWritesTheButtonsSettings)
{
    Button& button = Build<Button>(R"(<button x="0" y="0" w="40" h="20" monostable="true"/>)");
    const AttributeTable& table = button.GetAttributeTable();
    ASSERT_NE(table.Find("monostable"), nullptr);
    EXPECT_TRUE(table.Find("monostable")->mGetter(button).AsBool());
    table.Find("monostable")->mSetter(button, AttributeValue(false));
    EXPECT_TRUE(button.IsToggle());
    table.Find("text-active")->mSetter(button, AttributeValue(std::string("Yes")));
    button.SetToggleState(true);
    EXPECT_EQ(button.GetText(), "Yes");
    // The drawable attributes are still there.
    EXPECT_NE(table.Find("bg-color"), nullptr);
    EXPECT_NE(table.Find("switch-border-thickness"), nullptr);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
