#include "widgets/scopes/OpenGLSlider.h"

#include <juce_opengl/juce_opengl.h>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "graphics/AColour.h"
#include "graphics/OpenGL/IFilterScreen.h"
#include "widgets/ParameterWidgetBinding.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr float kPi = juce::MathConstants<float>::pi;
constexpr float kTwoPi = juce::MathConstants<float>::twoPi;
constexpr float kRangeStart = 2.0f * kPi / 3.0f;
constexpr float kRange = 5.0f * kPi / 3.0f;
constexpr float kGapStart = kPi / 3.0f;
constexpr float kBipolarCentre = 3.0f * kPi / 2.0f;
constexpr float kPointerWidth = kTwoPi / 50.0f;
constexpr float kCentreY = 0.53515625f;
constexpr float kRingInner = 0.1953125f;
constexpr float kRingOuter = 0.3671875f;
constexpr float kArcInner = 0.29296875f;
constexpr float kArcMiddle = 0.3203125f;
constexpr float kPointerInner = 0.25390625f;
constexpr float kDotRadius = 0.03125f;
constexpr float kDotY = 0.91796875f;
constexpr float kLeftDotX = 0.24609375f;
constexpr float kRightDotX = 0.75390625f;
constexpr float kCentreDotY = 0.0390625f;
constexpr float kArcMix = 0.7f;
constexpr float kLearnMix = 0.5f;
constexpr int kRingSegments = 40;
constexpr int kDotSegments = 15;
constexpr int kPointerSegments = 2;
constexpr float kLearnFrameWidth = 4.0f;
constexpr double kDepth = 10.0;

void Dot(juce::Point<float> centre, float radius, juce::Colour colour)
{
    IFilterScreen::DrawArcBandGL(kDotSegments, centre, radius, colour, 0.0f, colour, 0.0f, kTwoPi);
}
} // namespace

OpenGLSlider::OpenGLSlider(const std::string& name, const SliderSettings& settings,
                           DeclarativeUI::IParameterControllerGenerator* generator, int paramId,
                           const SOpenGLSliderAttribute& attributes)
    : Slider(name, settings, generator, paramId), mAttributes(attributes)
{
    mIsOpenGLRendered = true;
}

std::unique_ptr<DeclarativeUI::SmartComponent> OpenGLSlider::Create(const rapidxml::xml_node<>& node,
                                                                    const std::string& name,
                                                                    DeclarativeUI::SShared& shared)
{
    const auto* style = shared.GetPredefinedStyleNode(&node);
    const auto binding = DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    SliderSettings settings;
    settings.ReadFromXml(node, shared);
    SOpenGLSliderAttribute attributes;
    if (const auto* disc = XMLUtils::FindAttribute("disc_color", &node, style))
        attributes.mDiscColour = AColour::ColourFromXmlAttribute(disc, shared);
    attributes.mBipolar =
        XMLUtils::GetFloatAttributeWithMax("bipolar", &node, style, 0.0f, shared.GetDoubleConstants(),
                                           std::numeric_limits<float>::max()) != 0.0f;
    auto knob = std::make_unique<OpenGLSlider>(name, settings, shared.GetParamControllerGenerator(),
                                               binding.id, attributes);
    ParameterWidgetBinding::Bind(node, name, shared, binding, *knob, *knob, *knob, nullptr, false);
    knob->TakeLook();
    return knob;
}

bool OpenGLSlider::Look::operator==(const Look& other) const
{
    return mValue == other.mValue && mRing == other.mRing && mGap == other.mGap && mDisc == other.mDisc &&
           mBipolar == other.mBipolar && mLearnFrame == other.mLearnFrame && mWidth == other.mWidth &&
           mHeight == other.mHeight;
}

float OpenGLSlider::PointerAngle(float value)
{
    return kRangeStart + value * kRange;
}

void OpenGLSlider::TakeLook()
{
    Look look;
    look.mValue = GetDisplayedValue();
    look.mDisc = mAttributes.mDiscColour;
    look.mBipolar = mAttributes.mBipolar;
    look.mWidth = getWidth();
    look.mHeight = getHeight();
    if (GetEntryCount() > 0)
    {
        const MidiAssignable& handle = GetEntry(0).midiAssignable;
        const juce::Colour overlay(handle.GetOverlayColour());
        if (overlay.getAlpha() != 0)
        {
            const juce::Colour opaque = overlay.withAlpha(static_cast<juce::uint8>(255));
            look.mRing = look.mRing.interpolatedWith(opaque, kLearnMix);
            look.mGap = look.mGap.interpolatedWith(opaque, kLearnMix);
            look.mDisc = look.mDisc.interpolatedWith(opaque, kLearnMix);
        }
        look.mLearnFrame = handle.ShowsOverlay() && (!IsDisabled() || GetReactToMouseWhenDisabled());
    }
    {
        const std::lock_guard<std::mutex> lock(mLookLock);
        if (look == mLook)
            return;
        mLook = look;
    }
    RepaintRenderCache();
}

OpenGLSlider::Look OpenGLSlider::CopyLook() const
{
    const std::lock_guard<std::mutex> lock(mLookLock);
    return mLook;
}

void OpenGLSlider::UpdateViewFromModel(int paramId)
{
    Slider::UpdateViewFromModel(paramId);
    TakeLook();
    repaint();
}

void OpenGLSlider::LayoutChildren()
{
    Slider::LayoutChildren();
    TakeLook();
}

void OpenGLSlider::PaintBackground(juce::Graphics& g)
{
    Slider::PaintBackground(g);
    // A repaint may come from a change of the MIDI-learn state: the pass draws it too.
    TakeLook();
}

void OpenGLSlider::RenderInOpenGL()
{
    using namespace juce::gl;
    const Look look = CopyLook();
    if (look.mWidth < 1 || look.mHeight < 1)
        return;
    const auto w = static_cast<float>(look.mWidth);
    const auto h = static_cast<float>(look.mHeight);
    const float v = look.mValue;
    const float a = PointerAngle(v);
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_LINE_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    // The knob's geometry runs with y downwards: range-end dots beside the
    // gap at the bottom, the bipolar centre dot at the top.
    glOrtho(0.0, w, h, 0.0, -kDepth, kDepth);
    glMatrixMode(GL_MODELVIEW);
    const juce::Point<float> c(0.5f * w, kCentreY * w);
    IFilterScreen::DrawArcBandGL(kRingSegments, c, kRingInner * w, look.mRing, kRingOuter * w, look.mRing,
                                 0.0f, kTwoPi);
    IFilterScreen::DrawArcBandGL(kRingSegments, c, kRingInner * w, look.mGap, kRingOuter * w, look.mGap,
                                 kGapStart, kRangeStart);
    Dot({kLeftDotX * w, kDotY * w}, kDotRadius * w, look.mDisc);
    Dot({kRightDotX * w, kDotY * w}, kDotRadius * w, look.mDisc);
    const juce::Colour mixed = look.mDisc.interpolatedWith(look.mRing, kArcMix);
    const auto arc = [&](float from, float to)
    {
        IFilterScreen::DrawArcBandGL(kRingSegments, c, kArcInner * w, look.mRing, kArcMiddle * w, mixed, from,
                                     to);
        IFilterScreen::DrawArcBandGL(kRingSegments, c, kArcMiddle * w, look.mDisc, kRingOuter * w, look.mDisc,
                                     from, to);
    };
    if (!look.mBipolar)
        arc(kRangeStart, a);
    else
    {
        if (v < 0.5f)
            arc(a, kBipolarCentre);
        else if (v > 0.5f)
            arc(kBipolarCentre, a);
        Dot({0.5f * w, kCentreDotY * w}, kDotRadius * w, look.mDisc);
    }
    IFilterScreen::DrawArcBandGL(kPointerSegments, c, kPointerInner * w, look.mDisc, kRingOuter * w,
                                 look.mDisc, a - v * kPointerWidth, a + (1.0f - v) * kPointerWidth);
    if (look.mLearnFrame)
    {
        glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
        glLineWidth(kLearnFrameWidth);
        glBegin(GL_LINE_LOOP);
        glVertex2f(0.0f, 0.0f);
        glVertex2f(0.0f, h);
        glVertex2f(w, h);
        glVertex2f(w, 0.0f);
        glEnd();
    }
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}

} // namespace Quenmar::JuceQuenmarLib
