#include "widgets/displays2/LfoShapeScreen.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <optional>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/Guarded.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "graphics/AColour.h"
#include "graphics/OpenGL/IFilterScreen.h"
#include "graphics/OpenGL/OpenGLRenderContext.h"
#include "graphics/ScaledAlpha.h"
#include "math/mapping/RangedPotardMapping.h"

namespace Quenmar::JuceQuenmarLib
{

using DeclarativeUI::SmartComponent;
using GL = JuceQuenmarLib::IFilterScreen;
using namespace juce::gl;

namespace
{
constexpr int kUnbound = -1;
constexpr float kTwoPi = 6.28318530718f;
constexpr float kHalfPi = 1.57079632679f;
constexpr float kMarginRatio = 0.1f;
constexpr float kMinTimeConstant = 0.000001f;
constexpr float kSmoothScale = 0.5f;
constexpr float kGlowFactor = 10.0f * 0.6f;
constexpr float kCurveThickness = 3.0f;
constexpr float kZeroLineAlpha = 0.8f;
constexpr float kZeroLineUnipolarOffset = 3.0f;
constexpr float kDefaultPointDiameter = 0.08f;
constexpr float kMicrosToSeconds = 0.000001f;
constexpr const char* kTracerShader = "common/FunctionTracer";
constexpr const char* kDefaultShader = "common/Default";

const char* const kWaveformNames[LfoShapeScreen::kWaveformCount] = {"Sine",          "Triangle", "Square",
                                                                    "SampleAndHold", "Saw",      "Ramp"};
const char* const kFeedbackNames[] = {"smooth-scanner", "hard-scanner", "vertical-bar", "point"};

bool IsSineLike(int waveform)
{
    return waveform == LfoShapeScreen::kSine || waveform == LfoShapeScreen::kTriangle;
}

float WaveformValue(int waveform, float g)
{
    switch (waveform)
    {
    case LfoShapeScreen::kSine:
        return std::sin(kTwoPi * g - kHalfPi);
    case LfoShapeScreen::kTriangle:
        return g > 0.5f ? 3.0f - 4.0f * g : 4.0f * g - 1.0f;
    case LfoShapeScreen::kSaw:
        return 1.0f - 2.0f * g;
    case LfoShapeScreen::kRamp:
        return 2.0f * g - 1.0f;
    default: // square and sample-and-hold
        return g <= 0.5f ? 1.0f : -1.0f;
    }
}

std::int64_t NowNanos()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void SetColourUniform(juce::OpenGLShaderProgram& program, const char* name, juce::Colour colour)
{
    program.setUniform(name, colour.getFloatRed(), colour.getFloatGreen(), colour.getFloatBlue(),
                       colour.getFloatAlpha());
}
} // namespace

const std::array<const char*, LfoShapeScreen::kRoleCount>& LfoShapeScreen::RoleNames()
{
    static const std::array<const char*, kRoleCount> sNames{
        "Shape",   "Symmetry", "ShapeEdit", "SymmetryEdit", "Unipolar",      "Phase",
        "Setting", "Smooth",   "KeyTrack",  "Fade",         "PhaseFeedback", "ValueFeedback"};
    return sNames;
}

LfoShapeScreen::LfoShapeScreen(const std::string& name,
                               DeclarativeUI::IParameterControllerGenerator* generator,
                               const std::vector<int>& ids, const std::vector<std::string>& names)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlled(generator, ids, this)
{
    if (ids.size() > kRoleCount)
        QUENMAR_THROW("[LfoShapeScreen] Too many parameters.");
    mIsOpenGLRendered = true;
    mRoleIds.fill(kUnbound);
    for (std::size_t i = 0; i < ids.size() && i < names.size(); ++i)
        for (std::size_t role = 0; role < kRoleCount; ++role)
            if (names[i] == RoleNames()[role])
                mRoleIds[role] = ids[i];
    RegisterSlot<>("DisplayFadeCurve", std::function<void()>(
                                           [this]
                                           {
                                               mFadeShown = true;
                                               repaint();
                                           }));
    RegisterSlot<>("HideFadeCurve", std::function<void()>(
                                        [this]
                                        {
                                            mFadeShown = false;
                                            repaint();
                                        }));
}

std::unique_ptr<SmartComponent> LfoShapeScreen::Create(const rapidxml::xml_node<>& node,
                                                       const std::string& name,
                                                       DeclarativeUI::SShared& shared)
{
    const auto binding = DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    std::vector<int> ids = binding.ids;
    std::vector<std::string> names = binding.titles;
    if (ids.empty() && binding.id != kUnbound)
    {
        ids.push_back(binding.id);
        names.push_back(binding.name);
    }
    return std::make_unique<LfoShapeScreen>(name, shared.GetParamControllerGenerator(), ids, names);
}

void LfoShapeScreen::ReadCustomAttributes(const Node* node, const Node* style,
                                          const DeclarativeUI::SShared& shared)
{
    const auto& numbers = shared.GetDoubleConstants();
    constexpr float kFloatMax = std::numeric_limits<float>::max();
    mUnipolar = XMLUtils::GetBoolAttribute("unipolar", node, style, mUnipolar, numbers);
    mWaveforms = {kSine, kTriangle, kSquare, kSampleAndHold};
    if (const auto* list = XMLUtils::FindAttribute("waveforms", node, style))
    {
        mWaveforms.clear();
        const std::string text = shared.ResolveConstants(list->value());
        std::size_t begin = 0;
        while (begin <= text.size())
        {
            const std::size_t comma = std::min(text.find(',', begin), text.size());
            const std::string entry = text.substr(begin, comma - begin);
            begin = comma + 1;
            if (entry.empty())
                continue;
            const auto* found = std::find_if(std::begin(kWaveformNames), std::end(kWaveformNames),
                                             [&](const char* waveform) { return entry == waveform; });
            if (found == std::end(kWaveformNames))
                QUENMAR_THROW(GetTitle() + ": waveforms: '" + entry + "' not found.");
            mWaveforms.push_back(static_cast<int>(found - std::begin(kWaveformNames)));
        }
        // The morph needs a waveform to read: a list naming none is refused.
        if (mWaveforms.empty())
            QUENMAR_THROW(GetTitle() + ": waveforms: the list names no waveform.");
    }
    mDrawGlow = XMLUtils::GetBoolAttribute("draw-glow", node, style, mDrawGlow, numbers);
    mFadeColour = juce::Colour(0xFFFFFFFFu);
    if (const auto* fade = XMLUtils::FindAttribute("fade-color", node, style))
        mFadeColour = AColour::ParseColour(shared, fade->value());
    mDrawSampleAndHold = XMLUtils::GetBoolAttribute("draw-snh", node, style, mDrawSampleAndHold, numbers);
    mLineThickness = XMLUtils::GetAttributeWithMax<float>("line-thickness", node, style, numbers,
                                                          mLineThickness, kFloatMax);
    mFeedbackColour = GetMainDrawable().GetOverlay().GetColour();
    if (const auto* colour = XMLUtils::FindAttribute("feedback-color", node, style))
        mFeedbackColour = AColour::ParseColour(shared, colour->value());
    mFeedbackWidth = XMLUtils::GetAttributeWithMax<float>("feedback-width", node, style, numbers,
                                                          static_cast<float>(getWidth()) * 0.5f, kFloatMax);
    const float height = static_cast<float>(getHeight());
    const float diameter = XMLUtils::GetAttributeWithMax<float>("feedback-point-size", node, style, numbers,
                                                                height * kDefaultPointDiameter, kFloatMax);
    // Kept as a share of the height so that the dot follows resizes; without a height yet, the default share.
    mFeedbackPointSize = height > 0.0f ? diameter * 0.5f / height : kDefaultPointDiameter * 0.5f;
    const std::string type =
        shared.ResolveConstants(XMLUtils::GetStringAttribute("feedback-type", node, style, ""));
    if (!type.empty())
    {
        const auto* found = std::find_if(std::begin(kFeedbackNames), std::end(kFeedbackNames),
                                         [&](const char* name) { return type == name; });
        if (found == std::end(kFeedbackNames))
            QUENMAR_THROW("[FunctionEditor] Unknown feedback type " + type);
        mFeedbackType = static_cast<int>(found - std::begin(kFeedbackNames));
    }
}

void LfoShapeScreen::UpdateAfterChildrenLoading()
{
    const float scale = GetRenderScale();
    if (scale > 0.0f)
        mLineThickness /= scale;
    if (mWaveforms.empty())
        mWaveforms = {kSine, kTriangle, kSquare, kSampleAndHold};
}

void LfoShapeScreen::RebuildTables()
{
    const int w = std::max(getWidth(), 0);
    for (int k = 0; k < kWaveformCount; ++k)
    {
        std::vector<float>& table = mTables[static_cast<std::size_t>(k)];
        table.resize(static_cast<std::size_t>(w));
        float g = 0.0f;
        for (int j = 0; j < w; ++j)
        {
            table[static_cast<std::size_t>(j)] = WaveformValue(k, g);
            g = std::clamp(g + 1.0f / static_cast<float>(w), 0.0f, 1.0f);
        }
    }
    mCurve.resize(static_cast<std::size_t>(w), 0.0f);
    const float h = static_cast<float>(getHeight());
    mBottomMargin = kMarginRatio * h;
    mVerticalScale = h - 2.0f * mBottomMargin;
}

void LfoShapeScreen::LayoutChildren()
{
    RebuildTables();
    mCurveDirty = true;
    RequestRender();
}

void LfoShapeScreen::PaintBackground(juce::Graphics& /*g*/) {}

float LfoShapeScreen::SettingShownValue(Role role, int settingIndex) const
{
    const DeclarativeUI::IParameterController& controller = GetParameterController(mRoleIds[role]);
    return static_cast<int>(role) - static_cast<int>(kSmooth) == settingIndex ? controller.GetValue()
                                                                              : controller.GetDefaultValue();
}

void LfoShapeScreen::UpdateViewFromModel(int paramId)
{
    if (paramId == kUnbound || !HasControllers())
        return;
    const auto* found = std::find(mRoleIds.begin(), mRoleIds.end(), paramId);
    if (found == mRoleIds.end())
        return;
    const auto role = static_cast<Role>(found - mRoleIds.begin());
    const DeclarativeUI::IParameterController& controller = GetParameterController(paramId);
    const float v = controller.GetValue();
    const auto store = [&](float& field, float value)
    {
        if (field == value)
            return false;
        field = value;
        mCurveDirty = true;
        return true;
    };
    switch (role)
    {
    case kShape:
        store(mShape, static_cast<float>(std::max<std::size_t>(mWaveforms.size(), 1) - 1) * v);
        break;
    case kSymmetry:
        store(mSymmetry, v);
        break;
    case kShapeEdit:
    case kSymmetryEdit:
    case kKeyTrack:
        return;
    case kUnipolar:
        if (mUnipolar != (v > 0.0f))
        {
            mUnipolar = v > 0.0f;
            mCurveDirty = true;
        }
        break;
    case kPhase:
        store(mPhase, v);
        break;
    case kSetting:
    {
        const int index = controller.GetNbValues() > 0 ? controller.GetDiscreteIndex() : 0;
        if (index != mSettingIndex)
        {
            mSettingIndex = index;
            mSmooth = SettingShownValue(kSmooth, index);
            mKeyTrack = SettingShownValue(kKeyTrack, index);
            mFade = SettingShownValue(kFade, index);
            mCurveDirty = true;
        }
        break;
    }
    case kSmooth:
        if (mSettingIndex == 0)
            store(mSmooth, v);
        break;
    case kFade:
        if (mSettingIndex == 2 && mFade != v)
        {
            mFade = v;
            if (mFadeShown)
                RequestRender();
        }
        break;
    case kPhaseFeedback:
        if (mPhaseFeedback != v)
        {
            mPhaseFeedback = v;
            RequestRender();
        }
        return;
    case kValueFeedback:
        if (mValueFeedback != v)
        {
            mValueFeedback = v;
            if (mSampleAndHoldWeight > 0.0f)
                RequestRender();
        }
        return;
    case kRoleCount:
        return;
    }
    if (mCurveDirty)
        RequestRender();
}

float LfoShapeScreen::AlignmentOffset(int first, int second, float e, float n)
{
    const float q = n / 4.0f;
    const bool a = IsSineLike(first);
    const bool b = IsSineLike(second);
    if (a && b)
        return q;
    if (a)
        return e < 0.5f ? q * (1.0f - 2.0f * e) / (1.0f - e) : 0.0f;
    if (b)
        return e < 0.5f ? 2.0f * e * q : q;
    return 0.0f;
}

float LfoShapeScreen::ApplySmoothing(float shown) const
{
    const DeclarativeUI::IParameterController& controller = GetParameterController(mRoleIds[kSmooth]);
    const MappingTools::RangedPotardMapping* mapping = controller.GetRangedMapping();
    float x = mapping != nullptr && mapping->IsReverse() ? 1.0f - shown : shown;
    x = std::clamp(x, 0.0f, 1.0f);
    return mapping != nullptr ? mapping->NormalizedToValue(x) : x;
}

void LfoShapeScreen::ComputeCurve()
{
    const std::size_t n = mCurve.size();
    mVertices.clear();
    mPointCount = 0;
    mCurveDirty = false;
    if (mWaveforms.empty())
        return;
    const int count = static_cast<int>(mWaveforms.size());
    const float shape = std::clamp(mShape, 0.0f, static_cast<float>(count - 1));
    const int b = static_cast<int>(std::floor(shape));
    const int first = mWaveforms[static_cast<std::size_t>(b)];
    const int second = mWaveforms[static_cast<std::size_t>(std::min(b + 1, count - 1))];
    const float e = shape - static_cast<float>(b);
    mSampleAndHoldWeight = first == kSampleAndHold ? 1.0f : second == kSampleAndHold ? e : 0.0f;
    if (n == 0)
        return;
    const std::vector<float>& A = mTables[static_cast<std::size_t>(first)];
    const std::vector<float>& B = mTables[static_cast<std::size_t>(second)];
    const float N = static_cast<float>(n);
    const float t = AlignmentOffset(first, second, e, N);
    const float u = N * mSymmetry;
    const float h = N / 2.0f;
    for (std::size_t i = 0; i < n; ++i)
    {
        const float p = std::fmod(2.0f * mSymmetry * t + N * mPhase + static_cast<float>(i), N);
        const float w = p < u ? p * h / u : (p - u) * h / (N - u) + h;
        const float j = std::floor(w);
        const float f = w - j;
        const std::size_t j0 =
            static_cast<std::size_t>(static_cast<long long>(j) % static_cast<long long>(n));
        const std::size_t j1 = (j0 + 1) % n;
        mCurve[i] = (1.0f - e) * (f * A[j1] + (1.0f - f) * A[j0]) + e * ((1.0f - f) * B[j0] + f * B[j1]);
    }
    if (mSmooth > 0.0f && mRoleIds[kSmooth] != kUnbound)
    {
        const float tau = ApplySmoothing(mSmooth) * kSmoothScale;
        const float a = std::exp(-1.0f / (std::max(tau, kMinTimeConstant) * N));
        float y = 0.0f;
        for (float& value : mCurve)
        {
            y += (1.0f - a) * (value - y);
            value = y;
        }
    }
    mVertices.reserve(2 * n + kTailFloats);
    for (std::size_t i = 0; i < n; ++i)
    {
        mVertices.push_back(static_cast<float>(i));
        mVertices.push_back((mCurve[i] + 1.0f) * 0.5f * mVerticalScale + mBottomMargin);
    }
    mPointCount = static_cast<int>(n);
    mVertices.insert(mVertices.end(), kTailFloats, 0.0f);
}

void LfoShapeScreen::RenderInOpenGL()
{
    // The render pass goes on for the other widgets.
    Guarded(GetTitle() + " RenderInOpenGL", [this] { DrawScreen(); });
}

void LfoShapeScreen::DrawScreen()
{
    OpenGLRenderContext* context = FindRenderContext();
    if (context == nullptr)
        return;
    if (mCurveDirty)
        ComputeCurve();
    const float W = static_cast<float>(getWidth());
    const float H = static_cast<float>(getHeight());
    const float s = GetRenderScale();
    const juce::Colour disabled = mDisableColour;
    const juce::Colour colour =
        IsDisabled() && disabled.getAlpha() > 0 ? disabled : GetMainDrawable().GetOverlay().GetColour();

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, W, 0.0, H, -10.0, 10.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    const juce::Colour border = GetMainDrawable().GetBorderPart().GetColour();
    const float zeroY = mUnipolar ? mBottomMargin - kZeroLineUnipolarOffset * s : H / 2.0f;
    const float zeroHeight = s * mLineThickness;
    GL::DrawRectangleGL({0.0f, zeroY - zeroHeight / 2.0f, W, zeroHeight}, ScaleAlpha(border, kZeroLineAlpha));

    float fb = 0.0f;
    if (mPhaseFeedback != 0.0f)
    {
        fb = mPhaseFeedback - mPhase;
        if (fb < 0.0f)
            fb += 1.0f;
    }

    if (DrawsCurve() && mPointCount > 0)
    {
        const std::int64_t now = NowNanos();
        mElapsed += static_cast<float>((now - mLastFrameNanos) / 1000) * kMicrosToSeconds;
        mLastFrameNanos = now;
        const float glow = mDrawGlow ? s * kGlowFactor : 0.0f;
        const float thickness = kCurveThickness * s;
        const int extent = static_cast<int>(std::ceil(std::max(glow, thickness)));
        const float feedbackWidth = mFeedbackWidth < 0.0f ? W / 4.0f : s * mFeedbackWidth;
        GL::Points points;
        points.reserve(static_cast<std::size_t>(mPointCount));
        for (int i = 0; i < mPointCount; ++i)
            points.emplace_back(mVertices[static_cast<std::size_t>(2 * i)],
                                mVertices[static_cast<std::size_t>(2 * i + 1)]);
        const bool tracer = context->SetShader(kTracerShader);
        juce::OpenGLShaderProgram* program = tracer ? context->GetCurrentProgram() : nullptr;
        if (program != nullptr)
        {
            GL::DrawSegmentsGL(
                points, mPointCount, extent, {W, H},
                [&](juce::OpenGLShaderProgram& p)
                {
                    p.setUniform("time", mElapsed);
                    p.setUniform("looped", 1);
                    p.setUniform("thickness", thickness);
                    p.setUniform("glow_size", glow);
                    p.setUniform("fill_under_curve", 1);
                    p.setUniform("alpha_fill", 1.0f);
                    p.setUniform("bipolar", mUnipolar ? 0 : 1);
                    SetColourUniform(p, "color", colour);
                    p.setUniform("curve_feedback", mFeedbackType == kPoint ? 0 : 1);
                    p.setUniform("fill_feedback", mFeedbackType == kPoint ? 0 : 1);
                    p.setUniform("feedback_width", feedbackWidth);
                    p.setUniform("feedback_x0", fb * W);
                    p.setUniform("feedback_x1", fb * W);
                    SetColourUniform(p, "feedback_color", mFeedbackColour);
                    p.setUniform("feedback_type", mFeedbackType == kPoint ? 0 : mFeedbackType);
                    p.setUniform("stereo", 0);
                    p.setUniform("margin_bottom", (H - mVerticalScale) / 2.0f);
                },
                program);
        }
        else
        {
            // Without the tracer shader the curve is still drawn, as a plain line.
            GL::Points strip;
            GL::BuildThickLineStrip(points, strip, thickness);
            GL::SetColourGL(colour);
            glBegin(GL_TRIANGLE_STRIP);
            for (const auto& vertex : strip)
                glVertex2f(vertex.x, vertex.y);
            glEnd();
        }
        context->SetShader(kDefaultShader);
    }

    if (mPhaseFeedback != 0.0f && mFeedbackType == kPoint && !mCurve.empty())
    {
        const float x = fb * W;
        float y = 0.0f;
        if (mSampleAndHoldWeight == 0.0f)
        {
            const std::size_t n = mCurve.size();
            const float k = std::floor(x);
            const std::size_t k0 =
                static_cast<std::size_t>(static_cast<long long>(k) % static_cast<long long>(n));
            const float f = x - k;
            y = ((1.0f - f) * mCurve[k0] + f * mCurve[(k0 + 1) % n] + 1.0f) * 0.5f * mVerticalScale +
                mBottomMargin;
        }
        else
        {
            y = (2.0f * mValueFeedback - 1.0f) * mVerticalScale;
            y = mUnipolar ? y + mBottomMargin : (y + H) * 0.5f;
        }
        GL::DrawFilledEllipseGL({x, y}, H * mFeedbackPointSize, H * mFeedbackPointSize, colour);
    }

    if (mFadeShown)
    {
        GL::SetColourGL(mFadeColour);
        glBegin(GL_QUADS);
        glVertex2f(0.0f, 0.0f);
        glVertex2f(W * mFade, H);
        glVertex2f(W, H);
        glVertex2f(W, 0.0f);
        glEnd();
    }

    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

void LfoShapeScreen::mouseDown(const juce::MouseEvent& event)
{
    if (IsDisabledForMouse())
        return;
    const juce::Point<int> position = event.getMouseDownPosition();
    mDrag.Press(position.x, position.y);
    event.source.enableUnboundedMouseMovement(true);
    SmartComponent::mouseDown(event);
}

void LfoShapeScreen::mouseDrag(const juce::MouseEvent& event)
{
    if (IsDisabledForMouse())
        return;
    const std::optional<AxisLockedDrag::Step> step = mDrag.Move(event.getPosition().x, event.getPosition().y);
    if (!step)
        return;
    const int target = mRoleIds[step->horizontal ? kSymmetryEdit : kShapeEdit];
    if (target != kUnbound && step->change != 0.0f)
    {
        const float value = GetParameterController(target).GetValue() + step->change;
        EditParamValue(target, std::clamp(value, 0.0f, 1.0f), true);
    }
}

void LfoShapeScreen::mouseUp(const juce::MouseEvent& event)
{
    if (IsDisabledForMouse())
        return;
    mDrag.Release();
    RestoreMouseCursorPosition(this, event);
    SmartComponent::mouseUp(event);
}

} // namespace Quenmar::JuceQuenmarLib
