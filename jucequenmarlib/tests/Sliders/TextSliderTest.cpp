#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../SmartComponent/ServerPointer.h"
#include "../SmartComponent/SmartComponentTestSupport.h"
#include "SliderTestSupport.h"
#include "widgets/sliders/Sliders.h"
#include "widgets/sliders/views/TextSlider.h"

namespace Quenmar::JuceQuenmarLib
{
namespace
{

using Testing::FakeParam;
using Testing::MouseAt;
using Testing::SliderXml;

/// Time for the editor's posted notifications.
constexpr int kEditorNoticeMs = 30;

/// Text sliders in a window, so that they can hold the keyboard focus.
class TextSliderTest : public Testing::SliderFixture
{
protected:
    TextSliderTest()
    {
        mWindow.setBounds(40, 600, 300, 60);
        mWindow.addToDesktop(juce::ComponentPeer::windowIsTemporary);
        mWindow.setVisible(true);
    }

    ~TextSliderTest() override
    {
        if (mSlider != nullptr)
            mWindow.removeChildComponent(mSlider.get());
        mWindow.removeFromDesktop();
    }

    TextSlider& Build(const std::string& element)
    {
        if (mSlider != nullptr)
            mWindow.removeChildComponent(mSlider.get());
        mXml = std::make_unique<SliderXml>(element);
        mSlider = CreateSlider(mXml->Root(), "Text", nullptr, mRegistry);
        mWindow.addAndMakeVisible(mSlider.get());
        mSlider->setBounds(10, 10, 200, 30);
        mSlider->GetTextPart().SetBounds({0.0f, 0.0f, 200.0f, 30.0f});
        mSlider->UpdateAfterChildrenLoading();
        auto& slider = dynamic_cast<TextSlider&>(*mSlider);
        slider.mDisplayedValue = -1.0f;
        slider.UpdateViewFromModel(slider.GetMainParamId());
        return slider;
    }

    /// A press on the slider (which takes the focus), then the keys typed.
    void Type(TextSlider& slider, const std::string& keys)
    {
        // Notifications of an earlier edit (the editor losing the focus) first.
        DeclarativeUI::Testing::PumpMessages(kEditorNoticeMs);
        slider.mouseDown(MouseAt(slider, 5, 5, juce::ModifierKeys::leftButtonModifier, 5, 5));
        slider.mouseUp(MouseAt(slider, 5, 5, 0, 5, 5));
        for (const char key : keys)
            slider.keyPressed(juce::KeyPress(key, juce::ModifierKeys(), static_cast<juce::juce_wchar>(key)));
        // The editor tells of its changes through the message loop.
        DeclarativeUI::Testing::PumpMessages(kEditorNoticeMs);
    }

    juce::Component mWindow;
    std::unique_ptr<SliderXml> mXml;
    std::unique_ptr<ISlider> mSlider;
};

TEST_F(TextSliderTest, TheTextShowsTableTextsNamesNumbersUnitsAndPrefixes)
{
    struct Case
    {
        const char* element;
        float value;
        const char* text;
    };
    const Case cases[] = {
        {R"(<textslider param="Cutoff" precision-displayed="1"/>)", 0.5f, "10010.0"},
        {R"(<textslider param="Cutoff" precision-displayed="0" display-unit="1"/>)", 0.5f, "10010 Hz"},
        {R"(<textslider param="Cutoff" precision-displayed="0" display-unit="1" unit="hertz"/>)", 0.5f,
         "10010 hertz"},
        {R"(<textslider param="Cutoff" precision-displayed="0" unit="hertz"/>)", 0.5f, "10010"},
        {R"(<textslider param="Cutoff" display-mapping="0"/>)", 0.5f, "0.500"},
        {R"(<textslider param="Cutoff" text-for-value="0.5;Centre" precision-displayed="0"/>)", 0.5f,
         "Centre"},
        {R"(<textslider param="Cutoff" text-for-value="0.5;Centre" precision-displayed="0"/>)", 0.25f,
         "5015"},
        {R"(<textslider param="Cutoff" text-for-value="0.25;a;b" precision-displayed="0"/>)", 0.25f, "a;b"},
        {R"(<textslider param="Level" text-prefix="Vol " precision-displayed="2"/>)", 0.75f, "Vol 0.75"},
        {R"(<textslider param="Wave" display-unit="1" unit="wave"/>)", 0.5f, "Square wave"},
        {R"(<textslider param="Level" reverse="1" text-for-value="0.5;Half"/>)", 0.5f, "Half"},
    };
    for (const Case& c : cases)
    {
        mModel.Get(kCutoff).value = c.value;
        mModel.Get(kLevel).value = c.value;
        mModel.Get(kWave).value = c.value;
        const TextSlider& slider = Build(c.element);
        EXPECT_EQ(slider.GetText(), c.text) << c.element;
    }
    EXPECT_EQ(Testing::ThrownMessage([&] { Build(R"(<textslider param="Level" text-for-value="0.5"/>)"); }),
              "text-for-value attribute malformed in Text. Should be 'value_in_float;text'.");
}

TEST_F(TextSliderTest, ValueNamesAreAnalysedForNumbersAndOrder)
{
    struct Case
    {
        std::vector<std::string> names;
        bool numeric;
        int order;
    };
    const Case cases[] = {
        {{"0", "0.5", "1", "2"}, true, 1},
        {{"8", "4", "2", "1"}, true, 2},
        {{"3", "1", "2"}, true, 0},
        {{"Saw", "Square", "Sine"}, false, 0},
        {{"7"}, true, 1},
    };
    for (const Case& c : cases)
    {
        mModel.Get(kSteps).names = c.names;
        const TextSlider& slider = Build(R"(<textslider param="Steps"/>)");
        EXPECT_EQ(slider.mValueListNumeric, c.numeric) << c.names.front();
        if (c.numeric)
            EXPECT_EQ(slider.mValueListOrder, c.order) << c.names.front();
    }
}

TEST_F(TextSliderTest, TypedNumbersAreReadInTheUnitsOfTheText)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> names;
        const char* typed;
        bool applied;
        float expected;
    };
    const Case cases[] = {
        {"rising: first name at least the number", {"0", "0.5", "1", "2"}, "0.7", true, 2.0f / 3.0f},
        {"rising: above all names gives the last", {"0", "0.5", "1", "2"}, "5", true, 1.0f},
        {"rising: below all names gives the first", {"0", "0.5", "1", "2"}, "-1", true, 0.0f},
        {"falling: first name at most the number", {"8", "4", "2", "1"}, "3", true, 2.0f / 3.0f},
        {"unordered: only an exact match", {"3", "1", "2"}, "4", false, 0.0f},
        {"unordered: exact match", {"3", "1", "2"}, "2", true, 1.0f},
        {"names: the number is an index", {"Saw", "Square", "Sine"}, "1", true, 0.5f},
        {"names: a negative index gives the first", {"Saw", "Square", "Sine"}, "-2", true, 0.0f},
        {"names: a large index gives the last", {"Saw", "Square", "Sine"}, "9", true, 1.0f},
    };
    for (const Case& c : cases)
    {
        FakeParam& steps = mModel.Get(kSteps);
        steps.names = c.names;
        steps.value = 0.0f;
        TextSlider& slider = Build(R"(<textslider param="Steps"/>)");
        Type(slider, c.typed);
        ASSERT_TRUE(slider.mEditing) << c.name;
        EXPECT_EQ(slider.GetEditor().getText().toStdString(), c.typed) << c.name;
        slider.OnEditorReturnKey();
        EXPECT_EQ(slider.mEditing, !c.applied) << c.name;
        EXPECT_NEAR(steps.value, c.expected, 1e-6f) << c.name;
    }
}

TEST_F(TextSliderTest, ContinuousValuesGoThroughTheMappingAndTheEditorTakesOnlyNumbers)
{
    FakeParam& cutoff = mModel.Get(kCutoff);
    TextSlider& slider = Build(R"(<textslider param="Cutoff" display-unit="1"/>)");
    Type(slider, "7");
    EXPECT_TRUE(slider.mEditing);
    slider.GetEditor().insertTextAtCaret("x1234567");
    EXPECT_EQ(slider.GetEditor().getText().toStdString(), "712345");
    slider.GetEditor().setText("10010", false);
    slider.OnEditorReturnKey();
    EXPECT_NEAR(cutoff.value, 0.5f, 1e-6f);
    EXPECT_FALSE(slider.mEditing);
    EXPECT_FALSE(slider.mHasFocus);

    // Escape while editing closes without applying.
    Type(slider, "5");
    ASSERT_TRUE(slider.mEditing);
    slider.textEditorEscapeKeyPressed(slider.GetEditor());
    EXPECT_FALSE(slider.mEditing);
    EXPECT_NEAR(cutoff.value, 0.5f, 1e-6f);

    // A letter drops the focus; the editor stays closed.
    Type(slider, "");
    EXPECT_TRUE(slider.mHasFocus);
    slider.keyPressed(juce::KeyPress('a', juce::ModifierKeys(), 'a'));
    EXPECT_FALSE(slider.mHasFocus);
    EXPECT_FALSE(slider.mEditing);

    // Not kbd-editable: presses take no focus and keys open nothing.
    TextSlider& locked = Build(R"(<textslider param="Cutoff" kbd-editable="0"/>)");
    Type(locked, "7");
    EXPECT_FALSE(locked.mHasFocus);
    EXPECT_FALSE(locked.mEditing);
}

TEST_F(TextSliderTest, APressElsewhereEndsEditing)
{
    TextSlider& slider = Build(R"(<textslider param="Level"/>)");
    Type(slider, "3");
    ASSERT_TRUE(slider.mEditing);
    juce::Component other;
    other.setBounds(0, 0, 10, 10);
    slider.mouseDown(MouseAt(other, 1, 1, juce::ModifierKeys::leftButtonModifier));
    EXPECT_FALSE(slider.mEditing);
}

TEST_F(TextSliderTest, ASliderDestroyedBeforeItsPostedRegistrationIsNotAddedToTheDesktop)
{
    // The press posts the slider's registration as a global mouse listener;
    // the slider goes before the message loop runs it.
    for (int round = 0; round < 3; ++round)
    {
        TextSlider& slider = Build(R"(<textslider param="Level"/>)");
        slider.mouseDown(MouseAt(slider, 5, 5, juce::ModifierKeys::leftButtonModifier, 5, 5));
        slider.mouseUp(MouseAt(slider, 5, 5, 0, 5, 5));
        mWindow.removeChildComponent(mSlider.get());
        mSlider.reset();
    }
    DeclarativeUI::Testing::PumpMessages(50);
    // The desktop tells its global listeners of pointer moves; a destroyed
    // slider among them would be called here.
    ::Quenmar::JuceQuenmarLib::Testing::MoveServerPointer(juce::Point<int>{200, 620});
    DeclarativeUI::Testing::PumpMessages(150);
    ::Quenmar::JuceQuenmarLib::Testing::MoveServerPointer(juce::Point<int>{210, 630});
    DeclarativeUI::Testing::PumpMessages(150);

    // A living slider closes its editor on a press it hears on another component.
    TextSlider& living = Build(R"(<textslider param="Level"/>)");
    Type(living, "4");
    ASSERT_TRUE(living.mEditing);
    DeclarativeUI::Testing::PumpMessages(50);
    juce::Component other;
    other.setBounds(250, 10, 20, 20);
    living.mouseDown(MouseAt(other, 1, 1, juce::ModifierKeys::leftButtonModifier));
    EXPECT_FALSE(living.mEditing);
}

TEST_F(TextSliderTest, SpansGrowFromTheCentreAlongTheBottom)
{
    TextSlider& slider = Build(R"(<textslider param="Level" span-height="0.2"/>)");
    slider.GetBackground().SetColour(juce::Colours::black);
    slider.SetTextDisplay(false);
    juce::Image image(juce::Image::ARGB, 200, 30, true);
    {
        juce::Graphics g(image);
        slider.PaintSpan(g, 0.3f, 1.0f, juce::Colours::white, juce::Colours::transparentBlack, false);
    }
    // Thickness 6, one pixel above the bottom; from the centre to one pixel
    // short of the right edge.
    EXPECT_GT(image.getPixelAt(100, 26).getBrightness(), 0.5f);
    EXPECT_GT(image.getPixelAt(198, 26).getBrightness(), 0.5f);
    EXPECT_LT(image.getPixelAt(99, 26).getAlpha(), 128);
    EXPECT_LT(image.getPixelAt(199, 26).getAlpha(), 128);
    EXPECT_LT(image.getPixelAt(150, 29).getAlpha(), 128);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib

namespace Quenmar::JuceQuenmarLib
{
namespace
{

TEST_F(TextSliderTest, AHoverTextColourAppliesWhereTheHoverLookHasNone)
{
    mXml = std::make_unique<SliderXml>(
        R"(<textslider title="Text" x="0" y="0" w="100" h="20" param="Level" text-color="ff808080"
                       text-color-hover="ffff0000"/>)");
    std::unique_ptr<ISlider> slider = CreateSlider(mXml->Root(), "Text", nullptr, mRegistry);
    DeclarativeUI::SmartComponent::GetSmartComponentAttribute(&mXml->Root(), *slider, mRegistry);
    EXPECT_EQ(slider->GetHoverDrawable().GetTextPart().GetColour(), juce::Colour(0xffff0000u));
    EXPECT_TRUE(slider->GetRepaintsOnMouseActivity());
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib

namespace Quenmar::JuceQuenmarLib
{
namespace
{

int CountPixels(const juce::Image& image, juce::Rectangle<int> area, juce::Colour wanted)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const juce::Colour pixel = image.getPixelAt(x, y);
            if (pixel.getAlpha() > 200 && std::abs(pixel.getRed() - wanted.getRed()) < 40 &&
                std::abs(pixel.getGreen() - wanted.getGreen()) < 40 &&
                std::abs(pixel.getBlue() - wanted.getBlue()) < 40)
                ++count;
        }
    return count;
}

TEST_F(TextSliderTest, ArrowsSitAtTheRightEndInTheirColourAndTheTextMakesRoom)
{
    // The icon font's arrows by default.
    EXPECT_EQ(
        Build(
            R"(<textslider param="Level" display-arrows="1" arrows-color="ffff2020" arrows-font="DejaVu Sans"/>)")
            .mArrowIcon,
        "\xEE\xA9\x8A");
    TextSlider& slider = Build(R"(<textslider param="Level" display-arrows="1" arrows-color="ffff2020"
                                              arrows-size="20" arrows-font="DejaVu Sans" arrow-icon="&#x25C6;"/>)");
    EXPECT_EQ(slider.GetTextPart().GetBounds().getWidth(), 190.0f) << "half the icon is kept free";
    const juce::Colour red(0xffff2020u);
    const juce::Colour green(0xff20ff20u);

    juce::Image shot = slider.createComponentSnapshot(slider.getLocalBounds(), false, 1.0f);
    const juce::File png = juce::File::getCurrentWorkingDirectory().getChildFile("text-slider-arrows.png");
    png.deleteFile();
    juce::FileOutputStream out(png);
    ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(shot, out));
    EXPECT_GT(CountPixels(shot, {170, 0, 30, 30}, red), 10);
    EXPECT_EQ(CountPixels(shot, {0, 0, 150, 30}, red), 0);

    // The slot recolours it; a text that is no colour hides it.
    DeclarativeUI::SignalSlotEntry entry;
    EXPECT_TRUE(slider.GetSlot("SetArrowsColor", entry));
    slider.SetArrowsColor("ff20ff20");
    shot = slider.createComponentSnapshot(slider.getLocalBounds(), false, 1.0f);
    EXPECT_GT(CountPixels(shot, {170, 0, 30, 30}, green), 10);
    slider.SetArrowsColor("no colour");
    shot = slider.createComponentSnapshot(slider.getLocalBounds(), false, 1.0f);
    EXPECT_EQ(CountPixels(shot, {170, 0, 30, 30}, green), 0);

    EXPECT_THAT(Testing::ThrownMessage([&] { Build(R"(<textslider param="Level" display-arrows="1"/>)"); }),
                ::testing::HasSubstr("arrows-color"));
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib
