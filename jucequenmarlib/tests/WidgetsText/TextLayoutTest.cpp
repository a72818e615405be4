// The rich text widget: its node vocabulary and errors, the joining of text
// written over several lines, the style each run takes (nested fonts, sizes
// at a GUI scale), parameter values that follow their parameter, and what
// it paints.

#include <gtest/gtest.h>

#include "../GraphicsMedia/GraphicsTestSupport.h"
#include "../SmartComponent/SmartComponentTestSupport.h"
#include "DeclarativeCore/GuiScaleSource.h"
#include "DeclarativeCore/SShared.h"
#include "ModelParameters.h"
#include "widgets/textbox/TextLayout.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using DeclarativeUI::SShared;

constexpr int kCutoff = 3;
constexpr int kPatchName = 4;

/// A parameter whose display text is its value with one decimal.
class ValueTextController : public ModelController
{
public:
    ValueTextController(int id, DeclarativeUI::IViewControlled* view, ModelParameter& parameter)
        : ModelController(id, view, parameter), mParameter(parameter)
    {
    }
    std::string GetValueText() const override
    {
        return juce::String(mParameter.value, 1).toStdString() + " Hz";
    }

private:
    ModelParameter& mParameter;
};

class ValueTextGenerator : public ModelGenerator
{
public:
    std::unique_ptr<DeclarativeUI::IParameterController>
    CreateParamController(int id, DeclarativeUI::IViewOwner*, DeclarativeUI::IViewControlled* view) override
    {
        return std::make_unique<ValueTextController>(id, view, mParameters[id]);
    }
};

class TextLayoutTest : public DeclarativeUI::Testing::SmartComponentTest
{
protected:
    TextLayoutTest()
    {
        mModel.Discrete(kCutoff, {}, "Cutoff").value = 440.0f;
        ModelParameter& name = mModel.Data(kPatchName, 8);
        name.name = "PatchName";
        name.data = {'B', 'r', 'a', 's', 's', 0, 0, 0};
        mRegistry.SetParamControllerGenerator(&mModel);
        mRegistry.SetParamIdResolver(
            [](const std::string& component, const std::string& name, bool&)
            {
                EXPECT_EQ(component, "TextLayout");
                return name == "Cutoff" ? kCutoff : name == "PatchName" ? kPatchName : -1;
            });
        mRegistry.AddColourConstant("Accent", 0xFF2040D0u, false);
        mRegistry.AddDoubleConstant("Big", 20.0, false);
        mRegistry.AddStringConstant("Unit", "semitones", false);
        mRegistry.AddStringConstant("FilterParamName", "Cutoff", false);
    }

    rapidxml::xml_node<>& Parse(const std::string& text)
    {
        mBuffers.emplace_back(text.begin(), text.end());
        mBuffers.back().push_back('\0');
        mDocuments.emplace_back(std::make_unique<rapidxml::xml_document<>>());
        mDocuments.back()->parse<0>(mBuffers.back().data());
        return *mDocuments.back()->first_node();
    }
    std::unique_ptr<TextLayout> Make(const std::string& element)
    {
        auto layout = TextLayout::Create(Parse(element), "layout", mRegistry);
        layout->setBounds(0, 0, 300, 120);
        layout->GetTextPart().SetColour(juce::Colours::white);
        return layout;
    }
    std::string ErrorOf(const std::string& element)
    {
        try
        {
            auto layout = Make(element);
            layout->UpdateAfterChildrenLoading();
        }
        catch (const std::exception& error)
        {
            return error.what();
        }
        return {};
    }
    static std::string Texts(const TextLayout& layout)
    {
        std::string all;
        for (const TextLayout::Run& run : layout.GetRuns())
            all += "[" + layout.GetRunText(run) + "]";
        return all;
    }

    std::vector<std::vector<char>> mBuffers;
    std::vector<std::unique_ptr<rapidxml::xml_document<>>> mDocuments;
    SShared mRegistry;
    ValueTextGenerator mModel;
};

TEST_F(TextLayoutTest, TextOverSeveralLinesJoinsWithoutItsIndentation)
{
    const struct
    {
        std::string text;
        std::string expected;
    } cases[] = {
        {"  one line, spaces kept  ", "  one line, spaces kept  "},
        {"first line \n        second line", "first line second line"},
        {"first\n        second", "firstsecond"},
        {"  lead\n\t\ttab\n\n  end  ", "  leadtabend  "},
        {"\n   only indented", "only indented"},
        {"   \n", "   "},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(TextLayout::NormalizeText(entry.text), entry.expected) << entry.text;
}

TEST_F(TextLayoutTest, RunsTakeTheirStyleFromTheNodesAroundThem)
{
    auto layout = Make(R"(<text-layout>
        <content>Plain <font text-color="Accent" fontsize="Big">big <font font="DejaVuSans.ttf">inner</font> outer</font><br/>after</content>
        <content>second Unit</content>
        <other/>
    </text-layout>)");
    layout->UpdateAfterChildrenLoading();
    EXPECT_EQ(Texts(*layout), "[Plain ][big ][inner][ outer][\n][after][second semitones]");
    const auto& runs = layout->GetRuns();
    ASSERT_EQ(runs.size(), 7u);
    EXPECT_FALSE(runs[0].mStyle.mColour.has_value());
    for (std::size_t i : {1u, 2u, 3u})
    {
        EXPECT_EQ(runs[i].mStyle.mColour, juce::Colour(0xFF2040D0u)) << i;
        EXPECT_EQ(runs[i].mStyle.mSize, 20.0f) << i;
    }
    EXPECT_TRUE(runs[2].mStyle.mFont.has_value());
    EXPECT_FALSE(runs[3].mStyle.mFont.has_value()) << "the inner font ends with its node";
    // Each "content" starts from the empty style.
    EXPECT_FALSE(runs[6].mStyle.mColour.has_value());
    EXPECT_FALSE(runs[6].mStyle.mSize.has_value());

    // An empty widget shows nothing and binds nothing.
    auto empty = Make("<text-layout/>");
    empty->UpdateAfterChildrenLoading();
    EXPECT_TRUE(empty->GetRuns().empty());
    EXPECT_EQ(empty->GetEntryCount(), 0u);
    EXPECT_EQ(empty->GetLayout().getNumLines(), 0);
}

TEST_F(TextLayoutTest, SizesFollowTheGuiScaleAndRunsWithoutOneUseTheTextFont)
{
    DeclarativeUI::GuiScaleSource scale;
    scale.SetGuiScale(1.5f);
    auto layout =
        Make(R"(<text-layout><content><font fontsize="12">sized</font>plain</content></text-layout>)");
    layout->ShareGuiScale(&scale);
    layout->GetTextPart().SetFontSize(10.0f * 1.5f);
    layout->UpdateAfterChildrenLoading();
    const juce::AttributedString& text = layout->GetAttributedText();
    ASSERT_EQ(text.getNumAttributes(), 2);
    EXPECT_NEAR(text.getAttribute(0).font.getHeightInPoints(), 18.0f, 0.01f);
    EXPECT_NEAR(text.getAttribute(1).font.getHeightInPoints(),
                layout->GetTextPart().GetScaledFont().getHeightInPoints(), 0.01f);
    EXPECT_EQ(text.getAttribute(1).colour, juce::Colours::white);
}

TEST_F(TextLayoutTest, ParameterRunsShowTheirValueAndFollowIt)
{
    auto layout = Make(
        R"(<text-layout><content>Cutoff: <param param="Cutoff"/>, patch <param param="PatchName"/>, again <param param="Cutoff"/></content></text-layout>)");
    layout->UpdateAfterChildrenLoading();
    // The same parameter named twice is bound twice.
    ASSERT_EQ(layout->GetEntryCount(), 3u);
    EXPECT_EQ(Texts(*layout), "[Cutoff: ][440.0 Hz][, patch ][Brass][, again ][440.0 Hz]");
    mModel.ChangeFromModel(kCutoff, 880.0f);
    EXPECT_EQ(layout->GetAttributedText().getText(), "Cutoff: 880.0 Hz, patch Brass, again 880.0 Hz");
}

TEST_F(TextLayoutTest, AParameterNamedByAConstantShowsTheParameterItStandsFor)
{
    auto layout =
        Make(R"(<text-layout><content>Cutoff: <param param="FilterParamName"/></content></text-layout>)");
    layout->UpdateAfterChildrenLoading();
    ASSERT_EQ(layout->GetEntryCount(), 1u);
    EXPECT_EQ(Texts(*layout), "[Cutoff: ][440.0 Hz]");
}

TEST_F(TextLayoutTest, LoopsAndConditionsInsideContentAddTheirRunsInPlace)
{
    auto layout = Make(
        R"(<text-layout><content>Bands:<for src='band' from='1' to='3'> band</for><if constant='0'> never</if><if constant='1'>, cutoff <param param="Cutoff"/></if> end</content></text-layout>)");
    layout->UpdateAfterChildrenLoading();
    EXPECT_EQ(Texts(*layout), "[Bands:][ 1][ 2][ 3][, cutoff ][440.0 Hz][ end]");
    ASSERT_EQ(layout->GetEntryCount(), 1u);
    mModel.ChangeFromModel(kCutoff, 880.0f);
    EXPECT_EQ(layout->GetAttributedText().getText(), "Bands: 1 2 3, cutoff 880.0 Hz end");
}

TEST_F(TextLayoutTest, BadNodesAreRefusedWithTheirName)
{
    const struct
    {
        std::string element;
        std::string message;
    } cases[] = {
        {R"(<text-layout><content><b>bold</b></content></text-layout>)",
         "[TextLayout] found unknown node <b> !"},
        {R"(<text-layout><content><![CDATA[raw]]></content></text-layout>)",
         "[TextLayout] found unknown node <> !"},
        {R"(<text-layout><content><br>text</br></content></text-layout>)",
         "[TextLayout] node <br> can't have child nodes ! (Found text)"},
        {R"(<text-layout><content><param param="Cutoff"><br/></param></content></text-layout>)",
         "[TextLayout] node <param> can't have child nodes ! (Found br)"},
        {R"(<text-layout><content><param/></content></text-layout>)",
         "Attribute (param) required not defined"},
        {R"(<text-layout><content><font style="Missing">x</font></content></text-layout>)",
         "Style Missing not existing"},
        {R"(<text-layout><content>a<param param="Unknown"/></content></text-layout>)",
         "IViewControlled: does not have a IParameterController at index 0"},
    };
    for (const auto& entry : cases)
        EXPECT_NE(ErrorOf(entry.element).find(entry.message), std::string::npos)
            << entry.element << " -> " << ErrorOf(entry.element);
}

TEST_F(TextLayoutTest, ItPaintsEachRunInItsColourAndBreaksLinesOnlyAtBr)
{
    auto layout = Make(R"(<text-layout><content><font text-color="0xFFFF3030" fontsize="28">RED RED</font>
        <br/><font text-color="Accent" fontsize="28">BLUE BLUE</font></content></text-layout>)");
    layout->SetBackgroundColour(juce::Colours::black);
    layout->GetTextPart().SetJustification(juce::Justification::topLeft);
    layout->UpdateAfterChildrenLoading();
    EXPECT_EQ(layout->GetLayout().getNumLines(), 2);
    const juce::Image image = layout->createComponentSnapshot(layout->getLocalBounds());
    SavePng(image, "text-layout.png");
    const auto countNear = [&](juce::Colour wanted, int top, int bottom)
    {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const juce::Colour c = image.getPixelAt(x, y);
                count += std::abs(c.getRed() - wanted.getRed()) < 40 &&
                         std::abs(c.getGreen() - wanted.getGreen()) < 40 &&
                         std::abs(c.getBlue() - wanted.getBlue()) < 40;
            }
        return count;
    };
    const int lineHeight = static_cast<int>(layout->GetLayout().getLine(0).getLineBoundsY().getEnd());
    EXPECT_GT(countNear(juce::Colour(0xFFFF3030u), 0, lineHeight), 50);
    EXPECT_EQ(countNear(juce::Colour(0xFF2040D0u), 0, lineHeight), 0);
    EXPECT_GT(countNear(juce::Colour(0xFF2040D0u), lineHeight, image.getHeight()), 50);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
