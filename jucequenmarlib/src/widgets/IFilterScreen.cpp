#include "widgets/IFilterScreen.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <juce_opengl/juce_opengl.h>

#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "graphics/AColour.h"
#include "graphics/ColourFromHexString.h"
#include "Utils/Guarded.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

using namespace juce::gl;

namespace
{

constexpr float kUnlimited = std::numeric_limits<float>::max();
constexpr float kDefaultMinDb = -80.0f;
constexpr float kDefaultMaxDb = 60.0f;
constexpr float kPhaseLimit = 3.2986722f;
constexpr float kMinCutoffHz = 20.0f;
constexpr float kMaxCutoffHz = 20000.0f;
constexpr std::uint32_t kExponentialMapping = 4;
constexpr float kExponentialOrder = 6.0f;
constexpr float kAdaptHeadroomDb = 3.0f;
constexpr float kGlowWidthFactor = 3.0f;
constexpr float kGlowSigma = 8.0f;
constexpr float kGlowMultiplier = 1.0f;
constexpr float kShadowSize = 30.0f;
constexpr float kFillFadeEnd = 0.15f;
const juce::Colour kNoFillColour{0x00FFFFFFu};

MappingTools::RangedPotardMapping LinearOver(float minimum, float maximum)
{
    MappingTools::RangedPotardMapping mapping;
    mapping.SetRange(minimum, maximum);
    return mapping;
}

std::vector<std::string> BaseRoles()
{
    return {"Cutoff", "Cutoff_Cont", "Resonance", "Resonance_Cont"};
}

} // namespace

IFilterScreen::IFilterScreen(const std::string& name, const ParamListArgs& args)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlledWithParamList(args.WithLeadingNames(BaseRoles()), this),
      mLevelMapping(LinearOver(kDefaultMinDb, kDefaultMaxDb)),
      mPhaseMapping(LinearOver(-kPhaseLimit, kPhaseLimit)),
      mGlow(std::make_unique<GlowPass>(kGlowSigma, kGlowMultiplier))
{
    mIsOpenGLRendered = true;
    mResonanceMapping = MappingOf(kResonanceCont, MappingOf(kResonance, mResonanceMapping));
    RegisterSlots();
}

IFilterScreen::~IFilterScreen() = default;

MappingTools::RangedPotardMapping
IFilterScreen::MappingOf(std::size_t role, const MappingTools::RangedPotardMapping& fallback) const
{
    if (!IsBound(role))
        return fallback;
    const MappingTools::RangedPotardMapping* mapping =
        GetParameterController(GetRoleId(role)).GetRangedMapping();
    return mapping != nullptr ? *mapping : fallback;
}

void IFilterScreen::RegisterSlots()
{
    RegisterSlot<const std::string&>(
        "SetAlphaColor",
        std::function<void(const std::string&)>(
            [this](const std::string& text)
            { Guarded(getName().toStdString() + " SetAlphaColor", [&] { SetAlphaColor(text); }); }));
}

void IFilterScreen::ReadXmlAttributes(const rapidxml::xml_node<>& node, SShared& shared)
{
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    const auto& constants = shared.GetDoubleConstants();
    const auto number = [&](const char* key, float fallback)
    { return XMLUtils::GetAttributeWithMax<float>(key, &node, style, constants, fallback, kUnlimited); };
    mDrawShadows = XMLUtils::GetBoolAttribute("draw-shadows", &node, style, mDrawShadows, constants);
    mDrawGlow = XMLUtils::GetBoolAttribute("draw-glow", &node, style, mDrawGlow, constants);
    const float maxDb = number("dB-scale-max", kDefaultMaxDb);
    const float minDb = number("dB-scale-min", kDefaultMinDb);
    SetLevelRange(minDb, maxDb);
    mAdaptiveLevelAxis =
        XMLUtils::GetBoolAttribute("adaptative-y-axis", &node, style, mAdaptiveLevelAxis, constants);
    if (mAdaptiveLevelAxis)
        mAdaptiveFloor = mLevelMapping.GetMaximum();
    mMaxFrequency = number("freq-max", kMaxCutoffHz);
    mMinFrequency = number("freq-min", kMinCutoffHz);
    mLogMinFrequency = std::log10(mMinFrequency);
    mLogSpan = std::log10(mMaxFrequency) - mLogMinFrequency;
    const bool defaultCutoff =
        XMLUtils::GetBoolAttribute("default-cutoff-mapping", &node, style, false, constants);
    const MappingTools::RangedPotardMapping exponential(kMinCutoffHz, kMaxCutoffHz, kExponentialMapping,
                                                        kExponentialOrder);
    if (defaultCutoff || (!IsBound(kCutoffCont) && !IsBound(kCutoff)))
        mCutoffMapping = exponential;
    else
        mCutoffMapping = MappingOf(IsBound(kCutoffCont) ? kCutoffCont : kCutoff, exponential);
    mLineThickness = number("line-thickness", mLineThickness);
    mPrettyAlphaAmount = number("pretty-alpha-amount", mPrettyAlphaAmount);
    if (const auto* colour = XMLUtils::FindAttribute("alpha-color", &node, style))
        mFillColour = AColour::ParseColour(shared, colour->value());
}

void IFilterScreen::SetLevelRange(float minimum, float maximum)
{
    // The default pair is never applied: an axis raised by the adaptation stays raised.
    if (!(minimum < maximum) || (minimum == kDefaultMinDb && maximum == kDefaultMaxDb))
        return;
    mLevelMapping.SetRange(minimum, maximum);
}

void IFilterScreen::SetAlphaColor(const std::string& text)
{
    mFillColour = ColourFromHexString(text);
    RepaintRenderCache();
}

// ---- Axis and parameters ---------------------------------------------------------------------

void IFilterScreen::LayoutChildren()
{
    const std::size_t count = 2 * static_cast<std::size_t>(std::max(0, getWidth()));
    mFrequencies.resize(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        const float t = std::clamp(static_cast<float>(i) / static_cast<float>(count), 0.0f, 1.0f);
        const float frequency = std::pow(10.0f, mLogMinFrequency + t * mLogSpan);
        mFrequencies[i] = std::clamp(frequency, mMinFrequency, mMaxFrequency);
    }
    mCurveDirty = true;
    RepaintRenderCache();
}

void IFilterScreen::UpdateViewFromModel(int paramId)
{
    if (paramId == kUnbound)
        return;
    const auto normalized = [&] { return GetParameterController(paramId).GetValue(); };
    if (paramId == GetRoleId(kCutoff))
    {
        const float cutoff = mCutoffMapping.NormalizedToValue(normalized());
        if (cutoff != mCutoff)
        {
            mCutoff = cutoff;
            mCurveDirty = true;
        }
    }
    else if (paramId == GetRoleId(kResonance))
    {
        const float resonance = mResonanceMapping.NormalizedToValue(normalized());
        if (resonance != mResonance)
        {
            mResonance = resonance;
            mAdaptPending = true;
            mCurveDirty = true;
        }
    }
    else if (paramId == GetRoleId(kCutoffCont) || paramId == GetRoleId(kResonanceCont))
        return;
    else
        OnScreenParameterChanged(paramId, mCurveDirty);
    if (mCurveDirty)
        RepaintRenderCache();
}

void IFilterScreen::UpdateAfterChildrenLoading()
{
    for (const std::size_t role : {kCutoff, kResonance})
        if (IsBound(role))
            UpdateViewFromModel(GetRoleId(role));
}

// ---- Curve -----------------------------------------------------------------------------------

void IFilterScreen::RebuildCurve()
{
    const float height = static_cast<float>(getHeight());
    const std::size_t count = mFrequencies.size();
    mValues.assign(count, 0.0f);
    ComputeResponse(mFrequencies, mValues);
    if (mAdaptiveLevelAxis && mAdaptPending && count > 0)
    {
        const float peak = *std::max_element(mValues.begin(), mValues.end());
        const float top = peak + kAdaptHeadroomDb > mAdaptiveFloor ? peak + kAdaptHeadroomDb : mAdaptiveFloor;
        SetLevelRange(mLevelMapping.GetMinimum(), top);
    }
    mAdaptPending = false;
    const MappingTools::RangedPotardMapping& mapping = mShowPhase ? mPhaseMapping : mLevelMapping;
    const float low = std::min(mapping.GetMinimum(), mapping.GetMaximum());
    const float high = std::max(mapping.GetMinimum(), mapping.GetMaximum());
    mPoints.clear();
    for (std::size_t i = 0; i < count; ++i)
    {
        const float value = mValues[i];
        float y = 0.0f;
        if (std::isnan(value) || value < low)
            y = -kOutsideOffset;
        else if (value > high)
            y = height + kOutsideOffset;
        else
            y = mapping.ValueToNormalized(value) * height;
        mPoints.emplace_back(static_cast<float>(i), y);
    }
    const float scale = GetRenderScale();
    BuildThickLineStrip(mPoints, mStroke, scale * mLineThickness);
    if (mDrawGlow)
        BuildThickLineStrip(mPoints, mGlowStrip, scale * kGlowWidthFactor * mLineThickness);
    mFill.assign(mPoints.begin(), mPoints.end());
    const float width2 = 2.0f * static_cast<float>(getWidth());
    mFill.emplace_back(width2, 0.0f);
    mFill.emplace_back(0.0f, 0.0f);
    mFill.emplace_back(0.0f, mPoints.empty() ? 0.0f : mPoints.front().y);
}

// ---- Drawing ---------------------------------------------------------------------------------

juce::Colour IFilterScreen::ForegroundColour()
{
    return GetCurrentDrawable().GetOverlay().GetColour();
}

juce::Colour IFilterScreen::BackgroundColour()
{
    return GetCurrentDrawable().GetBackground().GetColour();
}

void IFilterScreen::RenderInOpenGL()
{
    Guarded(getName().toStdString() + " RenderInOpenGL", [this] { DrawScreen(); });
}

void IFilterScreen::DrawScreen()
{
    OpenGLRenderContext* context = FindRenderContext();
    if (context == nullptr)
        return;
    const float width2 = 2.0f * static_cast<float>(getWidth());
    const float height = static_cast<float>(getHeight());
    if (mCurveDirty || mStroke.empty())
    {
        RebuildCurve();
        mCurveDirty = false;
    }
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, width2, 0.0, height, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    SetColourGL(BackgroundColour());
    const float zero = height * mLevelMapping.ValueToNormalized(0.0f);
    glRectf(0.0f, zero - 1.0f, width2, zero);

    const juce::Colour fill = mFillColour != kNoFillColour ? mFillColour : ForegroundColour();
    const std::uint8_t topAlpha = mPrettyAlphaAmount <= 0.0f ? 0
                                  : mPrettyAlphaAmount >= 1.0f
                                      ? 255
                                      : static_cast<std::uint8_t>(std::lround(mPrettyAlphaAmount * 255.0f));
    DrawInsidePolygonGL(mFill,
                        [&]
                        {
                            glBegin(GL_QUADS);
                            SetColourGL(fill.withAlpha(topAlpha));
                            glVertex2f(0.0f, height);
                            glVertex2f(width2, height);
                            SetColourGL(fill.withAlpha(static_cast<std::uint8_t>(0)));
                            glVertex2f(width2, kFillFadeEnd * height);
                            glVertex2f(0.0f, kFillFadeEnd * height);
                            glEnd();
                        });

    const juce::Colour foreground = ForegroundColour();
    if (mDrawGlow)
        mGlow->Draw(context, {0.0f, 0.0f, width2, height},
                    [&]
                    {
                        glMatrixMode(GL_PROJECTION);
                        glLoadIdentity();
                        glOrtho(0.0, width2, 0.0, height, -1.0, 1.0);
                        SetColourGL(foreground);
                        DrawPointsGL(mGlowStrip, GL_TRIANGLE_STRIP);
                    });

    SetColourGL(foreground);
    DrawPointsGL(mStroke, GL_TRIANGLE_STRIP);

    if (mDrawShadows)
    {
        const float shadow = GetRenderScale() * kShadowSize;
        DrawEdgeShadeGL(width2, height, 2.0f * shadow, shadow);
    }
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    CheckGLError();
}

void IFilterScreen::OnOpenGLContextClosing()
{
    SmartComponent::OnOpenGLContextClosing();
    mGlow->Release();
}

// ---- Mouse -----------------------------------------------------------------------------------

void IFilterScreen::mouseDown(const juce::MouseEvent& event)
{
    const juce::Point<int> position = event.getMouseDownPosition();
    mDrag.Press(position.x, position.y);
    event.source.enableUnboundedMouseMovement(true);
}

void IFilterScreen::mouseDrag(const juce::MouseEvent& event)
{
    const std::optional<AxisLockedDrag::Step> step = mDrag.Move(event.getPosition().x, event.getPosition().y);
    if (!step)
        return;
    const int id = step->horizontal ? GetHorizontalDragParam() : GetVerticalDragParam();
    if (id != kUnbound)
        Guarded(getName().toStdString() + " drag",
                [&]
                {
                    IParameterController& controller = GetParameterController(id);
                    controller.SetValue(std::clamp(controller.GetValue() + step->change, 0.0f, 1.0f), true);
                });
}

void IFilterScreen::mouseUp(const juce::MouseEvent& event)
{
    mDrag.Release();
    RestoreMouseCursorPosition(this, event);
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
