// One slider of each kind of the image, fader and stand-alone families in
// a real window, compared with a reference picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../SmartComponent/SmartComponentTestSupport.h"
#include "SliderImagesTestSupport.h"
#include "SliderTestSupport.h"
#include "widgets/sliders/DoubleSlider.h"
#include "widgets/sliders/HoverableSlider.h"
#include "widgets/sliders/ISlider.h"
#include "widgets/sliders/Joystick.h"
#include "widgets/sliders/Sliders.h"

namespace Quenmar::JuceQuenmarLib
{
namespace
{

using Testing::SliderXml;

constexpr int kPanelWidth = 520;
constexpr int kPanelHeight = 130;
constexpr int kOther = 20;
constexpr int kChannelTolerance = 48;
/// Pixels that may differ beyond the tolerance (anti-aliasing, glyphs).
constexpr int kDifferentPixelsAllowed = 120;

class SliderKindsWindowTest : public Testing::SliderFixture
{
protected:
    SliderKindsWindowTest()
    {
        mModel.Add(kOther, "Other").value = 0.8f;
        auto knob = [](juce::Graphics& g, int frame, int count)
        { Testing::DrawKnobFrame(g, frame, count, 48, juce::Colour(0xff3070c0u)); };
        mFolder.WriteStrip("knob_32", 32, 48, 48, knob);
        mFolder.WriteStrip("hover_32", 32, 56, 56,
                           [](juce::Graphics& g, int frame, int count)
                           { Testing::DrawKnobFrame(g, frame, count, 56, juce::Colour(0xffc04030u)); });
        mFolder.WriteStrip("digits", 13, 12, 20,
                           [](juce::Graphics& g, int frame, int count)
                           { Testing::DrawDigitFrame(g, frame, count, 12, 20); });
        mFolder.WriteStrip("pad_9", 9, 48, 48,
                           [](juce::Graphics& g, int frame, int /*count*/)
                           {
                               g.fillAll(juce::Colour(0xff404040u));
                               const int col = (frame - 1) % 3;
                               const int row = (frame - 1) / 3;
                               g.setColour(juce::Colour(0xffffc040u));
                               g.fillEllipse(static_cast<float>(4 + col * 14),
                                             static_cast<float>(4 + row * 14), 12.0f, 12.0f);
                           });
        juce::Image centre(juce::Image::ARGB, 20, 20, true);
        {
            juce::Graphics g(centre);
            g.setColour(juce::Colour(0xffe0e0e0u));
            g.fillEllipse(0.0f, 0.0f, 20.0f, 20.0f);
        }
        mFolder.Write("centre.png", centre);

        mWindow.setBounds(640, 40, kPanelWidth, kPanelHeight);
        mWindow.setOpaque(true);
        mWindow.addToDesktop(juce::ComponentPeer::windowIsTemporary);
        mWindow.setVisible(true);
        mPanel = std::make_unique<DeclarativeUI::SmartComponent>("Panel");
        mPanel->setBounds(0, 0, kPanelWidth, kPanelHeight);
        mPanel->GetMainDrawable().SetBackgroundColour(juce::Colour(0xff202428u));
        mWindow.addAndMakeVisible(mPanel.get());
    }

    ~SliderKindsWindowTest() override
    {
        for (auto& child : mChildren)
            mPanel->removeChildComponent(child.get());
        mWindow.removeChildComponent(mPanel.get());
        mWindow.removeFromDesktop();
    }

    void Place(std::unique_ptr<DeclarativeUI::SmartComponent> child, juce::Rectangle<int> bounds)
    {
        mPanel->addAndMakeVisible(child.get());
        child->setBounds(bounds);
        child->UpdateAfterChildrenLoading();
        mChildren.push_back(std::move(child));
    }

    /// A slider of the factory; the look's colours are the builder's to
    /// read, so they are set here (0: left unset).
    void AddSlider(const std::string& element, juce::Rectangle<int> bounds, juce::uint32 background = 0,
                   juce::uint32 foreground = 0)
    {
        mXmls.push_back(std::make_unique<SliderXml>(element));
        std::unique_ptr<ISlider> slider =
            CreateSlider(mXmls.back()->Root(), "S" + std::to_string(mChildren.size()), nullptr, mRegistry);
        if (background != 0)
            slider->GetBackground().SetColour(juce::Colour(background));
        if (foreground != 0)
            slider->GetOverlay().SetColour(juce::Colour(foreground));
        Place(std::move(slider), bounds);
    }

    SliderXml& Xml(const std::string& element)
    {
        mXmls.push_back(std::make_unique<SliderXml>(element));
        return *mXmls.back();
    }

    Testing::ResourceFolder mFolder;
    juce::Component mWindow;
    std::unique_ptr<DeclarativeUI::SmartComponent> mPanel;
    std::vector<std::unique_ptr<SliderXml>> mXmls;
    std::vector<std::unique_ptr<DeclarativeUI::SmartComponent>> mChildren;
};

TEST_F(SliderKindsWindowTest, OneSliderOfEachKindMatchesItsReferencePicture)
{
    mModel.Get(kLevel).value = 0.7f;
    mModel.Get(kCutoff).value = 0.0f;
    AddSlider(
        R"(<softbar param="Level" type="fader" fader-size="14" fader-color="ffe0e0e0" fader-corners-size="3"/>)",
        {10, 10, 30, 110}, 0xff3a4048u, 0xff40c0ffu);
    AddSlider(R"(<imageslider param="Level" image="knob_32.png"/>)", {55, 40, 48, 48});
    AddSlider(R"(<imagetextslider param="Cutoff" image="digits.png" nb-digits="4"/>)", {115, 50, 70, 24});
    AddSlider(
        R"(<softimageknob param="Level" center-image="centre.png" center-image-x="20" center-image-y="20"/>)",
        {195, 30, 60, 60}, 0xff505860u, 0xff40c0ffu);
    AddSlider(R"(<slidingknob param="Level" thumb-angle="0.6"/>)", {265, 30, 60, 60}, 0xff505860u,
              0xffffa040u);
    Place(
        DoubleSlider::Create(
            Xml(R"(<double_knob param="Level" image="knob_32.png"><multiple_params param="Other"/></double_knob>)")
                .Root(),
            "Double", mRegistry),
        {335, 40, 48, 48});
    Place(HoverableSlider::Create(
              Xml(R"(<hoverable_knob param="Other" image="knob_32.png" hover-image="hover_32.png"/>)").Root(),
              "Hover", mRegistry),
          {395, 36, 56, 56});
    Place(Joystick::Create(
              Xml(R"(<joystick param="Level" image="pad_9.png"><multiple_params param="Other"/></joystick>)")
                  .Root(),
              "Stick", nullptr, mRegistry),
          {462, 40, 48, 48});
    mWindow.repaint();
    DeclarativeUI::Testing::PumpMessages(100);

    const juce::Image picture = mPanel->createComponentSnapshot(mPanel->getLocalBounds(), false, 1.0f);
    const std::filesystem::path built = std::filesystem::current_path() / "sliders-kinds.png";
    {
        juce::File file(built.string());
        file.deleteFile();
        juce::FileOutputStream out(file);
        ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(picture, out));
    }
    const std::filesystem::path reference =
        std::filesystem::path(TARVEX_SOURCE_DIR) / "jucequenmarlib/tests/Sliders/references/slider-kinds.png";
    ASSERT_TRUE(std::filesystem::exists(reference)) << "no reference picture; this run's is " << built;
    const juce::Image expected = juce::ImageFileFormat::loadFrom(juce::File(reference.string()));
    ASSERT_EQ(expected.getBounds(), picture.getBounds());
    int different = 0;
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
        {
            const juce::Colour a = picture.getPixelAt(x, y);
            const juce::Colour b = expected.getPixelAt(x, y);
            if (std::abs(a.getRed() - b.getRed()) > kChannelTolerance ||
                std::abs(a.getGreen() - b.getGreen()) > kChannelTolerance ||
                std::abs(a.getBlue() - b.getBlue()) > kChannelTolerance)
                ++different;
        }
    EXPECT_LE(different, kDifferentPixelsAllowed) << "compare " << built << " with " << reference;

    // The fader handle sits at 0.7 of the bar: light grey there, not at the bottom.
    auto isHandle = [&](int x, int y) { return picture.getPixelAt(x, y).getRed() > 200; };
    EXPECT_TRUE(isHandle(25, 10 + static_cast<int>((110 - 14) * 0.3f) + 7));
    EXPECT_FALSE(isHandle(25, 115));
    // The digits show 20.0 (Hz) right-aligned: the first slot stays blank.
    auto isGlyph = [&](int x0, int x1)
    {
        for (int x = x0; x < x1; ++x)
            for (int y = 50; y < 74; ++y)
                if (picture.getPixelAt(x, y).getGreen() > 200 && picture.getPixelAt(x, y).getRed() < 120)
                    return true;
        return false;
    };
    EXPECT_FALSE(isGlyph(115, 133));
    EXPECT_TRUE(isGlyph(135, 185));
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib
