// The tutorial focus overlay in an editor window drawn through OpenGL (Mesa
// under Xvfb): the darkening around a focused component and the band that
// rings its hole.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/SShared.h"
#include "Tutorials/Views/TutoFocusComponent.h"
#include "ViewsTestSupport.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
{
namespace
{

constexpr juce::uint32 kPanelColour = 0xFFD02020;
constexpr juce::uint32 kKnobColour = 0xFF2040D0;
constexpr juce::uint32 kFocusColour = 0xFF20E040;
const juce::Rectangle<int> kKnobArea(200, 100, 120, 80);

class TutorialFocusViewTest : public ViewsTest
{
protected:
    /// A red panel, a blue knob on it and the overlay over both, the knob in focus.
    void OpenOverlay()
    {
        mRegistry.SetSyntaxVersion(2);
        mText = "<tuto_focus_component focus-color='0xFF20E040'/>";
        mDocument.parse<0>(mText.data());
        std::unique_ptr<SmartComponent> overlay =
            TutoFocusComponent::Create(*mDocument.first_node(), "Tuto Focus", mRegistry);
        mOverlay = dynamic_cast<TutoFocusComponent*>(overlay.get());
        ASSERT_NE(mOverlay, nullptr);
        overlay->setBounds(0, 0, kWidth, kHeight);
        std::vector<std::unique_ptr<SmartComponent>> content;
        content.push_back(MakePanel("Panel", {0, 0, kWidth, kHeight}, juce::Colour(kPanelColour)));
        std::unique_ptr<SmartComponent> knob = MakePanel("Knob", kKnobArea, juce::Colour(kKnobColour));
        mKnob = knob.get();
        content.push_back(std::move(knob));
        content.push_back(std::move(overlay));
        OpenEditor(std::move(content));
        ASSERT_TRUE(WaitForFrames(3)) << "no OpenGL frame was rendered";
        mOverlay->SetFocusComponents({mKnob});
        ASSERT_TRUE(WaitForFrames(3));
    }

    SShared mRegistry;
    std::string mText;
    rapidxml::xml_document<> mDocument;
    TutoFocusComponent* mOverlay = nullptr;
    SmartComponent* mKnob = nullptr;
};

TEST_F(TutorialFocusViewTest, TheBandRingsTheHoleOnItsDarkenedSide)
{
    OpenOverlay();
    ASSERT_NE(mOverlay->GetCachedTexture(), nullptr) << "the overlay is drawn in the OpenGL pass";
    const juce::Image shot = Screenshot("tuto-focus-band-opengl.png");
    ASSERT_TRUE(shot.isValid());
    const juce::Colour knob(kKnobColour);
    const juce::Colour focus(kFocusColour);
    const juce::Colour panel(kPanelColour);
    const int middleX = kKnobArea.getCentreX();
    const int middleY = kKnobArea.getCentreY();
    const struct
    {
        juce::Point<int> point;
        const char* what;
        juce::Colour colour;
    } bright[] = {
        {{middleX, middleY}, "the knob in the hole", knob},
        {{middleX, kKnobArea.getY()}, "the knob's top row: not under the band", knob},
        {{kKnobArea.getX(), middleY}, "the knob's left column", knob},
        {{kKnobArea.getRight() - 1, middleY}, "the knob's right column", knob},
        {{middleX, kKnobArea.getBottom() - 1}, "the knob's bottom row", knob},
        {{middleX, kKnobArea.getY() - 2}, "the band above the hole", focus},
        {{kKnobArea.getX() - 2, middleY}, "the band left of the hole", focus},
        {{kKnobArea.getRight() + 1, middleY}, "the band right of the hole", focus},
        {{middleX, kKnobArea.getBottom() + 1}, "the band below the hole", focus},
    };
    for (const auto& c : bright)
        EXPECT_TRUE(NearColour(shot.getPixelAt(c.point.x, c.point.y), c.colour))
            << c.what << " at " << c.point.toString() << " is "
            << shot.getPixelAt(c.point.x, c.point.y).toDisplayString(true);
    // Further out the panel is darkened: neither its own red nor the band.
    for (const juce::Point<int> dark :
         {juce::Point<int>(middleX, kKnobArea.getY() - 8), juce::Point<int>(40, 40)})
    {
        const juce::Colour pixel = shot.getPixelAt(dark.x, dark.y);
        EXPECT_FALSE(NearColour(pixel, panel)) << dark.toString() << " is " << pixel.toDisplayString(true);
        EXPECT_FALSE(NearColour(pixel, focus)) << dark.toString() << " is " << pixel.toDisplayString(true);
        EXPECT_LT(pixel.getRed(), panel.getRed()) << dark.toString();
    }
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
