#include "widgets/samples/SampleMarker.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <juce_opengl/juce_opengl.h>

#include "DeclarativeCore/AttributeTable.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "graphics/StateColours.h"
#include "graphics/OpenGL/PixelSpaceGL.h"

namespace Quenmar::JuceQuenmarLib
{

const std::array<const char*, SampleMarker::kRoleCount> SampleMarker::kRoleNames = {
    "Sample Start", "Sample End", "Loop Start", "Loop End", "Tune Position", "Feedback", "Loop Active"};

namespace
{

using namespace juce::gl;
using Rules = SampleMarkerRules;
using Node = rapidxml::xml_node<>;

constexpr float kEdgeTolerancePx = 1.5f;
constexpr std::uint8_t kInactiveLoopAlpha = 102;
constexpr std::uint8_t kTuneAlpha = 102;
constexpr std::uint8_t kFeedbackAlpha = 204;
constexpr std::uint8_t kOutsideAlpha = 51;
constexpr juce::uint32 kOutsideGrey = 0xFFD3D3D3u;
constexpr float kMsToSeconds = 0.001f;

void SetColour(juce::Colour colour, std::uint8_t alpha)
{
    glColor4f(colour.getFloatRed(), colour.getFloatGreen(), colour.getFloatBlue(),
              static_cast<float>(alpha) / 255.0f);
}

void Rectangle(float left, float top, float right, float bottom)
{
    glBegin(GL_QUADS);
    glVertex2f(left, top);
    glVertex2f(right, top);
    glVertex2f(right, bottom);
    glVertex2f(left, bottom);
    glEnd();
}

/// Edges included.
bool InTriangle(const std::array<juce::Point<float>, 3>& t, juce::Point<float> p)
{
    const auto cross = [](juce::Point<float> a, juce::Point<float> b, juce::Point<float> c)
    { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
    const float d1 = cross(t[0], t[1], p);
    const float d2 = cross(t[1], t[2], p);
    const float d3 = cross(t[2], t[0], p);
    const bool negative = d1 < 0.0f || d2 < 0.0f || d3 < 0.0f;
    const bool positive = d1 > 0.0f || d2 > 0.0f || d3 > 0.0f;
    return !(negative && positive);
}

} // namespace

std::unique_ptr<SampleMarker> SampleMarker::Create(const Node& node, const std::string& name,
                                                   DeclarativeUI::SShared& shared)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    if (binding.ids.empty())
        QUENMAR_THROW("Missing parameters for component '" + name + "' ");
    const Node* style = shared.GetPredefinedStyleNode(&node);
    if (XMLUtils::FindAttribute("min-loop-w", &node, style) != nullptr &&
        XMLUtils::FindAttribute("min-loop-w-in-ms", &node, style) != nullptr)
        QUENMAR_THROW(
            "[SampleMarker] Attributes min-loop-w and min-loop-w-in-ms are exclusive for component " + name);
    const auto& constants = shared.GetDoubleConstants();
    const auto number = [&](const char* attribute, float fallback)
    { return XMLUtils::GetNumberFloatAttribute(attribute, &node, style, fallback, constants); };
    const auto colour = [&](const char* attribute, juce::Colour fallback)
    { return ReadColourAttribute(attribute, &node, style, shared, fallback); };
    Looks looks;
    looks.mMinLoopFrames = XMLUtils::GetAttributeWithMax<int>("min-loop-w", &node, style, constants, 0,
                                                              std::numeric_limits<int>::max());
    looks.mMinLoopMs = number("min-loop-w-in-ms", 1.0f);
    looks.mHandleRatio = number("marker-height-ratio", looks.mHandleRatio);
    looks.mTrimColour = colour("sample-marker-color", looks.mTrimColour);
    looks.mLoopColour = colour("loop-marker-color", looks.mLoopColour);
    looks.mHoverColour = colour("marker-hover-color", looks.mHoverColour);
    looks.mLoopFillColour = colour("loop-fill-color", looks.mLoopFillColour);
    looks.mFillOutside = XMLUtils::GetBoolAttribute("fill-outside-markers", &node, style, true, constants);
    looks.mHideLoopWhenInactive =
        XMLUtils::GetBoolAttribute("hide-loop-markers-when-unactive", &node, style, false, constants);
    looks.mPreserveLoopSize =
        XMLUtils::GetBoolAttribute("preserve-loop-size", &node, style, false, constants);
    looks.mBottomLine = XMLUtils::GetBoolAttribute("with-bottom-line", &node, style, false, constants);
    looks.mFullLoopHandles =
        XMLUtils::GetStringAttribute("loop-markers-shape", &node, style, "half") == "full";
    return std::make_unique<SampleMarker>(name, shared.GetParamControllerGenerator(), binding.ids,
                                          binding.titles, looks);
}

SampleMarker::SampleMarker(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                           const std::vector<int>& ids, const std::vector<std::string>& names,
                           const Looks& looks)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlled(generator, ids, this), mLooks(looks), mIds(ids)
{
    mIsOpenGLRendered = true;
    mRoleEntries.fill(-1);
    for (std::size_t entry = 0; entry < names.size() && entry < ids.size(); ++entry)
        for (int role = 0; role < kRoleCount; ++role)
            if (names[entry] == kRoleNames[static_cast<std::size_t>(role)] &&
                mRoleEntries[static_cast<std::size_t>(role)] < 0)
                mRoleEntries[static_cast<std::size_t>(role)] = static_cast<int>(entry);
    for (int marker = 0; marker < Rules::kMarkerCount; ++marker)
        mRules.mBound[static_cast<std::size_t>(marker)] = IsBound(marker);
    mRules.mPreserveLoopSize = mLooks.mPreserveLoopSize;
    RegisterSignal<double, double>("OptimalZoom", &mOptimalZoom);
}

SampleMarker::~SampleMarker()
{
    EndConnections();
}

const AttributeTable& SampleMarker::GetMarkerTable()
{
    static const AttributeTable table = []
    {
        AttributeTable built("samplemarker", SmartComponent::GetSmartTable());
        const Looks defaults;
        built.AddAccessors("sample-marker-color", &SampleMarker::GetTrimColour, &SampleMarker::SetTrimColour,
                           defaults.mTrimColour);
        built.AddAccessors("loop-marker-color", &SampleMarker::GetLoopColour, &SampleMarker::SetLoopColour,
                           defaults.mLoopColour);
        built.AddAccessors("marker-hover-color", &SampleMarker::GetHoverColour, &SampleMarker::SetHoverColour,
                           defaults.mHoverColour);
        built.AddAccessors("loop-fill-color", &SampleMarker::GetLoopFillColour,
                           &SampleMarker::SetLoopFillColour, defaults.mLoopFillColour);
        return built;
    }();
    return table;
}

void SampleMarker::SetLook(juce::Colour& member, juce::Colour colour)
{
    if (member == colour)
        return;
    member = colour;
    repaint();
}

int SampleMarker::RoleOfParam(int paramId) const
{
    for (int role = 0; role < kRoleCount; ++role)
        if (IsBound(role) && ParamOfRole(role) == paramId)
            return role;
    return -1;
}

int SampleMarker::ParamOfRole(int role) const
{
    const int entry = mRoleEntries[static_cast<std::size_t>(role)];
    return entry < 0 ? -1 : mIds[static_cast<std::size_t>(entry)];
}

float SampleMarker::ReadRole(int role) const
{
    return GetParamControllerAtIdx(static_cast<std::size_t>(mRoleEntries[static_cast<std::size_t>(role)]))
        .GetValue();
}

void SampleMarker::WriteRole(int role, float value, bool refresh)
{
    if (!IsBound(role))
        return;
    GetParamControllerAtIdx(static_cast<std::size_t>(mRoleEntries[static_cast<std::size_t>(role)]))
        .SetValue(value, refresh);
}

void SampleMarker::ApplyMoves(const Moves& moves, bool trackLoopMoves)
{
    // The moves are in order only once all are written: the echo of one write
    // must not correct it against the old places of the markers still to come.
    const bool wasLocked = mUpdateLocked;
    mUpdateLocked = true;
    for (const Rules::Move& move : moves)
    {
        WriteRole(move.marker, move.value, mEditing);
        RebuildHandle(move.marker);
        if (trackLoopMoves && move.pushedLoop)
            mLoopMovedWhileInactive = !mLoopActive;
    }
    mUpdateLocked = wasLocked;
}

void SampleMarker::SpanLoopOverTrim()
{
    // Our own writes are not echoed back to this view: the markers take the
    // values as they are written, or they would show a loop that is not there.
    const std::pair<int, int> spans[] = {{Rules::kLoopStart, Rules::kStart}, {Rules::kLoopEnd, Rules::kEnd}};
    for (const auto& [loopMarker, trimMarker] : spans)
    {
        if (!IsBound(loopMarker))
            continue;
        const float value = GetPosition(trimMarker);
        mRules.mPositions[static_cast<std::size_t>(loopMarker)] = value;
        WriteRole(loopMarker, value, false);
        RebuildHandle(loopMarker);
    }
    mRules.RefreshLoopLength();
}

// ---- Geometry -----------------------------------------------------------------------------------

float SampleMarker::XOf(float position) const
{
    return static_cast<float>((position - mZoomStart) / mZoomLength * mDrawingWidth + mLeftMargin);
}

float SampleMarker::PositionAt(float x) const
{
    const double width = std::max(mDrawingWidth, 1);
    return ClampPosition(static_cast<float>((x - mLeftMargin) / width * mZoomLength + mZoomStart));
}

void SampleMarker::ComputeMargins(int /*width*/, int /*height*/, int& leftMargin) const
{
    leftMargin = 0;
}

float SampleMarker::ClampPosition(float position) const
{
    return std::clamp(position, 0.0f, 1.0f);
}

void SampleMarker::RebuildHandle(int marker)
{
    const auto h = static_cast<float>(getHeight());
    const float r = mLooks.mHandleRatio;
    const float x = XOf(GetPosition(marker));
    const float size = r * h;
    const float y3 = mLooks.mFullLoopHandles ? (1.0f - r / 2.0f) * h : h;
    auto& t = mHandles[static_cast<std::size_t>(marker)];
    switch (marker)
    {
    case Rules::kStart:
        t = {{{x, size}, {x + size, size / 2.0f}, {x, 0.0f}}};
        break;
    case Rules::kEnd:
        t = {{{x, size}, {x - size, size / 2.0f}, {x, 0.0f}}};
        break;
    case Rules::kLoopStart:
        t = {{{x, (1.0f - r) * h}, {x, h}, {x + size, y3}}};
        break;
    default:
        t = {{{x, (1.0f - r) * h}, {x, h}, {x - size, y3}}};
        break;
    }
}

void SampleMarker::RebuildHandles()
{
    for (int marker = 0; marker < Rules::kMarkerCount; ++marker)
        RebuildHandle(marker);
}

int SampleMarker::HitTestMarker(juce::Point<float> point) const
{
    const bool loopHidden = !LoopMarkersVisible();
    const int candidates = loopHidden ? Rules::kLoopStart : Rules::kMarkerCount;
    int hit = Rules::kNone;
    for (int marker = 0; marker < candidates && hit == Rules::kNone; ++marker)
        if (InTriangle(mHandles[static_cast<std::size_t>(marker)], point))
            hit = marker;
    const auto h = static_cast<float>(getHeight());
    if (hit == Rules::kNone)
    {
        const int first = point.y <= h / 2.0f || loopHidden ? Rules::kStart : Rules::kLoopStart;
        for (int marker = first; marker < first + 2 && hit == Rules::kNone; ++marker)
            if (std::abs(XOf(GetPosition(marker)) - point.x) < h * mLooks.mHandleRatio)
                hit = marker;
    }
    // Markers drawn on top of each other at the left edge: the later one can be pulled away.
    const float startX = XOf(GetPosition(Rules::kStart));
    if (hit == Rules::kStart && XOf(GetPosition(Rules::kEnd)) - startX <= kEdgeTolerancePx && startX == 0.0f)
        return Rules::kEnd;
    const float loopStartX = XOf(GetPosition(Rules::kLoopStart));
    if (hit == Rules::kLoopStart && loopStartX - startX <= kEdgeTolerancePx &&
        XOf(GetPosition(Rules::kLoopEnd)) - loopStartX <= kEdgeTolerancePx)
        return Rules::kLoopEnd;
    return hit;
}

bool SampleMarker::hitTest(int x, int y)
{
    return HitTestMarker({static_cast<float>(x), static_cast<float>(y)}) != Rules::kNone;
}

void SampleMarker::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    ComputeMargins(getWidth(), getHeight(), mLeftMargin);
    mDrawingWidth = getWidth();
    RebuildHandles();
    repaint();
}

// ---- Values -------------------------------------------------------------------------------------

void SampleMarker::SetMarkerValue(int paramId, float value, bool forced)
{
    if (mConstraintsOff || std::find(mIds.begin(), mIds.end(), paramId) == mIds.end())
        return;
    const int role = RoleOfParam(paramId);
    if (role < 0 || role >= Rules::kMarkerCount)
        return;
    const Moves moves = mRules.Set(role, value);
    for (const Rules::Move& move : moves)
    {
        RebuildHandle(move.marker);
        if (move.marker != role)
            WriteRole(move.marker, move.value, false);
        else if (forced || move.value != value)
            WriteRole(role, move.value, forced);
    }
    repaint();
}

void SampleMarker::UpdateViewFromModel(int paramId)
{
    const int role = RoleOfParam(paramId);
    if (role == kLoopActiveRole)
    {
        const bool wasActive = mLoopActive;
        mLoopActive = ReadRole(kLoopActiveRole) > 0.0f;
        if (mLoopActive && !wasActive && mLooks.mHideLoopWhenInactive && mLoopMovedWhileInactive)
        {
            SpanLoopOverTrim();
            mLoopMovedWhileInactive = false;
        }
        repaint();
        return;
    }
    if (role == kFeedbackRole || role == kTuneRole)
    {
        (role == kFeedbackRole ? mFeedback : mTune) = ReadRole(role);
        repaint();
        return;
    }
    ReadPositions();
    if (mUpdateLocked)
        return;
    mUpdateLocked = true;
    if (role >= 0)
        SetMarkerValue(paramId, ReadRole(role), false);
    mUpdateLocked = false;
    mRules.RefreshLoopLength();
    repaint();
}

void SampleMarker::ReadPositions()
{
    for (int marker = 0; marker < Rules::kMarkerCount; ++marker)
        if (IsBound(marker))
        {
            mRules.mPositions[static_cast<std::size_t>(marker)] = ReadRole(marker);
            RebuildHandle(marker);
        }
}

void SampleMarker::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    ReadPositions();
    mRules.RefreshLoopLength();
    if (IsBound(kLoopActiveRole))
        mLoopActive = ReadRole(kLoopActiveRole) > 0.0f;
    if (IsBound(kTuneRole))
        mTune = ReadRole(kTuneRole);
    if (IsBound(kFeedbackRole))
        mFeedback = ReadRole(kFeedbackRole);
    repaint();
}

void SampleMarker::SetSampleLength(int frames)
{
    mRules.mGap =
        frames < 1 ? 0.0f
                   : std::min(static_cast<float>(mLooks.mMinLoopFrames) / static_cast<float>(frames), 1.0f);
}

void SampleMarker::SetSampleLengthAndRate(double frames, double rate)
{
    mRules.mGap = frames < 1.0 ? 0.0f
                               : std::min(mLooks.mMinLoopMs * kMsToSeconds * static_cast<float>(rate) /
                                              static_cast<float>(frames),
                                          1.0f);
}

void SampleMarker::NewZoom(double length, double start)
{
    mZoomLength = length;
    mZoomStart = start;
    RebuildHandles();
    repaint();
}

void SampleMarker::SendOptimalZoom()
{
    mOptimalZoom(GetPosition(Rules::kEnd) - GetPosition(Rules::kStart), GetPosition(Rules::kStart));
}

bool SampleMarker::CreateSlot(const std::string& name)
{
    const struct
    {
        const char* name;
        int hover;
    } hovers[] = {{"TrimStartHover", Rules::kStart},
                  {"TrimEndHover", Rules::kEnd},
                  {"LoopStartHover", Rules::kLoopStart},
                  {"LoopEndHover", Rules::kLoopEnd},
                  {"NoHover", Rules::kNone}};
    for (const auto& hover : hovers)
        if (name == hover.name)
        {
            const int index = hover.hover;
            RegisterSlot<>(hover.name, std::function<void()>([this, index] { SetHover(index); }));
            return true;
        }
    if (name == "MarkerChanged")
        RegisterSlot<int, float>(name,
                                 std::function<void(int, float)>([this](int id, float value)
                                                                 { SetMarkerValue(id, value, false); }));
    else if (name == "ActivateConstraints")
        RegisterSlot<>(name, std::function<void()>([this] { mConstraintsOff = false; }));
    else if (name == "DeactivateConstraints")
        RegisterSlot<>(name, std::function<void()>([this] { mConstraintsOff = true; }));
    else if (name == "LockUpdate")
        RegisterSlot<int>(name,
                          std::function<void(int)>([this](int locked) { mUpdateLocked = locked != 0; }));
    else if (name == "SampleLength")
        RegisterSlot<int>(name, std::function<void(int)>([this](int frames) { SetSampleLength(frames); }));
    else if (name == "SampleLengthAndSR")
        RegisterSlot<double, double>(
            name, std::function<void(double, double)>([this](double frames, double rate)
                                                      { SetSampleLengthAndRate(frames, rate); }));
    else if (name == "SendOptimalZoom")
        RegisterSlot<>(name, std::function<void()>([this] { SendOptimalZoom(); }));
    else if (name == "NewZoom")
        RegisterSlot<double, double>(name,
                                     std::function<void(double, double)>([this](double length, double start)
                                                                         { NewZoom(length, start); }));
    else
        return SmartComponent::CreateSlot(name);
    return true;
}

// ---- Pointer ------------------------------------------------------------------------------------

void SampleMarker::SetHover(int marker)
{
    mHover = marker;
    repaint();
}

void SampleMarker::mouseMove(const juce::MouseEvent& event)
{
    SmartComponent::mouseMove(event);
    const int hit = HitTestMarker(event.position);
    setMouseCursor(hit == Rules::kNone ? juce::MouseCursor::NormalCursor
                                       : juce::MouseCursor::LeftRightResizeCursor);
    SetHover(hit);
}

void SampleMarker::mouseExit(const juce::MouseEvent& event)
{
    SmartComponent::mouseExit(event);
    setMouseCursor(juce::MouseCursor::NormalCursor);
    SetHover(Rules::kNone);
}

void SampleMarker::mouseDown(const juce::MouseEvent& event)
{
    SmartComponent::mouseDown(event);
    if (mHover == Rules::kNone)
        mHover = HitTestMarker(event.position);
    if (mHover == Rules::kNone)
        return;
    // One gesture per drag on every marker it may move.
    mEditing = true;
    for (int marker = 0; marker < Rules::kMarkerCount; ++marker)
        if (IsBound(marker))
            GetParamControllerAtIdx(static_cast<std::size_t>(mRoleEntries[static_cast<std::size_t>(marker)]))
                .BeginEdit();
}

void SampleMarker::mouseDrag(const juce::MouseEvent& event)
{
    SmartComponent::mouseDrag(event);
    if (mHover == Rules::kNone)
        return;
    ApplyMoves(mRules.Drag(mHover, PositionAt(event.position.x)), true);
    repaint();
}

void SampleMarker::mouseUp(const juce::MouseEvent& event)
{
    SmartComponent::mouseUp(event);
    if (!mEditing)
        return;
    mEditing = false;
    for (int marker = 0; marker < Rules::kMarkerCount; ++marker)
        if (IsBound(marker))
            GetParamControllerAtIdx(static_cast<std::size_t>(mRoleEntries[static_cast<std::size_t>(marker)]))
                .EndEdit();
}

void SampleMarker::mouseDoubleClick(const juce::MouseEvent& event)
{
    SmartComponent::mouseDoubleClick(event);
    if (mHover == Rules::kNone || !IsBound(mHover))
        return;
    const float reset =
        GetParamControllerAtIdx(static_cast<std::size_t>(mRoleEntries[static_cast<std::size_t>(mHover)]))
            .GetDefaultValue();
    SetMarkerValue(ParamOfRole(mHover), reset, true);
}

// ---- Drawing ------------------------------------------------------------------------------------

void SampleMarker::RenderInOpenGL()
{
    if (FindRenderContext() == nullptr)
        return;
    const auto width = static_cast<float>(getWidth());
    const auto height = static_cast<float>(getHeight());
    // Two pixels at the GUI scale, at least one backing pixel.
    const float renderScale = GetRenderScale();
    const float line = std::max(2.0f * GetScale(), renderScale > 0.0f ? 1.0f / renderScale : 1.0f);
    const float half = line / 2.0f;
    const PixelSpaceGL space(width, height, 0, PixelSpaceGL::YAxis::kDown);

    const float startX = XOf(GetPosition(Rules::kStart));
    const float endX = XOf(GetPosition(Rules::kEnd));
    if (mLooks.mFillOutside)
    {
        // The own background colour; light grey when there is none.
        const juce::Colour background = GetBackground().GetColour();
        if (background.getARGB() == kUnsetColour || background.getARGB() == 0)
            SetColour(juce::Colour(kOutsideGrey), kOutsideAlpha);
        else
            SetColour(background, background.getAlpha());
        Rectangle(0.0f, 0.0f, startX, height);
        Rectangle(endX, 0.0f, width, height);
    }
    const bool loopVisible = LoopMarkersVisible();
    const float loopStartX = XOf(GetPosition(Rules::kLoopStart));
    const float loopEndX = XOf(GetPosition(Rules::kLoopEnd));
    if (loopVisible && mLooks.mLoopFillColour.getARGB() != kUnsetColour && loopEndX >= 0.0f &&
        loopStartX <= width)
    {
        SetColour(mLooks.mLoopFillColour, mLooks.mLoopFillColour.getAlpha());
        Rectangle(loopStartX, 0.0f, loopEndX, height);
    }
    for (int marker = 0; marker < Rules::kMarkerCount; ++marker)
    {
        const bool loop = marker >= Rules::kLoopStart;
        if (loop && !loopVisible)
            continue;
        juce::Colour colour = loop ? mLooks.mLoopColour : mLooks.mTrimColour;
        if (marker == mHover)
            colour = mLooks.mHoverColour.getARGB() != kUnsetColour
                         ? mLooks.mHoverColour
                         : colour.interpolatedWith(juce::Colours::white, 0.5f);
        const std::uint8_t alpha = loop && !mLoopActive ? kInactiveLoopAlpha : colour.getAlpha();
        SetColour(colour, alpha);
        const float x = XOf(GetPosition(marker));
        Rectangle(x - half, 0.0f, x + half, height);
        const auto& t = mHandles[static_cast<std::size_t>(marker)];
        glBegin(GL_TRIANGLES);
        for (const juce::Point<float>& p : t)
            glVertex2f(p.x, p.y);
        glEnd();
    }
    if (mLooks.mBottomLine && endX >= 0.0f && startX <= width)
    {
        SetColour(mLooks.mTrimColour, mLooks.mTrimColour.getAlpha());
        Rectangle(startX, height - line, endX, height);
    }
    if (IsBound(kTuneRole))
    {
        SetColour(juce::Colours::white, kTuneAlpha);
        const float x = XOf(mTune);
        Rectangle(x - half, 0.0f, x + half, height);
    }
    if (mFeedback != 0.0f && mFeedback != 1.0f)
    {
        SetColour(mLooks.mTrimColour, kFeedbackAlpha);
        const float x = XOf(mFeedback);
        Rectangle(x - half, 0.0f, x + half, height);
    }
}

} // namespace Quenmar::JuceQuenmarLib
