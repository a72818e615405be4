#include "widgets/displays/FeedbackTracer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include <juce_opengl/juce_opengl.h>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "graphics/AColour.h"
#include "graphics/ColourFromHexString.h"
#include "graphics/OpenGL/IFilterScreen.h"
#include "graphics/OpenGL/OpenGLRenderContext.h"
#include "Utils/Guarded.h"
#include "widgets/GridEmphasis.h"

namespace Quenmar::JuceQuenmarLib
{

using namespace juce::gl;

namespace
{

constexpr float kUnbounded = std::numeric_limits<float>::max();
constexpr std::uint64_t kUnboundedCount = std::numeric_limits<std::uint32_t>::max();
constexpr float kByteScale = 1.0f / 255.0f;
/// A new point starts where the slope moves by more than this share of itself.
constexpr float kSlopeTolerance = 0.08f;
constexpr float kSlopeFloor = 0.001f;
constexpr float kFlatTolerance = 0.001f;
constexpr float kNoFlatValue = -1.0f;
constexpr float kHiddenGraduationAlpha = 0.1f;
constexpr float kHiddenCentreAlpha = 0.5f;
constexpr float kThicknessUniformScale = 0.8f;
constexpr float kGlowUniformScale = 0.6f;
constexpr float kMicrosToSeconds = 1e-6f;
constexpr int kPhaseSteps = 100;
constexpr float kPhaseStep = 0.01f;
const char* const kDefaultShader = "common/Default";
const float kBipolarLevels[] = {0.0f, 0.25f, 0.75f, 1.0f};
const float kUnipolarLevels[] = {0.625f, 0.75f, 0.875f, 1.0f};

std::int64_t NowNanos()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

using GridEmphasis::ScaleAlpha;

/// A rectangle outline of thickness 1, as four filled edges.
void Outline(juce::Graphics& g, float x, float y, float w, float h)
{
    g.fillRect(juce::Rectangle<float>(x, y, w, 1.0f));
    g.fillRect(juce::Rectangle<float>(x, y + h - 1.0f, w, 1.0f));
    g.fillRect(juce::Rectangle<float>(x, y, 1.0f, h));
    g.fillRect(juce::Rectangle<float>(x + w - 1.0f, y, 1.0f, h));
}

void SetColourUniform(juce::OpenGLShaderProgram& program, const char* name, juce::Colour colour)
{
    program.setUniform(name, colour.getFloatRed(), colour.getFloatGreen(), colour.getFloatBlue(),
                       colour.getFloatAlpha());
}

} // namespace

FeedbackTracer::FeedbackTracer(const std::string& name,
                               DeclarativeUI::IParameterControllerGenerator* generator, int id)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlled(generator, id, this), mLastTimeStamp(NowNanos()),
      mPhaseOffset(static_cast<float>(std::random_device()() % kPhaseSteps) * kPhaseStep)
{
    mIsOpenGLRendered = true;
    RegisterTracerSlots();
}

FeedbackTracer::~FeedbackTracer() = default;

std::unique_ptr<DeclarativeUI::SmartComponent> FeedbackTracer::Create(const rapidxml::xml_node<>& node,
                                                                      const std::string& name,
                                                                      DeclarativeUI::SShared& shared)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    const int id = binding.MainOrFirstId();
    auto tracer = std::make_unique<FeedbackTracer>(name, shared.GetParamControllerGenerator(), id);
    tracer->ReadAttributes(node, shared);
    return tracer;
}

void FeedbackTracer::ReadAttributes(const rapidxml::xml_node<>& node, DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    const auto& constants = shared.GetDoubleConstants();
    const auto colour = [&](const char* key, juce::Colour fallback)
    {
        const auto* found = XMLUtils::FindAttribute(key, &node, style);
        return found == nullptr ? fallback : AColour::ParseColour(shared, found->value());
    };
    const auto boolean = [&](const char* key, bool fallback)
    { return XMLUtils::GetBoolAttribute(key, &node, style, fallback, constants); };
    const auto number = [&](const char* key, float fallback)
    { return XMLUtils::GetAttributeWithMax<float>(key, &node, style, constants, fallback, kUnbounded); };
    const auto count = [&](const char* key, std::uint64_t fallback)
    {
        return XMLUtils::GetAttributeWithMax<std::uint64_t>(key, &node, style, constants, fallback,
                                                            kUnboundedCount);
    };
    mFeedbackColour = colour("feedback-color", mFeedbackColour);
    mCentreColour = colour("center-color", mCentreColour);
    mGraduationColour = colour("graduation-color", mGraduationColour);
    mGridColour = colour("grid-color", mGraduationColour);
    mGlowSize = number("glow-size", mGlowSize);
    mLineThickness = number("line-thickness", mLineThickness);
    mThicknessRelative = boolean("line-thickness-relative-to-width", mThicknessRelative);
    mPretty = boolean("pretty", mPretty);
    mPrettyDoubleGradient = boolean("pretty-double-gradient", mPrettyDoubleGradient);
    mBipolar = boolean("bipolar", mBipolar);
    mWithAlpha = boolean("with-alpha", mWithAlpha);
    mWithAlphaDoubleGradient = boolean("with-alpha-double-gradient", mWithAlphaDoubleGradient);
    mGraduationGradient = boolean("graduation-gradient", mGraduationGradient);
    mPulse = boolean("pulse", mPulse);
    mHorizontalGrid = count("horizontal-grid", mHorizontalGrid);
    mVerticalGrid = count("vertical-grid", mVerticalGrid);
    const std::string type = XMLUtils::ResolveConstants(
        shared, XMLUtils::GetStringAttribute("feedback-data-type", &node, style, "float"));
    if (type == "float")
        mDataType = DataType::kFloat;
    else if (type == "byte")
        mDataType = DataType::kByte;
    else
        QUENMAR_THROW(getName().toStdString() + ": feedback-data-type unknown: " + type);
    mHistorySize = count("feedback-history-size", 0);
    if (mHistorySize == 0 && GetEntryCount() > 0 && GetEntry(0).paramId != -1)
    {
        const DeclarativeUI::IParameterController& controller = GetParameterController(GetEntry(0).paramId);
        if (controller.IsData())
            mHistorySize = static_cast<std::uint32_t>(controller.GetDataValue().second);
    }
}

void FeedbackTracer::RegisterTracerSlots()
{
    RegisterSlot<const std::string&>("SetFeedbackColor", std::function<void(const std::string&)>(
                                                             [this](const std::string& text) {
                                                                 SetFeedbackColour(ColourFromHexString(text));
                                                             }));
    RegisterSlot<int>("SetBipolar", std::function<void(int)>([this](int on) { SetBipolar(on != 0); }));
    RegisterSlot<int>("SetUnipolar", std::function<void(int)>([this](int on) { SetBipolar(on == 0); }));
    RegisterSlot<int>("ShowFeedback", std::function<void(int)>([this](int on) { ShowFeedback(on != 0); }));
}

void FeedbackTracer::SetFeedbackColour(juce::Colour colour)
{
    mFeedbackColour = colour;
    RepaintRenderCache();
}

void FeedbackTracer::SetBipolar(bool on)
{
    mBipolar = on;
    repaint();
    RepaintRenderCache();
}

void FeedbackTracer::ShowFeedback(bool on)
{
    if (on == mShowFeedback)
        return;
    mShowFeedback = on;
    if (!on)
        ClearHistory();
    repaint();
    RepaintRenderCache();
}

void FeedbackTracer::ClearHistory()
{
    mSamplesInHistory = 0;
    mHistory.clear();
}

void FeedbackTracer::UpdateAfterChildrenLoading()
{
    if (mThicknessRelative && getWidth() > 0)
        mLineThickness /= static_cast<float>(getWidth());
}

void FeedbackTracer::OnParamIdSet(std::size_t index, int paramId)
{
    IViewControlled::OnParamIdSet(index, paramId);
    if (index != 0 || mSamplesInHistory == 0)
        return;
    ClearHistory();
    repaint();
    RepaintRenderCache();
}

// ---- Samples ---------------------------------------------------------------------------------------

void FeedbackTracer::UpdateViewFromModel(int paramId)
{
    if (!mShowFeedback || paramId == -1)
        return;
    const auto [data, size] = GetParameterController(paramId).GetDataValue();
    std::vector<float> samples;
    if (data != nullptr && mDataType == DataType::kByte)
        for (std::size_t i = 0; i < size; ++i)
            samples.push_back(static_cast<float>(data[i]) * kByteScale);
    else if (data != nullptr)
    {
        samples.resize(size / sizeof(float));
        std::memcpy(samples.data(), data, samples.size() * sizeof(float));
    }
    AddSamples(samples);
}

void FeedbackTracer::AddSamples(const std::vector<float>& samples)
{
    if (samples.empty())
        return;
    mSamplesInHistory += samples.size();
    if (mSamplesInHistory > mHistorySize)
    {
        const auto excess = static_cast<float>(mSamplesInHistory - mHistorySize);
        mSamplesInHistory = mHistorySize;
        Trim(excess);
    }
    Append(samples);
    DecideRepaint();
}

void FeedbackTracer::Trim(float excess)
{
    float x = excess;
    while (!mHistory.empty())
    {
        HistoryPoint& first = mHistory.front();
        if (x <= first.dx)
        {
            first.dx -= x;
            return;
        }
        x -= first.dx;
        if (mHistory.size() == 1)
        {
            first.dx = 0.0f;
            return;
        }
        HistoryPoint& second = mHistory[1];
        const float m = second.dx;
        if (x < m)
        {
            // The oldest point moves x samples along its segment.
            first.value = second.value - (second.value - first.value) * (m - x) / m;
            first.dx = 0.0f;
            second.dx -= x;
            return;
        }
        mHistory.pop_front();
        if (!(x > 0.0f))
            return;
    }
}

void FeedbackTracer::Append(const std::vector<float>& samples)
{
    float d = 0.0f;
    if (mHistory.size() >= 2)
    {
        const HistoryPoint& last = mHistory.back();
        const HistoryPoint& previous = mHistory[mHistory.size() - 2];
        d = (last.value - previous.value) / last.dx;
    }
    else if (mHistory.size() == 1)
        d = std::numeric_limits<float>::max();
    else
        mHistory.push_back({0.0f, samples.front()});
    float e = mHistory.back().value;
    float f = 1.0f;
    for (const float g : samples)
    {
        const float h = (g - e) / f;
        HistoryPoint& last = mHistory.back();
        if (mHistory.size() == 1 || last.dx >= kMaxPointSpan ||
            std::abs(d - h) > kSlopeTolerance * std::abs(d) + kSlopeFloor)
        {
            mHistory.push_back({1.0f, g});
            d = h;
            e = g;
            f = 1.0f;
        }
        else
        {
            last.dx += 1.0f;
            last.value = g;
            f += 1.0f;
        }
    }
}

void FeedbackTracer::DecideRepaint()
{
    const float oldest = mHistory.front().value;
    const bool flat =
        mSamplesInHistory == mHistorySize && mHistory.size() <= mHistorySize / 8 + 2 &&
        std::all_of(mHistory.begin(), mHistory.end(),
                    [&](const HistoryPoint& p) { return std::abs(p.value - oldest) <= kFlatTolerance; });
    if (flat)
    {
        const float value = mHistory.back().value;
        if (value != kNoFlatValue && value == mLastFlatValue)
            return;
        mLastFlatValue = value;
    }
    else
        mLastFlatValue = kNoFlatValue;
    ++mRedrawRequests;
    RepaintRenderCache();
}

// ---- Painting --------------------------------------------------------------------------------------

float FeedbackTracer::Thickness() const
{
    return (mThicknessRelative ? static_cast<float>(getWidth()) : GetRenderScale()) * mLineThickness;
}

void FeedbackTracer::PaintGrid(juce::Graphics& g) const
{
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    const float w2 = w - 2.0f;
    const float h2 = h - 2.0f;
    const std::uint64_t columns = std::max<std::uint64_t>(1, mHorizontalGrid);
    for (std::uint64_t i = 0; i <= columns; ++i)
    {
        g.setColour(ScaleAlpha(mGridColour, GridEmphasis::ColumnFactor(i, columns)));
        Outline(g, 1.0f + static_cast<float>(i) * w2 / static_cast<float>(columns), 1.0f, 2.0f, h2);
    }
    Outline(g, 1.0f, 1.0f, w2, 2.0f);
    Outline(g, 1.0f, h2 + 1.0f, w2, 2.0f);
    g.setColour(ScaleAlpha(mGridColour, GridEmphasis::kFaint));
    for (std::uint64_t j = 1; j < mVerticalGrid; ++j)
        Outline(g, 1.0f, 1.0f + static_cast<float>(j) * h2 / static_cast<float>(mVerticalGrid), w2, 2.0f);
}

void FeedbackTracer::PaintGraduations(juce::Graphics& g) const
{
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    const float t = Thickness();
    const float innerWidth = w - 2.0f * t;
    const float innerHeight = h - 2.0f * t;
    const float lineHeight = std::ceil(t / 2.0f);
    const auto line = [&](float offset)
    { g.fillRect(juce::Rectangle<float>(t, std::round(t + offset - t / 4.0f), innerWidth, lineHeight)); };
    const auto fill = [&](juce::Colour colour)
    {
        if (!mGraduationGradient)
        {
            g.setColour(colour);
            return;
        }
        juce::ColourGradient gradient(colour.withAlpha(static_cast<std::uint8_t>(0)), t, 0.0f,
                                      colour.withAlpha(static_cast<std::uint8_t>(0)), t + innerWidth, 0.0f,
                                      false);
        gradient.addColour(0.5, colour);
        g.setGradientFill(gradient);
    };
    if (mGraduationColour.getAlpha() != 0)
    {
        fill(ScaleAlpha(mGraduationColour, mShowFeedback ? 1.0f : kHiddenGraduationAlpha));
        if (mBipolar)
            for (const float level : kBipolarLevels)
                line((1.0f - level) * innerHeight);
        else
            for (const float level : kUnipolarLevels)
                line(level > 0.5f ? (2.0f - 2.0f * level) * innerHeight : innerHeight);
    }
    const juce::Colour centre =
        mCentreColour == juce::Colour(0x00FFFFFFu) ? mGraduationColour : mCentreColour;
    fill(ScaleAlpha(centre, mShowFeedback ? 1.0f : kHiddenCentreAlpha));
    line(mBipolar ? innerHeight / 2.0f : innerHeight);
}

void FeedbackTracer::PaintBackground(juce::Graphics& g)
{
    SmartComponent::PaintBackground(g);
    PaintGrid(g);
    PaintGraduations(g);
}

// ---- Curve -----------------------------------------------------------------------------------------

float FeedbackTracer::ValueToY(float value) const
{
    const float t = Thickness();
    const float span = static_cast<float>(getHeight()) - 2.0f * t;
    return mBipolar ? t + value * span : t + 2.0f * (value - 0.5f) * span;
}

void FeedbackTracer::BuildVertices(std::vector<juce::Point<float>>& vertices) const
{
    vertices.clear();
    if (mHistory.empty() || mHistorySize == 0)
        return;
    const auto w = static_cast<float>(getWidth());
    const auto size = static_cast<float>(mHistorySize);
    const float sampleWidth = w / size;
    float x = std::floor(static_cast<float>(mHistorySize - mSamplesInHistory) * w / size);
    float y = ValueToY(mHistory.front().value);
    for (const HistoryPoint& point : mHistory)
    {
        if (vertices.size() >= kMaxVertices)
            break;
        vertices.emplace_back(x, y);
        x += point.dx * sampleWidth;
        y = ValueToY(point.value);
    }
    // The newest point ends the last segment: without it the curve would stop
    // one point short of the newest sample.
    if (vertices.size() < kMaxVertices)
        vertices.emplace_back(x, y);
}

void FeedbackTracer::RenderInOpenGL()
{
    Guarded(getName().toStdString() + " RenderInOpenGL", [this] { DrawCurve(); });
}

void FeedbackTracer::DrawCurve()
{
    OpenGLRenderContext* context = FindRenderContext();
    if (mHistory.empty() || context == nullptr || mHistorySize == 0)
        return;
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, w, 0.0, h, -w, w);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    const std::int64_t now = NowNanos();
    mAnimationTime += static_cast<float>((now - mLastTimeStamp) / 1000) * kMicrosToSeconds;
    mLastTimeStamp = now;
    const float t = Thickness();
    const float thickness = std::max(kThicknessUniformScale * t, 1.0f);
    const float glow = GetRenderScale() * mGlowSize * kGlowUniformScale;
    const int margin = static_cast<int>(std::max(t, glow));
    BuildVertices(mVertices);
    if (context->SetShader(kShader))
    {
        juce::OpenGLShaderProgram* program = context->GetCurrentProgram();
        IFilterScreen::DrawSegmentsGL(
            mVertices, static_cast<int>(mVertices.size()), margin, {w, h},
            [&](juce::OpenGLShaderProgram& p)
            {
                p.setUniform("time", mAnimationTime + mPhaseOffset);
                p.setUniform("thickness", thickness);
                p.setUniform("glow_size", glow);
                p.setUniform("white_right", mPretty ? 1 : 0);
                p.setUniform("curve_gradient_opacity", mPrettyDoubleGradient ? 1 : 0);
                p.setUniform("fill_with_alpha", mWithAlpha ? 1 : 0);
                p.setUniform("fill_gradient_opacity", mWithAlphaDoubleGradient ? 1 : 0);
                p.setUniform("pulse", mPulse ? 1 : 0);
                p.setUniform("bipolar", mBipolar ? 1 : 0);
                SetColourUniform(p, "color", mFeedbackColour);
            },
            program);
        context->SetShader(kDefaultShader);
    }
    else
    {
        // Without the shader the curve is still drawn, as a plain line.
        IFilterScreen::Points strip;
        IFilterScreen::BuildThickLineStrip(mVertices, strip, thickness);
        IFilterScreen::SetColourGL(mFeedbackColour);
        IFilterScreen::DrawPointsGL(strip, GL_TRIANGLE_STRIP);
    }
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
}

} // namespace Quenmar::JuceQuenmarLib
