#include "widgets/StreamFeedbackTracer.h"
#include "stlutils/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include <juce_opengl/juce_opengl.h>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeCore/ShownOnScreen.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "graphics/AColour.h"
#include "graphics/OpenGL/IFilterScreen.h"
#include "graphics/OpenGL/PixelSpaceGL.h"
#include "graphics/ScaledAlpha.h"
#include "math/ArithmeticExpression.h"
#include "processor/IFeedbackStreamReader.h"
#include "stlutils/utils.h"
#include "widgets/FeedbackStreamAccess.h"

namespace Quenmar::JuceQuenmarLib
{

using namespace juce::gl;
using DeclarativeUI::SmartComponent;

namespace
{

constexpr float kDefaultSecondsShown = 3.0f;
/// The id of a role no parameter was given for. Every other id is valid, negative
/// ones included: the editor's internal parameters (stream parameters among them)
/// have the top bit set.
constexpr int kNoStreamParam = -1;
constexpr float kDefaultLineThickness = 2.0f;
constexpr float kDefaultGradientAlpha = 0.7f;
constexpr float kDefaultPadding = 0.05f;
constexpr float kMaxPadding = 0.5f;
constexpr float kUnbounded = std::numeric_limits<float>::max();
constexpr unsigned kMaxStreams = 64;
/// The renderers place edges on a grid of 1/256 of a pixel (JUCE's edge
/// tables, and finer than a GPU's sub-pixel grid needs): a trace moved by
/// under half a step of it draws the same pixels.
constexpr float kSubPixelSteps = 256.0f;
constexpr float kInvisibleSteps = 0.5f;
const juce::Colour kDefaultAudioColour{0xFFFFE4C4u};
const juce::Colour kDefaultLineColour{0x00FFFFFFu};
const juce::Colour kDefaultValueColour{0xFFFF0000u};
const juce::Colour kDefaultGridColour{0xFFFFE4C4u};

/// Alpha factors of the audio envelope's gradient cover, per corner.
constexpr float kBottomLeftAlpha = 0.5f;
constexpr float kBottomRightAlpha = 1.0f;
constexpr float kTopLeftAlpha = 0.4f;
constexpr float kTopRightAlpha = 0.8f;

std::string StreamName(const char* kind, std::size_t index)
{
    return std::string(kind) + std::to_string(index);
}

std::vector<std::string> RoleNames(std::size_t audioCount, std::size_t valueCount)
{
    std::vector<std::string> names;
    for (std::size_t n = 0; n < audioCount; ++n)
        names.push_back(StreamName("AudioStream", n));
    for (std::size_t n = 0; n < valueCount; ++n)
        names.push_back(StreamName("ValStream", n));
    return names;
}

juce::Colour ColourAttribute(const std::string& name, const rapidxml::xml_node<>& node,
                             const DeclarativeUI::SShared& shared, juce::Colour fallback)
{
    const auto* attribute = XMLUtils::FindAttribute(name, &node, nullptr);
    return attribute == nullptr ? fallback : AColour::ParseColour(shared, attribute->value());
}

bool BoolAttribute(const std::string& name, const rapidxml::xml_node<>& node,
                   const DeclarativeUI::SShared& shared, bool fallback)
{
    return XMLUtils::GetBoolAttribute(name, &node, nullptr, fallback, shared.GetDoubleConstants());
}

float FloatAttribute(const std::string& name, const rapidxml::xml_node<>& node,
                     const DeclarativeUI::SShared& shared, float fallback)
{
    return XMLUtils::GetAttributeWithMax<float>(name, &node, nullptr, shared.GetDoubleConstants(), fallback,
                                                kUnbounded);
}

/// A comma-separated list of expressions, constants resolved first.
std::vector<float> ListAttribute(const char* name, const rapidxml::xml_node<>& node,
                                 const DeclarativeUI::SShared& shared)
{
    std::vector<float> values;
    const auto* attribute = XMLUtils::FindAttribute(name, &node, nullptr);
    if (attribute == nullptr)
        return values;
    std::vector<std::string> pieces;
    stlutils::Split(XMLUtils::ResolveConstants(shared, attribute->value()), pieces, ",", false);
    for (const std::string& piece : pieces)
        values.push_back(
            static_cast<float>(ArithmeticExpression::Evaluate(piece, shared.GetDoubleConstants())));
    return values;
}

StreamValueComputingType ComputingType(const std::string& name, const std::string& text)
{
    if (text == "middle")
        return StreamValueComputingType::kMiddle;
    if (text == "min")
        return StreamValueComputingType::kMin;
    if (text == "max")
        return StreamValueComputingType::kMax;
    QUENMAR_THROW("StreamFeedbackTracer: Attribute " + name + " - value '" + text + "' not expected.");
}

void SetColour(juce::Colour colour, float alphaFactor = 1.0f)
{
    const float alpha = static_cast<float>(ScaleAlpha(colour, alphaFactor).getAlpha());
    glColor4f(colour.getRed() / 255.0f, colour.getGreen() / 255.0f, colour.getBlue() / 255.0f,
              alpha / 255.0f);
}

/// A quad strip over the component whose rows (y, left and right alpha
/// factors) shade the colour from bottom to top.
struct CoverRow
{
    float y;
    float left;
    float right;
};

void DrawCover(juce::Colour colour, float width, const std::vector<CoverRow>& rows)
{
    glBegin(GL_QUAD_STRIP);
    for (const CoverRow& row : rows)
    {
        SetColour(colour, row.left);
        glVertex2f(0.0f, row.y);
        SetColour(colour, row.right);
        glVertex2f(width, row.y);
    }
    glEnd();
}

/// The 4-point, 5th-order second-order-osculating interpolator at f in 0..1
/// between y0 and y1.
float Osculate(float ym1, float y0, float y1, float y2, float f)
{
    const float c1 = (y1 - ym1) / 2.0f;
    const float c2 = (ym1 + y1) / 2.0f - y0;
    const float c3 = 4.5f * (y1 - y0) - 1.5f * (y2 - ym1);
    const float c4 = 2.5f * (y2 - ym1) - 7.5f * (y1 - y0);
    const float c5 = 3.0f * (y1 - y0) + ym1 - y2;
    return y0 + f * (c1 + f * (c2 + f * (c3 + f * (c4 + f * c5))));
}

} // namespace

std::vector<std::string> StreamFeedbackTracer::StreamRoleNames(std::size_t audioCount, std::size_t valueCount)
{
    return RoleNames(audioCount, valueCount);
}

StreamFeedbackTracer::StreamFeedbackTracer(const std::string& name, std::size_t audioCount,
                                           std::size_t valueCount, float secondsShown,
                                           DeclarativeUI::IParameterControllerGenerator* generator,
                                           const std::vector<int>& ids,
                                           const std::vector<std::string>& titles)
    : StreamFeedbackTracer(name, audioCount, valueCount, secondsShown, generator, ids, titles,
                           RoleNames(audioCount, valueCount))
{
}

StreamFeedbackTracer::StreamFeedbackTracer(const std::string& name, std::size_t audioCount,
                                           std::size_t valueCount, float secondsShown,
                                           DeclarativeUI::IParameterControllerGenerator* generator,
                                           const std::vector<int>& ids,
                                           const std::vector<std::string>& titles,
                                           const std::vector<std::string>& roles)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlledWithParamList({roles, titles, ids, generator}, this), mAudioCount(audioCount),
      mValueCount(valueCount),
      mStreamIds(GetParamList().begin(),
                 GetParamList().begin() + static_cast<std::ptrdiff_t>(audioCount + valueCount)),
      mSecondsShown(secondsShown)
{
    const std::size_t count = audioCount + valueCount;
    for (std::size_t s = 0; s < count; ++s)
        if (mStreamIds[s] == kNoStreamParam)
            QUENMAR_THROW(name + ": missing parameter " + roles[s]);
    mHistories.resize(count);
    mSteadyRun.assign(count, 0);
    mSteadyValue.assign(count, 0.0f);
    mBound.assign(count, nullptr);
    mShown.assign(count, 1);
    mColours.resize(count);
    for (std::size_t s = 0; s < count; ++s)
        mColours[s] = IsAudio(s) ? kDefaultAudioColour : kDefaultValueColour;
    mVertices1.resize(count);
    mVertices2.resize(count);
    mVertices3.resize(audioCount);
    mLineColours.assign(audioCount, kDefaultLineColour);
    mColumns.resize(count);
    mDefaults.assign(count, 0.0f);
    mInvert.assign(count, 0);
    mMirror.assign(count, false);
    mComputing.assign(count, StreamValueComputingType::kMiddle);
    mThickness.assign(count, kDefaultLineThickness);
    mGradient.assign(count, false);
    mPlain.assign(count, false);
    mGradientAlpha.assign(count, kDefaultGradientAlpha);
    RegisterSlots();
    mIsOpenGLRendered = true;
    for (const int id : mStreamIds)
    {
        const DeclarativeUI::IParameterController& controller = GetParameterController(id);
        if (!controller.IsData())
            QUENMAR_THROW("StreamFeedbackTracer : " + controller.GetName() + " param must be a stream data.");
    }
}

StreamFeedbackTracer::~StreamFeedbackTracer()
{
    stopTimer();
}

std::unique_ptr<SmartComponent> StreamFeedbackTracer::Create(const rapidxml::xml_node<>& node,
                                                             const std::string& name,
                                                             DeclarativeUI::SShared& shared)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    const auto& constants = shared.GetDoubleConstants();
    const float seconds = XMLUtils::GetAttributeWithMax<float>("nb-seconds-shown", &node, nullptr, constants,
                                                               kDefaultSecondsShown, kUnbounded);
    const unsigned audioCount = XMLUtils::GetAttributeWithMax<unsigned>("nb-audio-streams", &node, nullptr,
                                                                        constants, 0u, kMaxStreams);
    const unsigned valueCount =
        XMLUtils::GetAttributeWithMax<unsigned>("nb-val-streams", &node, nullptr, constants, 0u, kMaxStreams);
    if (audioCount == 0 && valueCount == 0)
        QUENMAR_THROW(name + ": You must specify at least one stream");
    auto tracer = std::make_unique<StreamFeedbackTracer>(name, audioCount, valueCount, seconds,
                                                         shared.GetParamControllerGenerator(), binding.ids,
                                                         binding.titles);
    tracer->ReadXmlAttributes(node, shared);
    return tracer;
}

void StreamFeedbackTracer::ReadXmlAttributes(const rapidxml::xml_node<>& node, DeclarativeUI::SShared& shared)
{
    mBipolar = BoolAttribute("bipolar", node, shared, false);
    mPadding = FloatAttribute("y-relative-padding", node, shared, kDefaultPadding);
    if (mPadding < 0.0f || mPadding >= kMaxPadding)
    {
        const std::string value = FormatFixed(static_cast<double>(mPadding), kFixedDecimals);
        QUENMAR_THROW(std::string("StreamFeedbackTracer: y-relative-padding attribute's value must be "
                                  "0 <= x < 0.5, but is ") +
                      value);
    }
    for (std::size_t s = 0; s < mAudioCount; ++s)
    {
        const std::string prefix = StreamName("AudioStream", s);
        mColours[s] = ColourAttribute(prefix + "-color", node, shared, kDefaultAudioColour);
        mPlain[s] = BoolAttribute(prefix + "-plain", node, shared, false);
        mLineColours[s] = ColourAttribute(prefix + "-line-color", node, shared, kDefaultLineColour);
        mThickness[s] = FloatAttribute(prefix + "-line-thickness", node, shared, kDefaultLineThickness);
        mDefaults[s] = FloatAttribute(prefix + "-default", node, shared, 0.0f);
        mInvert[s] = BoolAttribute(prefix + "-invert", node, shared, false) ? 1 : 0;
        mMirror[s] = BoolAttribute(prefix + "-mirror", node, shared, false);
    }
    for (std::size_t n = 0; n < mValueCount; ++n)
    {
        const std::size_t s = mAudioCount + n;
        const std::string prefix = StreamName("ValStream", n);
        mColours[s] = ColourAttribute(prefix + "-color", node, shared, kDefaultValueColour);
        mDefaults[s] = FloatAttribute(prefix + "-default", node, shared, 0.0f);
        mInvert[s] = BoolAttribute(prefix + "-invert", node, shared, false) ? 1 : 0;
        mThickness[s] = FloatAttribute(prefix + "-line-thickness", node, shared, kDefaultLineThickness);
        mGradient[s] = BoolAttribute(prefix + "-gradient", node, shared, false);
        mGradientAlpha[s] = FloatAttribute(prefix + "-gradient-alpha", node, shared, kDefaultGradientAlpha);
        mMirror[s] = BoolAttribute(prefix + "-mirror", node, shared, false);
        const std::string typeName = prefix + "-value-computing-type";
        mComputing[s] =
            ComputingType(typeName, XMLUtils::GetStringAttribute(typeName, &node, nullptr, "middle"));
    }
    mGridColour = ColourAttribute("grid-lines-color", node, shared, kDefaultGridColour);
    mGridThickness = FloatAttribute("grid-lines-thickness", node, shared, 1.0f);
    for (const float x : ListAttribute("x-grid-lines", node, shared))
        mXGrid.push_back(x);
    for (const float y : ListAttribute("y-grid-lines", node, shared))
        mYGrid.push_back(y);
}

void StreamFeedbackTracer::RegisterSlots()
{
    RegisterSlot<>("ClearDisplayBuffers", std::function<void()>([this] { ClearDisplayBuffers(); }));
    // Connections carry the shown flag as an integer (0 hides).
    RegisterSlot<int, int>(
        "ShowStream", std::function<void(int, int)>([this](int s, int shown) { ShowStream(s, shown != 0); }));
}

// ---- Binding and reading ---------------------------------------------------------------------

void StreamFeedbackTracer::UpdateViewFromModel(int paramId)
{
    const auto position = std::find(mStreamIds.begin(), mStreamIds.end(), paramId);
    if (position == mStreamIds.end())
        return;
    const auto s = static_cast<std::size_t>(position - mStreamIds.begin());
    const std::optional<IFeedbackStreamReader*> stream =
        FeedbackStreamAccess::StreamOf(GetParameterController(paramId));
    if (!stream)
        return;
    // A null reference is what the front end writes when the slot's engine
    // and its streams go away: the stream must not be read any more.
    mBound[s] = *stream;
    if (mBound[s] != nullptr && mBound[s]->GetRate() != mRate)
        SetStreamRate(mBound[s]->GetRate());
}

void StreamFeedbackTracer::UpdateAfterChildrenLoading()
{
    // Every role, not only the streams: a derived display reads its own once here.
    for (const int id : GetParamList())
        UpdateViewFromModel(id);
    startTimer(kIdlePeriodMs);
}

bool StreamFeedbackTracer::AllStreamsBound() const
{
    return std::all_of(mBound.begin(), mBound.end(),
                       [](const IFeedbackStreamReader* s) { return s != nullptr; });
}

void StreamFeedbackTracer::timerCallback()
{
    stopTimer();
    if (!AllStreamsBound())
    {
        startTimer(kIdlePeriodMs);
        return;
    }
    if (DeclarativeUI::IsShownOnScreen(*this))
    {
        if (ReadStreams())
            AskForFrame();
        startTimer(kReadPeriodMs);
        return;
    }
    startTimer(kIdlePeriodMs);
}

bool StreamFeedbackTracer::ReadStreams()
{
    if (!AllStreamsBound())
        return false;
    if (mFlushPending)
    {
        for (IFeedbackStreamReader* stream : mBound)
        {
            const std::size_t waiting = FeedbackStreamAccess::Available(*stream);
            mReadBuffer.resize(std::max(mReadBuffer.size(), waiting));
            FeedbackStreamAccess::Read(*stream, mReadBuffer.data(), waiting);
        }
        mFlushPending = false;
    }
    const bool histories = std::all_of(mHistories.begin(), mHistories.end(),
                                       [](const auto& history) { return history != nullptr; });
    const auto width = static_cast<std::size_t>(std::max(0, getWidth()));
    if (!histories || width == 0)
        return false;
    std::size_t readable = std::numeric_limits<std::size_t>::max();
    for (IFeedbackStreamReader* stream : mBound)
        readable = std::min(readable, FeedbackStreamAccess::Available(*stream));
    const auto length = static_cast<std::size_t>(mRate * mSecondsShown);
    const std::size_t perColumn = length / width;
    // A history shorter than the width is interpolated over every column:
    // there are no whole columns to keep, so everything readable is taken.
    if (perColumn > 0)
        readable -= readable % perColumn;
    if (readable == 0)
        return false;
    mReadBuffer.resize(std::max(mReadBuffer.size(), readable));
    bool changed = false;
    for (std::size_t s = 0; s < mBound.size(); ++s)
    {
        const std::size_t taken = FeedbackStreamAccess::Read(*mBound[s], mReadBuffer.data(), readable);
        if (taken > 0)
        {
            if (mInvert[s] != 0)
                for (std::size_t i = 0; i < taken; ++i)
                    mReadBuffer[i] = 1.0f - mReadBuffer[i];
            changed = AppendToHistory(s, taken) || changed;
        }
    }
    const std::size_t columns = perColumn > 0 ? readable / perColumn : width;
    mPendingColumns = std::min(width, mPendingColumns + columns);
    return changed;
}

bool StreamFeedbackTracer::AppendToHistory(std::size_t stream, std::size_t count)
{
    boost::circular_buffer<float>& history = *mHistories[stream];
    if (history.empty())
        return false;
    const bool flat = mSteadyRun[stream] >= history.size();
    const float tolerance = InvisibleChange();
    float steady = mSteadyValue[stream];
    bool same = true;
    std::size_t run = mSteadyRun[stream];
    for (std::size_t i = 0; i < count; ++i)
    {
        const float value = mReadBuffer[i];
        if (std::fabs(value - steady) <= tolerance)
        {
            run = std::min(run + 1, history.size());
            continue;
        }
        same = false;
        steady = value;
        run = 1;
    }
    mSteadyRun[stream] = run;
    mSteadyValue[stream] = steady;
    // The history is always full: each appended value drops the oldest.
    history.insert(history.end(), mReadBuffer.begin(),
                   mReadBuffer.begin() + static_cast<std::ptrdiff_t>(count));
    return !(flat && same);
}

float StreamFeedbackTracer::InvisibleChange() const
{
    if (!(mUsableHeight > 0.0f))
        return 0.0f;
    // Unipolar values span the usable height, bipolar ones -1..1 around the centre.
    float screenPixelsPerUnit = mBipolar ? mUsableHeight / 2.0f : mUsableHeight;
    screenPixelsPerUnit *= juce::Component::getApproximateScaleFactorForComponent(this);
    if (const juce::ComponentPeer* peer = getPeer())
        screenPixelsPerUnit *= static_cast<float>(peer->getPlatformScaleFactor());
    return screenPixelsPerUnit > 0.0f ? kInvisibleSteps / (kSubPixelSteps * screenPixelsPerUnit) : 0.0f;
}

void StreamFeedbackTracer::SetStreamRate(float rate)
{
    if (!(rate > 0.0f))
        return;
    mRate = rate;
    const auto length = static_cast<std::size_t>(rate * mSecondsShown);
    for (std::size_t s = 0; s < mHistories.size(); ++s)
        mHistories[s] = std::make_unique<boost::circular_buffer<float>>(length, length, mDefaults[s]);
    std::fill(mSteadyRun.begin(), mSteadyRun.end(), length);
    mSteadyValue = mDefaults;
}

void StreamFeedbackTracer::ClearDisplayBuffers()
{
    for (std::size_t s = 0; s < mHistories.size(); ++s)
        if (mHistories[s] != nullptr)
        {
            std::fill(mHistories[s]->begin(), mHistories[s]->end(), mDefaults[s]);
            mSteadyRun[s] = mHistories[s]->size();
            mSteadyValue[s] = mDefaults[s];
        }
    mPendingColumns = static_cast<std::size_t>(std::max(0, getWidth()));
    AskForFrame();
}

void StreamFeedbackTracer::ShowStream(int stream, bool shown)
{
    if (stream < 0 || static_cast<std::size_t>(stream) >= mShown.size())
        return;
    mShown[static_cast<std::size_t>(stream)] = shown ? 1 : 0;
    AskForFrame();
}

std::vector<float> StreamFeedbackTracer::GetHistory(std::size_t stream) const
{
    const auto& history = mHistories.at(stream);
    return history != nullptr ? std::vector<float>(history->begin(), history->end()) : std::vector<float>();
}

// ---- Layout, visibility and the grid ------------------------------------------------------------

void StreamFeedbackTracer::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    const auto width = static_cast<std::size_t>(std::max(0, getWidth()));
    const auto height = static_cast<float>(getHeight());
    mPendingColumns = width;
    mPaddingUnits = mPadding * height;
    mUsableHeight = height - 2.0f * mPadding * height;
    for (std::size_t s = 0; s < mColumns.size(); ++s)
        mColumns[s].resize(IsAudio(s) ? 2 * width : width);
    for (std::size_t s = 0; s < mAudioCount; ++s)
    {
        mVertices1[s].reserve(2 * (2 * width) + 2);
        mVertices3[s].reserve(2 * (2 * width) + 2);
    }
}

void StreamFeedbackTracer::PropagateVisibility(bool showing)
{
    mPendingColumns = static_cast<std::size_t>(std::max(0, getWidth()));
    if (showing && !DeclarativeUI::IsShownOnScreen(*this))
    {
        // Shown again: what the rings kept while hidden is stale.
        SetStreamRate(mRate);
        mFlushPending = true;
    }
    SmartComponent::PropagateVisibility(showing);
}

void StreamFeedbackTracer::PaintBackground(juce::Graphics& g)
{
    const float width = static_cast<float>(getWidth());
    const float height = static_cast<float>(getHeight());
    const float thickness = std::round(GetRenderScale() * mGridThickness);
    g.setColour(mGridColour);
    for (const float x : mXGrid)
        g.fillRect(std::floor(width * x / mSecondsShown), 0.0f, thickness, height);
    const float offset = mBipolar ? -1.0f : 0.0f;
    const float extent = mBipolar ? 0.5f : 1.0f;
    for (const float y : mYGrid)
        g.fillRect(0.0f, std::floor(mPaddingUnits + mUsableHeight - (y - offset) * mUsableHeight * extent),
                   width, thickness);
}

// ---- Columns ------------------------------------------------------------------------------------

float StreamFeedbackTracer::ThicknessOf(std::size_t stream) const
{
    return GetRenderScale() * mThickness[stream];
}

void StreamFeedbackTracer::ColumnValue(std::size_t stream, std::size_t first, std::size_t end, float q,
                                       float& lo, float& hi) const
{
    const boost::circular_buffer<float>& history = *mHistories[stream];
    const std::size_t length = history.size();
    const float perColumn = static_cast<float>(length) / static_cast<float>(std::max(1, getWidth()));
    if (perColumn >= 1.0f)
    {
        end = std::max(end, std::min(first + 1, length));
        first = std::min(first, length - 1);
        const auto [low, high] = std::minmax_element(history.begin() + static_cast<std::ptrdiff_t>(first),
                                                     history.begin() + static_cast<std::ptrdiff_t>(end));
        const float m = *low;
        const float M = *high;
        if (IsAudio(stream))
        {
            lo = std::min(m, 0.0f);
            hi = std::max(M, 0.0f);
        }
        else
        {
            const StreamValueComputingType type = mComputing[stream];
            lo = type == StreamValueComputingType::kMin   ? m
                 : type == StreamValueComputingType::kMax ? M
                                                          : (m + M) / 2.0f;
        }
        return;
    }
    const auto k = static_cast<std::ptrdiff_t>(std::floor(q));
    const float f = q - static_cast<float>(k);
    auto at = [&](std::ptrdiff_t index)
    { return index < 0 || index >= static_cast<std::ptrdiff_t>(length) ? 0.0f : history[index]; };
    const float g = Osculate(at(k - 1), at(k), at(k + 1), at(k + 2), f);
    if (IsAudio(stream))
    {
        hi = std::max(g, 0.0f);
        lo = std::min(g, 0.0f);
    }
    else
        lo = g;
}

void StreamFeedbackTracer::ComputeStreamColumns(std::size_t stream)
{
    if (mHistories[stream] == nullptr)
        return;
    const std::size_t length = mHistories[stream]->size();
    if (length == 0)
    {
        mVertices1[stream].clear();
        return;
    }
    const auto width = static_cast<std::size_t>(std::max(0, getWidth()));
    const float height = static_cast<float>(getHeight());
    Points& points = mColumns[stream];
    const bool audio = IsAudio(stream);
    points.resize(audio ? 2 * width : width);
    if (width == 0)
        return;
    const std::size_t pending = std::min(mPendingColumns, width);
    const float t = ThicknessOf(stream);
    if (pending < width)
    {
        std::copy(points.begin() + static_cast<std::ptrdiff_t>(pending),
                  points.begin() + static_cast<std::ptrdiff_t>(width), points.begin());
        if (audio)
            std::copy_backward(points.begin() + static_cast<std::ptrdiff_t>(width),
                               points.end() - static_cast<std::ptrdiff_t>(pending), points.end());
        for (juce::Point<float>& point : points)
            point.x -= static_cast<float>(pending);
    }
    const float perColumn = static_cast<float>(length) / static_cast<float>(width);
    const float usable = mUsableHeight;
    float q = 0.0f;
    std::size_t first = 0;
    for (std::size_t i = 0; i < width; ++i)
    {
        const std::size_t end = std::min(length, static_cast<std::size_t>(std::floor(q + perColumn)));
        if (i >= width - pending)
        {
            float lo = 0.0f;
            float hi = 0.0f;
            ColumnValue(stream, first, end, q, lo, hi);
            // Unipolar values span 0..1 from the bottom, bipolar ones -1..1 around the centre.
            const float low = mBipolar ? -1.0f : 0.0f;
            const float scale = mBipolar ? usable / 2.0f : usable;
            const float base = mBipolar ? height / 2.0f : 0.0f;
            const auto x = static_cast<float>(i);
            const float yHi = std::clamp(hi, low, 1.0f) * scale + base;
            const float yLo = std::clamp(lo, low, 1.0f) * scale + base;
            if (audio)
            {
                points[i] = {x, yHi};
                points[2 * width - 1 - i] = {x, std::min(yLo, yHi - t)};
            }
            else
                points[i] = {x, yLo};
        }
        first = end;
        q += perColumn;
    }
    Points& fill = mVertices1[stream];
    if (audio)
    {
        fill.assign(points.begin(), points.end());
        fill.push_back(points.front());
        Points& outline = mVertices3[stream];
        outline.clear();
        if (mLineColours[stream].getAlpha() != 0)
        {
            const Points edge(points.begin(),
                              mBipolar ? points.end() : points.begin() + static_cast<std::ptrdiff_t>(width));
            IFilterScreen::BuildThickLineStrip(edge, outline, t);
        }
        return;
    }
    IFilterScreen::BuildThickLineStrip(points, fill, t);
    Points& gradient = mVertices2[stream];
    gradient.clear();
    if (mGradient[stream])
    {
        const float base = mBipolar ? height / 2.0f : 0.0f;
        gradient.assign(points.begin(), points.end());
        gradient.emplace_back(static_cast<float>(width), base);
        gradient.emplace_back(points.front().x, base);
    }
}

// ---- OpenGL ----------------------------------------------------------------------------------------

void StreamFeedbackTracer::RenderInOpenGL()
{
    if (FindRenderContext() == nullptr || !DeclarativeUI::IsShownOnScreen(*this))
        return;
    ComputeAllColumns();
    RenderStreams();
}

void StreamFeedbackTracer::ComputeAllColumns()
{
    for (std::size_t s = 0; s < GetStreamCount(); ++s)
        ComputeStreamColumns(s);
    mPendingColumns = 0;
}

void StreamFeedbackTracer::RenderStreams()
{
    const auto width = static_cast<float>(getWidth());
    const auto height = static_cast<float>(getHeight());
    const PixelSpaceGL pixels(width, height);
    DrawZeroLine(width, height);
    // Audio streams first, then value streams: the index order is that order.
    for (std::size_t s = 0; s < GetStreamCount(); ++s)
    {
        if (mShown[s] == 0)
            continue;
        DrawStream(s, width, height);
        if (mMirror[s])
        {
            glMatrixMode(GL_PROJECTION);
            glPushMatrix();
            glLoadIdentity();
            glOrtho(0.0, width, height, 0.0, -1.0, 1.0);
            DrawStream(s, width, height);
            glMatrixMode(GL_PROJECTION);
            glPopMatrix();
        }
    }
    DrawOverlay(width, height);
}

void StreamFeedbackTracer::DrawZeroLine(float width, float height)
{
    const float s = GetRenderScale();
    SetColour(GetCurrentDrawable().GetBorderPart().GetColour());
    const float bottom = mBipolar ? height / 2.0f - s : 0.0f;
    const float top = mBipolar ? height / 2.0f + s : 2.0f * s;
    glBegin(GL_QUADS);
    glVertex2f(0.0f, bottom);
    glVertex2f(width, bottom);
    glVertex2f(width, top);
    glVertex2f(0.0f, top);
    glEnd();
}

void StreamFeedbackTracer::DrawStream(std::size_t stream, float width, float height) const
{
    if (IsAudio(stream))
        DrawAudioStream(stream, width, height);
    else
        DrawValueStream(stream, width, height);
}

void StreamFeedbackTracer::DrawAudioStream(std::size_t stream, float width, float height) const
{
    const juce::Colour colour = mColours[stream];
    const Points& fill = mVertices1[stream];
    if (!fill.empty())
    {
        IFilterScreen::DrawStencilMaskedGL(
            reinterpret_cast<const float*>(fill.data()), static_cast<int>(fill.size()), 0, GL_TRIANGLE_FAN,
            [&]
            {
                if (mPlain[stream])
                    DrawCover(colour, width, {{0.0f, 1.0f, 1.0f}, {height, 1.0f, 1.0f}});
                else if (mBipolar)
                    DrawCover(colour, width,
                              {{0.0f, kTopLeftAlpha, kTopRightAlpha},
                               {height / 2.0f, kBottomLeftAlpha, kBottomRightAlpha},
                               {height, kTopLeftAlpha, kTopRightAlpha}});
                else
                    DrawCover(colour, width,
                              {{0.0f, kBottomLeftAlpha, kBottomRightAlpha},
                               {height, kTopLeftAlpha, kTopRightAlpha}});
            });
    }
    if (!mVertices3[stream].empty())
    {
        SetColour(mLineColours[stream]);
        IFilterScreen::DrawPointsGL(mVertices3[stream], GL_TRIANGLE_STRIP);
    }
}

void StreamFeedbackTracer::DrawValueStream(std::size_t stream, float width, float height) const
{
    const juce::Colour colour = mColours[stream];
    const Points& gradient = mVertices2[stream];
    if (mGradient[stream] && !gradient.empty())
    {
        const float g = mGradientAlpha[stream];
        IFilterScreen::DrawStencilMaskedGL(
            reinterpret_cast<const float*>(gradient.data()), static_cast<int>(gradient.size()), 0,
            GL_TRIANGLE_FAN,
            [&]
            {
                if (mBipolar)
                    DrawCover(colour, width, {{0.0f, g, g}, {height / 2.0f, 0.0f, 0.0f}, {height, g, g}});
                else
                    DrawCover(colour, width, {{0.0f, g, g}, {height, 0.0f, 0.0f}});
            });
    }
    if (!mVertices1[stream].empty())
    {
        SetColour(colour);
        IFilterScreen::DrawPointsGL(mVertices1[stream], GL_TRIANGLE_STRIP);
    }
}

} // namespace Quenmar::JuceQuenmarLib
