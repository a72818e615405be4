// What the look-and-feel draws of JUCE's own components: pop-up menus,
// combo boxes, scroll bars, text editors, buttons, title bars and alert
// windows, checked pixel by pixel where the drawing is specific, and all
// painted into one picture (lookandfeel_widgets.png in the build folder).

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <rapidxml/rapidxml.hpp>

#include "resources/Resources.h"
#include "DeclarativeCore/SShared.h"
#include "graphics/LookAndFeel/ALookAndFeel.h"
#include "graphics/LookAndFeel/BaseLookAndFeel.h"
#include "graphics/LookAndFeel/LookAndFeelTables.h"

using namespace Quenmar;
using namespace Quenmar::JuceQuenmarLib;

namespace
{

const juce::Colour kCanvas(0xFF303030);

bool Near(juce::Colour a, juce::Colour b, int tolerance = 6)
{
    return std::abs(a.getRed() - b.getRed()) <= tolerance &&
           std::abs(a.getGreen() - b.getGreen()) <= tolerance &&
           std::abs(a.getBlue() - b.getBlue()) <= tolerance;
}

::testing::AssertionResult PixelIs(const juce::Image& image, int x, int y, juce::Colour expected)
{
    const juce::Colour actual = image.getPixelAt(x, y);
    if (Near(actual, expected))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << x << ", " << y << ") is " << actual.toDisplayString(true) << ", expected "
           << expected.toDisplayString(true);
}

/// The picture every case paints into, saved when the program ends.
class LookAndFeelDrawingTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        Resources::GetInstance().EnsureInitialized();
        sSavedResources = Resources::GetInstance().GetResourcesFolderIfSet();
        Resources::GetInstance().SetResourcesFolder(
            std::filesystem::path(TARVEX_GENERATED_FONTS_DIR).parent_path().string());
        sCanvas = juce::Image(juce::Image::ARGB, 760, 520, true);
        juce::Graphics(sCanvas).fillAll(kCanvas);
    }
    static void TearDownTestSuite()
    {
        // Released before JUCE's leak detectors look at the end of the program.
        sCanvas = juce::Image();
        Resources::GetInstance().SetResourcesFolder(sSavedResources);
    }

    /// Paints the component (with the look-and-feel) into the picture at x, y
    /// and gives what it painted.
    static juce::Image Paint(juce::Component& component, int x, int y)
    {
        juce::Image image(juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
        {
            juce::Graphics g(image);
            g.fillAll(kCanvas);
            component.paintEntireComponent(g, true);
        }
        juce::Graphics(sCanvas).drawImageAt(image, x, y);
        return image;
    }

    /// Runs paint on a fresh image of that size placed at x, y in the picture.
    template <class Paint> static juce::Image Draw(int x, int y, int w, int h, Paint paint)
    {
        juce::Image image(juce::Image::ARGB, w, h, true);
        {
            juce::Graphics g(image);
            g.fillAll(kCanvas);
            paint(g);
        }
        juce::Graphics(sCanvas).drawImageAt(image, x, y);
        return image;
    }

    void DrawPopupMenu();
    void DrawComboBoxes();
    void DrawScrollBars();
    void DrawTextEditorAndButtons();
    void DrawTitleBarAndCloseButton();
    void DrawAlertWindow();

    static inline juce::Image sCanvas;
    static inline std::string sSavedResources;
    ALookAndFeel mLookAndFeel;
};

void LookAndFeelDrawingTest::DrawPopupMenu()
{
    mLookAndFeel.setColour(juce::PopupMenu::highlightedBackgroundColourId, juce::Colour(0xFF0060C0));
    mLookAndFeel.setColour(LookAndFeelTables::kSeparatorColourId, juce::Colour(0xFFFF8000));
    mLookAndFeel.SetPopupMenuFont(juce::Font(16.0f));
    const juce::Image menu =
        Draw(10, 10, 220, 200,
             [this](juce::Graphics& g)
             {
                 mLookAndFeel.drawPopupMenuBackground(g, 220, 200);
                 mLookAndFeel.drawPopupMenuItem(g, {0, 0, 220, 32}, false, true, false, true, false, "Ticked",
                                                "Ctrl+T", nullptr, nullptr);
                 mLookAndFeel.drawPopupMenuItem(g, {0, 32, 220, 32}, false, true, true, false, true,
                                                "Highlighted", "", nullptr, nullptr);
                 mLookAndFeel.drawPopupMenuItem(g, {0, 64, 220, 20}, true, true, false, false, false, "", "",
                                                nullptr, nullptr);
                 mLookAndFeel.drawPopupMenuItem(g, {0, 84, 220, 32}, false, false, false, false, false,
                                                "Inactive", "", nullptr, nullptr);
             });
    const juce::Colour background = mLookAndFeel.findColour(juce::PopupMenu::backgroundColourId);
    EXPECT_TRUE(PixelIs(menu, 200, 150, background));
    // Highlight: inset by 1 and 1.5 % of the width (3 px) on each side; square corners.
    EXPECT_TRUE(PixelIs(menu, 5, 34, juce::Colour(0xFF0060C0)));
    EXPECT_TRUE(PixelIs(menu, 2, 40, background));
    // Separator: 10 % in from each side, at half height, 2 px high.
    EXPECT_TRUE(PixelIs(menu, 110, 74, juce::Colour(0xFFFF8000)));
    EXPECT_TRUE(PixelIs(menu, 15, 74, background));

    // Rounded highlight corners at 0.25 of the item height.
    const juce::Image rounded =
        Draw(240, 10, 220, 40,
             [this](juce::Graphics& g)
             {
                 BaseLookAndFeel copy("menu", mLookAndFeel);
                 copy.setColour(juce::PopupMenu::highlightedBackgroundColourId, juce::Colour(0xFF0060C0));
                 copy.drawPopupMenuBackground(g, 220, 40);
                 std::string xml = "<lookandfeel><constants "
                                   "name='popupmenu-rounded-corner-size' "
                                   "value='0.25'/></lookandfeel>";
                 rapidxml::xml_document<> document;
                 document.parse<0>(xml.data());
                 copy.InitFromXML(document.first_node(), DeclarativeUI::SShared());
                 copy.drawPopupMenuItem(g, {0, 0, 220, 40}, false, true, true, false, false, "Rounded", "",
                                        nullptr, nullptr);
             });
    EXPECT_TRUE(PixelIs(rounded, 5, 2, background)) << "the corner is cut";
    EXPECT_TRUE(PixelIs(rounded, 20, 20, juce::Colour(0xFF0060C0)));
}

void LookAndFeelDrawingTest::DrawComboBoxes()
{
    juce::ComboBox enabled("enabled");
    enabled.setLookAndFeel(&mLookAndFeel);
    enabled.addItem("Sawtooth", 1);
    enabled.setSelectedId(1);
    enabled.setColour(juce::ComboBox::backgroundColourId, juce::Colour(0xFF202060));
    enabled.setColour(juce::ComboBox::arrowColourId, juce::Colour(0xFFFFFF00));
    enabled.setBounds(0, 0, 200, 30);
    const juce::Image on = Paint(enabled, 240, 60);
    juce::ComboBox disabled("disabled");
    disabled.setLookAndFeel(&mLookAndFeel);
    disabled.addItem("Square", 1);
    disabled.setSelectedId(1);
    disabled.setColour(juce::ComboBox::backgroundColourId, juce::Colour(0xFF202060));
    disabled.setColour(juce::ComboBox::arrowColourId, juce::Colour(0xFFFFFF00));
    disabled.setEnabled(false);
    disabled.setBounds(0, 0, 200, 30);
    const juce::Image off = Paint(disabled, 240, 100);

    // The arrow is measured from the box's left edge: its tip at (0.5h, 0.75h).
    EXPECT_TRUE(PixelIs(on, 15, 19, juce::Colour(0xFFFFFF00)));
    EXPECT_TRUE(PixelIs(off, 15, 19, juce::Colour(0xFF202060))) << "a disabled box shows no arrow";
    EXPECT_TRUE(PixelIs(on, 1, 15, kCanvas)) << "the body is inset by the padding";
    EXPECT_TRUE(PixelIs(on, 100, 15, juce::Colour(0xFF202060)) ||
                PixelIs(on, 100, 3, juce::Colour(0xFF202060)));
    enabled.setLookAndFeel(nullptr);
    disabled.setLookAndFeel(nullptr);
}

void LookAndFeelDrawingTest::DrawScrollBars()
{
    juce::ScrollBar bar(true);
    bar.setLookAndFeel(&mLookAndFeel);
    bar.setColour(juce::ScrollBar::thumbColourId, juce::Colour(0xFF40C040));
    bar.setColour(juce::ScrollBar::backgroundColourId, juce::Colours::transparentBlack);
    bar.setRangeLimits(0.0, 100.0);
    bar.setCurrentRange(0.0, 40.0);
    bar.setBounds(0, 0, 20, 200);
    const juce::Image image = Paint(bar, 470, 60);
    // Thumb inset by 2/10 of the thickness (4 px); the transparent track shows the canvas.
    EXPECT_TRUE(PixelIs(image, 10, 30, juce::Colour(0xFF40C040)));
    EXPECT_TRUE(PixelIs(image, 1, 30, kCanvas));
    EXPECT_TRUE(PixelIs(image, 10, 190, kCanvas));
    EXPECT_EQ(mLookAndFeel.getDefaultScrollbarWidth(), 5);
    EXPECT_EQ(mLookAndFeel.getMinimumScrollbarThumbSize(bar), 40);
    bar.setLookAndFeel(nullptr);
}

void LookAndFeelDrawingTest::DrawTextEditorAndButtons()
{
    juce::TextEditor editor("editor");
    editor.setLookAndFeel(&mLookAndFeel);
    editor.setText("Patch name");
    editor.setBounds(0, 0, 200, 30);
    const juce::Image text = Paint(editor, 10, 230);
    // The outline under the 3-pixel bevel in the shadow colour.
    EXPECT_TRUE(PixelIs(text, 0, 15, juce::Colour(0xFF5F5F5F))) << "the outline";
    EXPECT_TRUE(PixelIs(text, 150, 15, juce::Colour(0xFF000000))) << "the background";

    juce::TextButton button("Save");
    button.setLookAndFeel(&mLookAndFeel);
    button.setBounds(0, 0, 100, 30);
    const juce::Image plain = Paint(button, 10, 280);
    EXPECT_TRUE(PixelIs(plain, 5, 5, juce::Colour(0xFF1B1B20)));
    EXPECT_TRUE(PixelIs(plain, 0, 15, kCanvas)) << "inset by one pixel";

    juce::ToggleButton standard("Standard");
    standard.setLookAndFeel(&mLookAndFeel);
    standard.setToggleState(true, juce::dontSendNotification);
    standard.setBounds(0, 0, 120, 24);
    Paint(standard, 120, 280);

    BaseLookAndFeel own("toggles", mLookAndFeel);
    std::string xml = "<lookandfeel><user_togglebutton/></lookandfeel>";
    rapidxml::xml_document<> document;
    document.parse<0>(xml.data());
    own.InitFromXML(document.first_node(), DeclarativeUI::SShared());
    juce::ToggleButton custom("Custom");
    custom.setLookAndFeel(&own);
    custom.setToggleState(true, juce::dontSendNotification);
    custom.setBounds(0, 0, 120, 24);
    const juce::Image toggled = Paint(custom, 250, 280);
    EXPECT_TRUE(PixelIs(toggled, 2, 18, juce::Colour(0xFF2A2A2A))) << "a dark rounded square";
    bool blueTick = false;
    for (int y = 4; y < 16 && !blueTick; ++y)
        for (int x = 4; x < 16 && !blueTick; ++x)
            blueTick = Near(toggled.getPixelAt(x, y), juce::Colour(0xFF008FF7), 20);
    EXPECT_TRUE(blueTick) << "the tick in mirel-blue";

    editor.setLookAndFeel(nullptr);
    button.setLookAndFeel(nullptr);
    standard.setLookAndFeel(nullptr);
    custom.setLookAndFeel(nullptr);
}

void LookAndFeelDrawingTest::DrawTitleBarAndCloseButton()
{
    juce::DocumentWindow window("Tarvex settings", juce::Colours::black, juce::DocumentWindow::allButtons);
    window.setLookAndFeel(&mLookAndFeel);
    const juce::Image bar =
        Draw(10, 330, 300, 26,
             [&](juce::Graphics& g)
             { mLookAndFeel.drawDocumentWindowTitleBar(window, g, 300, 26, 6, 200, nullptr, true); });
    EXPECT_TRUE(PixelIs(bar, 290, 2, juce::Colour(0xFF111015)));

    std::unique_ptr<juce::Button> close(
        mLookAndFeel.createDocumentWindowButton(juce::DocumentWindow::closeButton));
    ASSERT_NE(dynamic_cast<juce::DrawableButton*>(close.get()), nullptr);
    EXPECT_EQ(close->getName(), "Close");
    std::unique_ptr<juce::Button> minimise(
        mLookAndFeel.createDocumentWindowButton(juce::DocumentWindow::minimiseButton));
    EXPECT_EQ(dynamic_cast<juce::DrawableButton*>(minimise.get()), nullptr) << "JUCE's own";
    close->setBounds(0, 0, 26, 26);
    Paint(*close, 320, 330);
    window.setLookAndFeel(nullptr);
}

void LookAndFeelDrawingTest::DrawAlertWindow()
{
    juce::AlertWindow alert("Save preset", "A preset of that name exists. Replace it?",
                            juce::MessageBoxIconType::WarningIcon);
    alert.setLookAndFeel(&mLookAndFeel);
    alert.addButton("Replace", 1);
    alert.addButton("Cancel", 0);
    alert.setSize(360, 150);
    const juce::Image image = Paint(alert, 380, 330);
    EXPECT_EQ(mLookAndFeel.getAlertWindowButtonHeight(), 20);
    EXPECT_EQ(mLookAndFeel.getAlertBoxWindowFlags(), 0x40000000);
    EXPECT_FLOAT_EQ(mLookAndFeel.getAlertWindowFont().getHeight(), 12.0f);
    EXPECT_TRUE(PixelIs(image, 350, 5, alert.findColour(juce::AlertWindow::backgroundColourId)));
    alert.setLookAndFeel(nullptr);
}

TEST_F(LookAndFeelDrawingTest, PopupMenu)
{
    DrawPopupMenu();
}

TEST_F(LookAndFeelDrawingTest, AGlowingPathIsASolidLineInAFaintHalo)
{
    juce::Path line;
    line.startNewSubPath(10.0f, 20.0f);
    line.lineTo(90.0f, 20.0f);
    const juce::Colour red(0xFFFF0000);
    const auto paint = [&](const std::function<void(juce::Graphics&)>& draw)
    {
        juce::Image image(juce::Image::ARGB, 100, 40, true);
        juce::Graphics g(image);
        g.fillAll(kCanvas);
        draw(g);
        return image;
    };
    const juce::Image images[] = {
        paint([&](juce::Graphics& g) { mLookAndFeel.DrawPathWithGlow(g, line, 4.0f, 16.0f, red); }),
        paint(
            [&](juce::Graphics& g)
            {
                mLookAndFeel.DrawPathWithGlowGradient(
                    g, line, 4.0f, 16.0f, juce::ColourGradient(red, 10.0f, 0.0f, red, 90.0f, 0.0f, false));
            }),
    };
    for (const juce::Image& image : images)
    {
        EXPECT_TRUE(PixelIs(image, 50, 20, red));
        const juce::Colour halo = image.getPixelAt(50, 25);
        EXPECT_GT(halo.getRed(), kCanvas.getRed() + 3) << "a faint glow beside the line";
        EXPECT_LT(halo.getRed(), 0x80);
        EXPECT_TRUE(PixelIs(image, 50, 35, kCanvas)) << "nothing beyond the glow";
        EXPECT_LT(image.getPixelAt(7, 20).getRed(), 0x80) << "the line's ends are cut square";
    }
}

// The rows of an image that hold anything but the canvas colour.
int InkHeight(const juce::Image& image)
{
    int top = image.getHeight();
    int bottom = -1;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt(x, y) != image.getPixelAt(0, 0))
            {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return bottom < top ? 0 : bottom - top + 1;
}

TEST_F(LookAndFeelDrawingTest, APopUpsHeaderIsWrittenAtTheSizeOfItsItems)
{
    // A pop-up font far larger than its 20-pixel rows: the items are written
    // smaller to fit, and so is the header of their list.
    mLookAndFeel.SetPopupMenuFont(juce::Font(40.0f));
    const int itemHeight = 20;
    const juce::Image item =
        Draw(240, 10, 220, itemHeight,
             [this](juce::Graphics& g)
             {
                 mLookAndFeel.drawPopupMenuItem(g, {0, 0, 220, itemHeight}, false, true, false, false, false,
                                                "Filter Type", "", nullptr, nullptr);
             });
    const juce::Image header =
        Draw(240, 40, 220, itemHeight * 3 / 2,
             [this](juce::Graphics& g) {
                 mLookAndFeel.drawPopupMenuSectionHeader(g, {0, 0, 220, itemHeight * 3 / 2}, "Filter Type");
             });
    ASSERT_GT(InkHeight(item), 0);
    EXPECT_LE(InkHeight(header), InkHeight(item) + 1);
}

TEST_F(LookAndFeelDrawingTest, ComboBoxes)
{
    DrawComboBoxes();
}

TEST_F(LookAndFeelDrawingTest, ScrollBars)
{
    DrawScrollBars();
}

TEST_F(LookAndFeelDrawingTest, TextEditorAndButtons)
{
    DrawTextEditorAndButtons();
}

TEST_F(LookAndFeelDrawingTest, TitleBarAndCloseButton)
{
    DrawTitleBarAndCloseButton();
}

TEST_F(LookAndFeelDrawingTest, AlertWindow)
{
    DrawAlertWindow();
}

// All of them in one picture, saved as lookandfeel_widgets.png in the build folder.
TEST_F(LookAndFeelDrawingTest, WidgetsPicture)
{
    DrawPopupMenu();
    DrawComboBoxes();
    DrawScrollBars();
    DrawTextEditorAndButtons();
    DrawTitleBarAndCloseButton();
    DrawAlertWindow();
    const juce::File file(juce::String(TARVEX_TEST_OUTPUT_DIR) + "/lookandfeel_widgets.png");
    file.deleteFile();
    juce::FileOutputStream out(file);
    ASSERT_TRUE(out.openedOk());
    EXPECT_TRUE(juce::PNGImageFormat().writeImageToStream(sCanvas, out));
}

} // namespace
