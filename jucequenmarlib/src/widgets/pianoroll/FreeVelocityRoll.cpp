#include "widgets/pianoroll/FreeVelocityRoll.h"

#include <algorithm>
#include <cmath>

#include "DeclarativeCore/BuilderConstants.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "widgets/pianoroll/FreePianoRoll.h"
#include "widgets/pianoroll/FreeRollDrawing.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr int kStepsPerBand = 4;
constexpr float kVelocityScale = 127.0f;
/// Velocity units per component height: the handle follows the pointer over the usable span.
constexpr float kVelocityPerHeight = 133.68422f;
constexpr float kSaturationFloor = 0.3f;
constexpr float kHoverHueShift = 0.5f;
constexpr float kGlowEnd = 0.9f;
constexpr float kBandOutline = 2.0f;
constexpr float kSelectHitWidth = 0.05f;
constexpr int kNoneSelectedLow = 128;
constexpr int kNoneSelectedHigh = -1;
constexpr int kMinVelocity = 1;
constexpr int kMaxVelocity = 127;
constexpr std::uint8_t kHoverBits = FreeNoteFlags::kHighlighted | FreeNoteFlags::kHovered;

bool IsSelected(const FreeNote& note)
{
    return (note.flags & FreeNoteFlags::kSelected) != 0;
}

float VelocityFraction(const FreeNote& note)
{
    return (static_cast<float>(note.velocity) - 1.0f) / kVelocityScale;
}

template <std::size_t N> void ClearFlags(FreeNoteList<N>& list, std::uint8_t bits)
{
    for (std::size_t i = 0; i < list.count; ++i)
        list[i].flags = static_cast<std::uint8_t>(list[i].flags & ~bits);
}

} // namespace

void FreeVelocityRollLook::Read(const rapidxml::xml_node<>& node, const DeclarativeUI::SShared& shared)
{
    FreeRollColours::Read(node, shared);
    FreeRollDrawing::ReadColours(node, shared,
                                 {{"hovered-note-color", &hoveredNote},
                                  {"pretty-alpha-color", &prettyAlphaColour},
                                  {"selected-note-pretty-alpha-color", &selectedPrettyAlphaColour}});
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    const auto& constants = shared.GetDoubleConstants();
    drawCircle = XMLUtils::GetBoolAttribute("notes-draw-circle", &node, style, true, constants);
    prettyAlpha = XMLUtils::GetBoolAttribute("pretty-alpha", &node, style, false, constants);
    prettyAlphaAmount =
        FreeRollDrawing::FloatAttribute("pretty-alpha-amount", node, style, shared, prettyAlphaAmount);
    notesHeight = FreeRollDrawing::FloatAttribute("notes-height", node, style, shared, notesHeight);
}

template <std::size_t N>
FreeVelocityRoll<N>::FreeVelocityRoll(const std::string& name, std::uint32_t maxSteps,
                                      const std::string& rollName, const ParamListArgs& binding,
                                      DeclarativeUI::SShared* shared)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlledWithParamList(binding.WithLeadingNames(DeclarativeUI::GetVelocityRollRoles()), this),
      mMaxSteps(maxSteps), mRollName(rollName), mShared(shared)
{
    RegisterSignal("SelectedVelocityRangeChanged", mSelectedVelocityRange.get());
}

template <std::size_t N> FreeVelocityRoll<N>::~FreeVelocityRoll() = default;

template <std::size_t N>
std::unique_ptr<DeclarativeUI::SmartComponent> FreeVelocityRoll<N>::Create(const rapidxml::xml_node<>& node,
                                                                           const std::string& name,
                                                                           DeclarativeUI::SShared& shared)
{
    const auto binding = DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    const std::uint32_t maxSteps =
        FreeRollDrawing::StepCountAttribute("track-max-length", node, style, shared, 32);
    const std::string rollName =
        XMLUtils::ResolveConstants(shared, XMLUtils::GetStringAttribute("free-piano-roll", &node, style, ""));
    auto lane = std::make_unique<FreeVelocityRoll<N>>(
        name, maxSteps, rollName,
        ParamListArgs{{}, binding.titles, binding.ids, shared.GetParamControllerGenerator()}, &shared);
    lane->mLook.Read(node, shared);
    return lane;
}

template <std::size_t N> void FreeVelocityRoll<N>::InitAfterAllGUILoaded()
{
    this->AttachToRoll(mShared, mRollName);
}

template <std::size_t N> void FreeVelocityRoll<N>::NotesChanged(const FreeNoteList<N>& notes)
{
    mEditing = false;
    mNotes = notes;
    EmitSelectedRange(mNotes);
    repaint();
}

template <std::size_t N> void FreeVelocityRoll<N>::RangeChanged(FreeRange range)
{
    mRange = range;
    repaint();
}

template <std::size_t N> void FreeVelocityRoll<N>::EmitSelectedRange(const FreeNoteList<N>& list)
{
    int low = kNoneSelectedLow;
    int high = kNoneSelectedHigh;
    for (std::size_t i = 0; i < list.count; ++i)
        if (IsSelected(list[i]))
        {
            low = std::min<int>(low, list[i].velocity);
            high = std::max<int>(high, list[i].velocity);
        }
    Emit(mSelectedVelocityRange, "SelectedVelocityRangeChanged", low, high);
}

template <std::size_t N> float FreeVelocityRoll<N>::PixelsPerStep() const
{
    return mMaxSteps == 0 ? 0.0f : static_cast<float>(getWidth()) / static_cast<float>(mMaxSteps);
}

template <std::size_t N> float FreeVelocityRoll<N>::StickTop(const FreeNote& note) const
{
    return kStickSpan - (static_cast<float>(note.velocity) - 1.0f) * kStickSpan / kVelocityScale;
}

template <std::size_t N> int FreeVelocityRoll<N>::HitTestStick(float x, float y) const
{
    const float height = static_cast<float>(getHeight());
    const float pxPerStep = PixelsPerStep();
    int best = -1;
    float bestDistance = 0.0f;
    bool bestSelected = false;
    for (std::size_t i = 0; i < mNotes.count; ++i)
    {
        const FreeNote& note = mNotes[i];
        const float top = StickTop(note) * height;
        const float left = note.start * pxPerStep;
        if (y < top || y > top + kStickBand * height || x < left ||
            x >= (note.start + note.length) * pxPerStep)
            continue;
        const float distance = x - left;
        const bool selected = IsSelected(note);
        const bool better =
            best < 0 || (selected && !bestSelected) || (selected == bestSelected && distance < bestDistance);
        if (better)
        {
            best = static_cast<int>(i);
            bestDistance = distance;
            bestSelected = selected;
        }
    }
    return best;
}

template <std::size_t N> juce::Colour FreeVelocityRoll<N>::GetVelocityColour(float v) const
{
    return FreeRollDrawing::VelocityColour(mLook.notes, kSaturationFloor, v);
}

template <std::size_t N> void FreeVelocityRoll<N>::UpdateViewFromModel(int paramId)
{
    const std::vector<int>& roles = GetParamList();
    const auto found = std::find(roles.begin(), roles.end(), paramId);
    if (found == roles.end())
        return;
    DeclarativeUI::IParameterController& controller = GetParameterController(paramId);
    // The roll's transport rules and strips: the lane draws the same line and track end.
    const FreeRollDrawing::TransportStrips strips(*this, PixelsPerStep(), GetRenderScale());
    switch (static_cast<std::size_t>(found - roles.begin()))
    {
    case kIsRunning:
        strips.Running(mRunning, controller.GetValue(), mPlayPosition);
        break;
    case kCurrentPosition:
        strips.PlayPosition(mPlayPosition, controller.GetValue(), mMaxSteps);
        break;
    case kTrackLength:
        strips.TrackLength(mTrackLength, controller.GetDiscreteIndex());
        break;
    default:
        break;
    }
}

template <std::size_t N> void FreeVelocityRoll<N>::mouseMove(const juce::MouseEvent& event)
{
    ClearFlags(mNotes, kHoverBits);
    const int hit = HitTestStick(event.position.x, event.position.y);
    if (hit < 0)
        setMouseCursor(juce::MouseCursor::NormalCursor);
    else
    {
        mNotes[static_cast<std::size_t>(hit)].flags |= kHoverBits;
        setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
    }
    mWorkingNotes = mNotes;
    this->SetNotes(mWorkingNotes);
    mEditing = true;
    repaint();
}

template <std::size_t N> void FreeVelocityRoll<N>::mouseDown(const juce::MouseEvent& event)
{
    const int hit = HitTestStick(event.position.x, event.position.y);
    mEditing = true;
    mDownStep = getWidth() > 0
                    ? event.position.x / static_cast<float>(getWidth()) * static_cast<float>(mMaxSteps)
                    : 0.0f;
    mDownY = getHeight() > 0 ? event.position.y / static_cast<float>(getHeight()) : 0.0f;
    if (hit < 0)
    {
        ClearFlags(mNotes, 0xFF);
        mRange = {std::round(mDownStep), std::round(mDownStep)};
        this->SetRange(mRange);
        mRubberBand = true;
    }
    else if (IsSelected(mNotes[static_cast<std::size_t>(hit)]))
        ClearFlags(mNotes, kHoverBits);
    else
    {
        ClearFlags(mNotes, 0xFF);
        FreeNote& note = mNotes[static_cast<std::size_t>(hit)];
        note.flags = FreeNoteFlags::kSelected;
        mRange = {std::floor(note.start), std::ceil(note.start + note.length)};
        this->SetRange(mRange);
    }
    mWorkingNotes = mNotes;
    this->SetNotes(mWorkingNotes);
    mEditing = true;
    repaint();
    EmitSelectedRange(mWorkingNotes);
}

template <std::size_t N> void FreeVelocityRoll<N>::SelectInRect()
{
    const juce::Rectangle<float>& r = mBandRect;
    for (std::size_t i = 0; i < mWorkingNotes.count; ++i)
    {
        FreeNote& note = mWorkingNotes[i];
        const float top = StickTop(note);
        const bool inTime =
            std::min(note.start + kSelectHitWidth, r.getRight()) - std::max(note.start, r.getX()) > 0.0f;
        const bool inHeight = std::min(top + kStickBand, r.getBottom()) - std::max(top, r.getY()) > 0.0f;
        note.flags = static_cast<std::uint8_t>(inTime && inHeight ? note.flags | FreeNoteFlags::kSelected
                                                                  : note.flags & ~FreeNoteFlags::kSelected);
    }
    this->SetRange({std::round(r.getX()), std::round(r.getRight())});
}

template <std::size_t N> void FreeVelocityRoll<N>::mouseDrag(const juce::MouseEvent& event)
{
    const float width = static_cast<float>(getWidth());
    const float height = static_cast<float>(getHeight());
    if (width <= 0.0f || height <= 0.0f)
        return;
    if (mRubberBand)
    {
        const float fy = event.position.y / height;
        const float step = event.position.x / width * static_cast<float>(mMaxSteps);
        mBandRect = {std::min(step, mDownStep), std::min(fy, mDownY), std::fabs(mDownStep - step),
                     std::fabs(mDownY - fy)};
        SelectInRect();
    }
    else
    {
        mWorkingNotes = mNotes;
        const float dy = event.position.y - event.mouseDownPosition.y;
        const int d = static_cast<int>(-std::round(dy) * kVelocityPerHeight / height);
        for (std::size_t i = 0; i < mWorkingNotes.count; ++i)
            if (IsSelected(mWorkingNotes[i]))
            {
                const int velocity = mWorkingNotes[i].velocity;
                mWorkingNotes[i].velocity = static_cast<std::uint8_t>(
                    velocity + std::clamp(d, kMinVelocity - velocity, kMaxVelocity - velocity));
            }
    }
    EmitSelectedRange(mWorkingNotes);
    this->SetNotes(mWorkingNotes);
    mEditing = true;
    repaint();
}

template <std::size_t N> void FreeVelocityRoll<N>::EndGesture()
{
    if (mEditing)
        mNotes = mWorkingNotes;
    mBandRect = {};
    mRubberBand = false;
    if (this->mRoll != nullptr)
        this->mRoll->CommitFromFollower(mNotes, this);
    mEditing = false;
    repaint();
}

template <std::size_t N> void FreeVelocityRoll<N>::mouseUp(const juce::MouseEvent&)
{
    EndGesture();
}

template <std::size_t N> void FreeVelocityRoll<N>::mouseExit(const juce::MouseEvent&)
{
    // The pointer has left every stick: the last one it hovered must not stay
    // highlighted in the roll, nor be stored so.
    ClearFlags(mNotes, kHoverBits);
    ClearFlags(mWorkingNotes, kHoverBits);
    EndGesture();
}

template <std::size_t N>
void FreeVelocityRoll<N>::DrawVelocityStick(juce::Graphics& g, const FreeNote& note, bool selected,
                                            bool hovered)
{
    const float height = static_cast<float>(getHeight());
    const float h = GetRenderScale() * mLook.notesHeight;
    const float v = VelocityFraction(note);
    const float left = note.start * PixelsPerStep();
    const float w = note.length * PixelsPerStep();
    const float thickness = selected ? 2.0f : 1.0f;
    const float handleY = (height - h) * (1.0f - v);
    if (w > h)
    {
        const float lineY = std::trunc(handleY + h / 2.0f);
        g.setColour(hovered ? mLook.hoveredNote : mLook.editedNote);
        g.drawLine(left + (mLook.drawCircle ? h : 0.0f), lineY, left + w, lineY, thickness);
        if (mLook.prettyAlpha)
        {
            const juce::Colour glow = selected ? mLook.selectedPrettyAlphaColour : mLook.prettyAlphaColour;
            const float alpha = std::clamp(mLook.prettyAlphaAmount, 0.0f, 1.0f);
            g.setGradientFill(juce::ColourGradient(glow.withAlpha(alpha), 0.0f, 0.0f, glow.withAlpha(0.0f),
                                                   0.0f, kGlowEnd * height, false));
            g.fillRect(juce::Rectangle<float>(left, lineY, w, height));
        }
    }
    if (mLook.drawCircle)
    {
        juce::Colour colour = GetVelocityColour(v);
        if (hovered)
            colour = FreeRollDrawing::ShiftHue(colour, kHoverHueShift);
        const juce::Rectangle<float> circle(left, handleY, h, h);
        g.setColour(colour);
        if (selected)
            g.fillEllipse(circle);
        g.drawEllipse(circle, thickness);
    }
}

template <std::size_t N> void FreeVelocityRoll<N>::PaintBackground(juce::Graphics& g)
{
    const float pxPerStep = PixelsPerStep();
    if (mMaxSteps >= static_cast<std::uint32_t>(kStepsPerBand))
    {
        g.setColour(mLook.bgDark);
        g.fillRect(getLocalBounds());
    }
    g.setColour(mLook.lines);
    for (std::uint32_t i = 0; i < mMaxSteps && getHeight() > 0; ++i)
        g.fillRect(static_cast<int>(std::round(static_cast<float>(i) * pxPerStep)), 0, 1, getHeight());
    const FreeNoteList<N>& shown = GetShownNotes();
    const auto pass = [&](auto accept)
    {
        for (std::size_t i = 0; i < shown.count; ++i)
        {
            const FreeNote& note = shown[i];
            const bool selected = IsSelected(note);
            const bool hovered = (note.flags & FreeNoteFlags::kHovered) != 0;
            if (accept(selected, hovered))
                DrawVelocityStick(g, note, selected, hovered);
        }
    };
    pass([](bool selected, bool hovered) { return !selected && !hovered; });
    pass([](bool selected, bool hovered) { return selected && !hovered; });
    pass([](bool, bool hovered) { return hovered; });
    FreeRollDrawing::PaintTrackEnd(g, static_cast<float>(mTrackLength) * pxPerStep, getWidth(), getHeight(),
                                   GetRenderScale(), mLook.trackLength, mLook.inactive);
    if (mRunning)
        FreeRollDrawing::PaintPlaybackLine(g, pxPerStep * mPlayPosition, getHeight(), mLook.playbackLine);
    if (mRubberBand)
    {
        const float height = static_cast<float>(getHeight());
        g.setColour(juce::Colours::white);
        g.drawRect(juce::Rectangle<float>(mBandRect.getX() * pxPerStep, mBandRect.getY() * height,
                                          mBandRect.getWidth() * pxPerStep, mBandRect.getHeight() * height),
                   kBandOutline);
    }
}

template class FreeVelocityRoll<1024>;

} // namespace Quenmar::JuceQuenmarLib
