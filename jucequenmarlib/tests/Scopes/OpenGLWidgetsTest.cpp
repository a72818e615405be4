// The OpenGL knob and the animated image in a real editor window drawn
// through the OpenGL pass: the value arc up to the pointer, the bipolar
// knob's centre dot without arc, and one texture per distinct frame, also
// for the frames an animation action shows.

#include <gtest/gtest.h>

#include "../Buttons/ButtonTestSupport.h"
#include "../DeclarativeViews/ViewsTestSupport.h"
#include "widgets/scopes/GLAnimatedImage.h"
#include "widgets/scopes/OpenGLSlider.h"
#include "widgets/viewport/ZoomableComponent.h"
#include "Editor/Builder/Nodes/NodeBuilder.h"
#include "Editor/Tags/ComposedTags.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
{
namespace
{

const juce::Colour kDisc{0xFFFF3030u};
const juce::Colour kRing{OpenGLSlider::kRingColour};
constexpr int kKnobSize = 200;

class OpenGLWidgetsTest : public ViewsTest
{
protected:
    OpenGLWidgetsTest() { mShared.SetParamControllerGenerator(&mModel); }

    std::unique_ptr<SmartComponent> Knob(const std::string& name, int id, const std::string& attributes)
    {
        mText.push_back(std::make_unique<std::string>(R"(<opengl_knob param=")" + std::to_string(id) +
                                                      R"(" disc_color="0xFFFF3030" )" + attributes + "/>"));
        mText.back()->push_back('\0');
        mDocuments.push_back(std::make_unique<rapidxml::xml_document<>>());
        mDocuments.back()->parse<0>(mText.back()->data());
        return OpenGLSlider::Create(*mDocuments.back()->first_node(), name, mShared);
    }

    /// The window's pixel at a point of a knob.
    static juce::Colour At(const juce::Image& shot, const SmartComponent& knob, float x, float y)
    {
        return shot.getPixelAt(knob.getX() + static_cast<int>(x), knob.getY() + static_cast<int>(y));
    }

    /// A point at a radius (fraction of the width) and angle around the knob's centre.
    static juce::Point<float> Polar(float radius, float angle)
    {
        const float w = kKnobSize;
        return {0.5f * w + radius * w * std::cos(angle), 0.53515625f * w + radius * w * std::sin(angle)};
    }

    JuceQuenmarLib::Testing::ParamModel mModel;
    SShared mShared;
    std::vector<std::unique_ptr<std::string>> mText;
    std::vector<std::unique_ptr<rapidxml::xml_document<>>> mDocuments;
};

TEST_F(OpenGLWidgetsTest, TheKnobDrawsItsValueArcAndTheBipolarCentreDot)
{
    mModel.mParams[1].value = 0.75f;
    mModel.mParams[2].value = 0.5f;
    auto unipolar = Knob("uni", 1, "");
    auto bipolar = Knob("bi", 2, R"(bipolar="1")");
    SmartComponent& uni = *unipolar;
    SmartComponent& bi = *bipolar;
    uni.setBounds(0, 0, kKnobSize, kKnobSize);
    bi.setBounds(300, 0, kKnobSize, kKnobSize);
    std::vector<std::unique_ptr<SmartComponent>> content;
    content.push_back(std::move(unipolar));
    content.push_back(std::move(bipolar));
    OpenEditor(std::move(content));
    ASSERT_TRUE(WaitForFrames());
    const juce::Image shot = Screenshot("opengl-knobs.png");
    ASSERT_TRUE(shot.isValid()) << "no screenshot";
    const float outerBand = 0.345f;
    const float pi = juce::MathConstants<float>::pi;
    const juce::Point<float> inArc = Polar(outerBand, pi);
    const juce::Point<float> pastPointer = Polar(outerBand, 0.3f);
    const juce::Point<float> inRing = Polar(0.25f, 0.3f);
    EXPECT_TRUE(NearColour(At(shot, uni, inArc.x, inArc.y), kDisc, 12))
        << "the arc from the start to the value";
    EXPECT_TRUE(NearColour(At(shot, uni, pastPointer.x, pastPointer.y), kRing, 12))
        << "past the pointer: ring";
    EXPECT_TRUE(NearColour(At(shot, uni, inRing.x, inRing.y), kRing, 12));
    EXPECT_TRUE(NearColour(At(shot, bi, inArc.x, inArc.y), kRing, 12)) << "bipolar at the centre: no arc";
    EXPECT_TRUE(NearColour(At(shot, bi, 100.0f, 7.8f), kDisc, 12)) << "the centre dot";
    EXPECT_FALSE(NearColour(At(shot, uni, 100.0f, 7.8f), kDisc, 12)) << "no centre dot on a unipolar knob";
    const juce::Point<float> pointer = Polar(0.3f, OpenGLSlider::PointerAngle(0.5f) + 0.05f);
    EXPECT_TRUE(NearColour(At(shot, bi, pointer.x, pointer.y), kDisc, 12)) << "the pointer at the top";

    const int framesBefore = mRoot->GetFramesDrawn();
    PumpMessages(500);
    EXPECT_LE(mRoot->GetFramesDrawn() - framesBefore, 2) << "nothing changed: no more frames";

    mModel.Change(1, 0.1f);
    ASSERT_TRUE(WaitForFrames());
    const juce::Image later = Screenshot("opengl-knobs-changed.png");
    EXPECT_TRUE(NearColour(At(later, uni, inArc.x, inArc.y), kRing, 12)) << "a new value redraws the arc";
}

// A zoomable container holds its content in a viewport, outside its own children: the OpenGL
// pass still reaches a knob of the content, where the content is scrolled to.
TEST_F(OpenGLWidgetsTest, AKnobInsideAZoomableIsDrawnWhereItsContentScrolls)
{
    mModel.mParams[1].value = 0.75f;
    const std::string xml = R"(<components>
      <zoomablecomponent title="Zoom" x="20" y="20" w="300" h="240" attached_comp="Content" zooming="0">
        <smartcomponent title="Content" x="0" y="0" w="600" h="240" check-bounds="0" bg-color="0xFF707070">
          <opengl_knob title="Knob" param="1" x="100" y="0" w="200" h="200" disc_color="0xFFFF3030"/>
        </smartcomponent>
      </zoomablecomponent>
    </components>)";
    std::vector<char> text(xml.begin(), xml.end());
    text.push_back('\0');
    rapidxml::xml_document<> document;
    document.parse<0>(text.data());
    NodeBuilder builder(mShared, ComposedTagTable());
    std::unique_ptr<SmartComponent> built =
        builder.BuildComponentTree(*document.first_node(), "gui", kWidth, kHeight);
    auto* zoom = dynamic_cast<ZoomableComponent*>(built->FindChild("Zoom", true));
    SmartComponent* knob = built->FindChild("Knob", true);
    ASSERT_NE(zoom, nullptr);
    ASSERT_NE(knob, nullptr);
    std::vector<std::unique_ptr<SmartComponent>> content;
    content.push_back(std::move(built));
    OpenEditor(std::move(content));
    zoom->LayoutChildren();
    ASSERT_TRUE(WaitForFrames());
    const float pi = juce::MathConstants<float>::pi;
    const juce::Point<float> inArc = Polar(0.345f, pi);
    const juce::Point<float> inRing = Polar(0.25f, 0.3f);
    // The knob's left edge on the screen: the zoomable's x, the knob's x, less the scroll.
    const auto shown = [&](const juce::Image& shot, int left, juce::Point<float> p)
    { return shot.getPixelAt(left + static_cast<int>(p.x), 20 + static_cast<int>(p.y)); };
    const juce::Image shot = Screenshot("opengl-knob-in-zoomable.png");
    ASSERT_TRUE(shot.isValid()) << "no screenshot";
    EXPECT_TRUE(NearColour(shown(shot, 120, inArc), kDisc, 12)) << "the arc of the knob in the viewport";
    EXPECT_TRUE(NearColour(shown(shot, 120, inRing), kRing, 12)) << "its ring";

    zoom->GetViewport().setViewPosition(60, 0);
    knob->RepaintRenderCache();
    ASSERT_TRUE(WaitForFrames());
    const juce::Image scrolled = Screenshot("opengl-knob-in-zoomable-scrolled.png");
    EXPECT_TRUE(NearColour(shown(scrolled, 60, inArc), kDisc, 12)) << "the knob follows the scroll";
    EXPECT_TRUE(NearColour(shown(scrolled, 60, inRing), kRing, 12));
    EXPECT_FALSE(NearColour(shown(scrolled, 120, inArc), kDisc, 12)) << "nothing left at the old place";
}

TEST_F(OpenGLWidgetsTest, TheAnimatedImageUploadsEachDistinctFrameOnce)
{
    auto owned = std::make_unique<GLAnimatedImage>("frames");
    GLAnimatedImage& frames = *owned;
    frames.setBounds(50, 50, 120, 80);
    std::vector<std::unique_ptr<SmartComponent>> content;
    content.push_back(std::move(owned));
    OpenEditor(std::move(content));
    frames.LayoutChildren();
    juce::Image red(juce::Image::ARGB, 16, 16, true);
    red.clear(red.getBounds(), juce::Colours::red);
    juce::Image blue(juce::Image::ARGB, 16, 16, true);
    blue.clear(blue.getBounds(), juce::Colours::blue);

    // The images share their pixels with what the widget was handed: painting
    // one over after it was shown tells on the screen whether the frame was
    // uploaded again (the new colour) or drawn from its texture (the old one).
    // The animation actions show each frame through any component's image setter.
    struct Step
    {
        const char* what;
        juce::Image* image;
        bool resize;
        juce::Colour shown;
        juce::Image* repaintAfter;
        juce::Colour repaintColour;
    };
    const Step steps[] = {
        {"the first frame", &red, false, juce::Colours::red, nullptr, {}},
        {"a second frame", &blue, false, juce::Colours::blue, &red, juce::Colours::green},
        {"back to the first: its texture, no upload", &red, false, juce::Colours::red, &blue,
         juce::Colours::yellow},
        {"the same after a resize: uploaded again", &red, true, juce::Colours::green, nullptr, {}},
        {"the other frame: its texture was dropped too", &blue, false, juce::Colours::yellow, &red,
         juce::Colours::magenta},
        {"the first frame again: no upload", &red, false, juce::Colours::green, nullptr, {}},
    };
    int shot = 0;
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        if (step.resize)
            frames.setBounds(frames.getBounds().withHeight(frames.getHeight() + 1));
        static_cast<SmartComponent&>(frames).SetCachedImage(*step.image);
        ASSERT_TRUE(WaitForFrames());
        const juce::Image screen = Screenshot("glanimatedimage-" + std::to_string(++shot) + ".png");
        ASSERT_TRUE(screen.isValid()) << "no screenshot";
        EXPECT_TRUE(NearColour(screen.getPixelAt(110, 90), step.shown, 12))
            << "the frame fills the component";
        if (step.repaintAfter != nullptr)
            step.repaintAfter->clear(step.repaintAfter->getBounds(), step.repaintColour);
    }
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
