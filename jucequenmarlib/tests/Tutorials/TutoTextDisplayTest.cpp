// The step text display built from its element: the tags' formats, the
// stacking of texts and pictures, the GUI scale, and what a window shows.

#include "Tutorials/Views/TutoTextDisplay.h"

#include "../GraphicsMedia/GraphicsTestSupport.h"
#include "DeclarativeCore/GuiScaleSource.h"
#include "DeclarativeCore/SShared.h"
#include "error/CException.h"
#include "graphics/TextDrawable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace juce
{
// JUCE's own message pump step (no header declares it; modal loops are off).
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

/// Delivers the window system's pending messages for a while, as a host's loop would.
void PumpMessages(int milliseconds)
{
    const juce::uint32 end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(milliseconds);
    while (juce::Time::getMillisecondCounter() < end)
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            juce::Thread::sleep(5);
}
using ::testing::HasSubstr;

constexpr int kWidth = 200;
const juce::Colour kPictureColour(0xFF2080E0u);

class TutoTextDisplayTest : public ResourceFolderTest
{
protected:
    TutoTextDisplayTest()
    {
        mRegistry.SetSyntaxVersion(2);
        WritePng(mResources / "bitmap/tutorials/pic.png", 400, 100, kPictureColour);
    }

    std::unique_ptr<TutoTextDisplay> Make(const std::string& styles)
    {
        mText = "<tuto_text_display>" + styles + "</tuto_text_display>";
        mDocument.parse<0>(mText.data());
        std::unique_ptr<DeclarativeUI::SmartComponent> made =
            TutoTextDisplay::Create(*mDocument.first_node(), "Tutorial_TextDisplay", mRegistry);
        std::unique_ptr<TutoTextDisplay> display(dynamic_cast<TutoTextDisplay*>(made.release()));
        display->setBounds(0, 0, kWidth, 10);
        return display;
    }

    /// Name, y and height of every child, in order.
    static std::vector<std::tuple<std::string, int, int>> Children(TutoTextDisplay& display)
    {
        std::vector<std::tuple<std::string, int, int>> children;
        for (std::size_t i = 0; i < display.GetSmartChildCount(); ++i)
        {
            const DeclarativeUI::SmartComponent& child = *display.GetSmartChildAt(i);
            EXPECT_EQ(child.getWidth(), kWidth);
            EXPECT_TRUE(child.isVisible());
            children.emplace_back(child.getName().toStdString(), child.getY(), child.getHeight());
        }
        return children;
    }

    static const TextDrawable& Text(TutoTextDisplay& display, std::size_t index)
    {
        return display.GetSmartChildAt(index)->GetMainDrawable().GetTextPart();
    }

    DeclarativeUI::SShared mRegistry;
    std::string mText;
    rapidxml::xml_document<> mDocument;
};

const std::vector<TutorialTextItem> kTitleBodyPicture = {
    {0, "First patch"}, {2, "Two oscillators feed the filter; its envelope opens it."}, {8, "pic.png"}};

TEST_F(TutoTextDisplayTest, ItemsStackAtFullWidthWithTheSpacingAfterTexts)
{
    const std::pair<float, int> cases[] = {{1.0f, 8}, {1.5f, 12}};
    for (const auto& [scale, spacing] : cases)
    {
        SCOPED_TRACE(scale);
        DeclarativeUI::GuiScaleSource source;
        source.SetGuiScale(scale);
        std::unique_ptr<TutoTextDisplay> display = Make("");
        display->ShareGuiScale(&source);
        display->SetContent(kTitleBodyPicture);

        const auto children = Children(*display);
        ASSERT_EQ(children.size(), 3u);
        EXPECT_EQ(std::get<0>(children[0]), "TutoTextDisplay_title_0");
        EXPECT_EQ(std::get<0>(children[1]), "TutoTextDisplay_body_1");
        EXPECT_EQ(std::get<0>(children[2]), "TutoTextDisplay_image_2");
        const int titleHeight = std::get<2>(children[0]);
        const int bodyHeight = std::get<2>(children[1]);
        EXPECT_GT(titleHeight, 0);
        EXPECT_GT(bodyHeight, titleHeight) << "the body wraps onto more lines at this width";
        EXPECT_EQ(std::get<1>(children[0]), 0);
        EXPECT_EQ(std::get<1>(children[1]), titleHeight + spacing);
        EXPECT_EQ(std::get<1>(children[2]), titleHeight + bodyHeight + 2 * spacing);
        EXPECT_EQ(std::get<2>(children[2]), 50) << "400 x 100 shown 200 wide; no spacing after a picture";
        EXPECT_EQ(display->getHeight(), titleHeight + bodyHeight + 2 * spacing + 50);

        // The defaults: size 26 at the GUI scale, opaque white, justified lines.
        EXPECT_FLOAT_EQ(Text(*display, 0).GetScaledFontSize(), 26.0f * scale);
        EXPECT_EQ(Text(*display, 1).GetColour(), juce::Colour(0xFFFFFFFFu));
        EXPECT_EQ(Text(*display, 1).GetJustification(), juce::Justification::horizontallyJustified);
        EXPECT_EQ(Text(*display, 1).GetLayoutMode(), TextDrawable::kMultiLine);
        int pictureWidth = 0;
        int pictureHeight = 0;
        EXPECT_TRUE(display->GetSmartChildAt(2)->GetImageSize(TutoTextDisplay::kPictureKey, pictureWidth,
                                                              pictureHeight));
        EXPECT_EQ(pictureWidth, 400);
    }
}

TEST_F(TutoTextDisplayTest, FormatsComeFromTheTagElements)
{
    std::unique_ptr<TutoTextDisplay> display =
        Make("<header font='DejaVu Sans' fontsize='30' text-color='0xFFFF0000' text-y='20' uppercase='true'/>"
             "<body font='DejaVu Sans' fontsize='12' text-color='0xFF00FF00' text-y='3'/>"
             "<body font='DejaVu Sans' fontsize='99' text-color='0xFF0000FF' text-y='0'/>");
    display->SetContent({{1, "Filter"}, {2, "cut"}});
    const auto children = Children(*display);
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(std::get<0>(children[0]), "TutoTextDisplay_header_0");
    EXPECT_EQ(Text(*display, 0).GetColour(), juce::Colour(0xFFFF0000u));
    EXPECT_FLOAT_EQ(Text(*display, 0).GetScaledFontSize(), 30.0f);
    EXPECT_EQ(Text(*display, 0).GetDisplayText(), "FILTER");
    EXPECT_EQ(Text(*display, 0).GetText(), "Filter");
    EXPECT_EQ(std::get<1>(children[1]), std::get<2>(children[0]) + 20);
    EXPECT_EQ(Text(*display, 1).GetColour(), juce::Colour(0xFF00FF00u))
        << "the first element of a tag counts";
    EXPECT_EQ(display->getHeight(), std::get<1>(children[1]) + std::get<2>(children[1]) + 3);

    // Capitals are measured as the text is written.
    std::unique_ptr<TutoTextDisplay> plain =
        Make("<header font='DejaVu Sans' fontsize='30' text-color='0xFFFF0000' text-y='20'/>");
    plain->SetContent({{1, "Filter"}});
    EXPECT_EQ(plain->GetSmartChildAt(0)->getHeight(), std::get<2>(children[0]));
    EXPECT_EQ(Text(*plain, 0).GetDisplayText(), "Filter");
}

TEST_F(TutoTextDisplayTest, AFormatMissingARequiredValueFailsTheBuild)
{
    const std::pair<const char*, const char*> cases[] = {
        {"<title fontsize='3' text-color='0xFFFFFFFF' text-y='1'/>", "Attribute (font) required not defined"},
        {"<tips font='DejaVu Sans' text-color='0xFFFFFFFF' text-y='1'/>",
         "Attribute (fontsize) required not defined"},
        {"<tips font='DejaVu Sans' fontsize='3' text-y='1'/>", "Attribute (text-color) required not defined"},
        {"<tips font='DejaVu Sans' fontsize='3' text-color='0xFFFFFFFF'/>",
         "Attribute (text-y) required not defined"},
        {"<tips font='DejaVu Sans' fontsize='2147483648' text-color='0xFFFFFFFF' text-y='1'/>",
         "attribute fontsize too big: "},
        {"<tips font='DejaVu Sans' fontsize='3' text-color='0xFFFFFFFF' text-y='9999999999'/>",
         "attribute text-y too big: "},
    };
    for (const auto& [styles, message] : cases)
    {
        try
        {
            Make(styles);
            ADD_FAILURE() << styles;
        }
        catch (const CException& error)
        {
            EXPECT_THAT(error.what(), HasSubstr(message)) << styles;
        }
    }
    EXPECT_NO_THROW(
        Make("<tips font='DejaVu Sans' fontsize='2147483647' text-color='0xFFFFFFFF' text-y='0'/>"));
}

TEST_F(TutoTextDisplayTest, EmptyContentKeepsTheDisplayAndARelayoutRepeatsIt)
{
    std::unique_ptr<TutoTextDisplay> display = Make("");
    display->SetContent(kTitleBodyPicture);
    const auto first = Children(*display);
    const int height = display->getHeight();
    display->Layout();
    EXPECT_EQ(Children(*display), first);
    EXPECT_EQ(display->getHeight(), height);
    display->SetContent({});
    EXPECT_EQ(Children(*display), first) << "an empty step shows what was there";

    // A picture that cannot be found takes no room.
    display->SetContent({{8, "missing.png"}, {2, "after"}});
    const auto shown = Children(*display);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(std::get<2>(shown[0]), 0);
    EXPECT_EQ(std::get<1>(shown[1]), 0);

    // An item of no known tag gives no child; the others keep their numbers.
    display->SetContent({{42, "odd"}, {-1, "odd"}, {2, "after"}});
    const auto known = Children(*display);
    ASSERT_EQ(known.size(), 1u);
    EXPECT_EQ(std::get<0>(known[0]), "TutoTextDisplay_body_2");
}

TEST_F(TutoTextDisplayTest, AWindowShowsTheTextsAndThePicture)
{
    std::unique_ptr<TutoTextDisplay> display =
        Make("<title font='DejaVu Sans' fontsize='28' text-color='0xFFFFD040' text-y='6'/>"
             "<body font='DejaVu Sans' fontsize='16' text-color='0xFFFFFFFF' text-y='6'/>");
    display->SetContent(kTitleBodyPicture);
    juce::Component window;
    window.setOpaque(true);
    window.setBounds(40, 40, kWidth, display->getHeight());
    window.addAndMakeVisible(*display);
    window.addToDesktop(juce::ComponentPeer::windowIsTemporary);
    window.setVisible(true);
    PumpMessages(200);
    const juce::Image shot = window.createComponentSnapshot(window.getLocalBounds());
    if (const char* folder = std::getenv("TARVEX_SCREENSHOTS"))
    {
        juce::FileOutputStream out(juce::File(juce::String(folder)).getChildFile("tuto_text_display.png"));
        out.setPosition(0);
        out.truncate();
        juce::PNGImageFormat().writeImageToStream(shot, out);
    }

    const auto count = [&](juce::Rectangle<int> area, auto match)
    {
        int n = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                n += match(shot.getPixelAt(x, y)) ? 1 : 0;
        return n;
    };
    const juce::Rectangle<int> title = display->GetSmartChildAt(0)->getBounds();
    const juce::Rectangle<int> body = display->GetSmartChildAt(1)->getBounds();
    const juce::Rectangle<int> picture = display->GetSmartChildAt(2)->getBounds();
    EXPECT_GT(count(title, [](juce::Colour c) { return c.getRed() > 200 && c.getBlue() < 120; }), 30)
        << "the title's yellow glyphs";
    EXPECT_GT(count(body, [](juce::Colour c) { return c.getBrightness() > 0.8f; }), 100)
        << "the body's glyphs";
    EXPECT_GT(count(picture, [](juce::Colour c) { return c == kPictureColour; }), picture.getWidth() * 45)
        << "the picture fills its child";
    window.removeFromDesktop();
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
