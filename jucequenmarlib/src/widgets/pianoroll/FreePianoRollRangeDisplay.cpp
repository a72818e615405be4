#include "widgets/pianoroll/FreePianoRollRangeDisplay.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "widgets/pianoroll/FreePianoRoll.h"
#include "widgets/pianoroll/FreeRollDrawing.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr float kCursorBarHalfWidth = 1.5f;
constexpr float kCursorBarWidth = 3.0f;

} // namespace

template <std::size_t N>
FreePianoRollRangeDisplay<N>::FreePianoRollRangeDisplay(const std::string& name, std::uint32_t maxSteps,
                                                        const std::string& rollName,
                                                        DeclarativeUI::SShared* shared)
    : SmartComponent(name), mMaxSteps(maxSteps), mRollName(rollName), mShared(shared)
{
}

template <std::size_t N> FreePianoRollRangeDisplay<N>::~FreePianoRollRangeDisplay() = default;

template <std::size_t N>
std::unique_ptr<DeclarativeUI::SmartComponent>
FreePianoRollRangeDisplay<N>::Create(const rapidxml::xml_node<>& node, const std::string& name,
                                     DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    const std::uint32_t maxSteps =
        FreeRollDrawing::StepCountAttribute("track-max-length", node, style, shared, 32);
    const std::string rollName =
        XMLUtils::ResolveConstants(shared, XMLUtils::GetStringAttribute("free-piano-roll", &node, style, ""));
    // "nb-notes" is left unread: every display holds N notes, whatever it says.
    return std::make_unique<FreePianoRollRangeDisplay<N>>(name, maxSteps, rollName, &shared);
}

template <std::size_t N>
void FreePianoRollRangeDisplay<N>::ReadCustomAttributes(const Node* node, const Node* style,
                                                        const DeclarativeUI::SShared& shared)
{
    if (node == nullptr)
        return;
    FreeRollDrawing::ReadColours(*node, shared,
                                 {{"range-color", &mLook.range},
                                  {"selected-notes-color", &mLook.selectedNotes},
                                  {"cursor-color", &mLook.cursor}});
    mLook.rangeHeight =
        FreeRollDrawing::FloatAttribute("range-height", *node, style, shared, mLook.rangeHeight);
    mLook.selectedNotesHeight = FreeRollDrawing::FloatAttribute("selected-notes-height", *node, style, shared,
                                                                mLook.selectedNotesHeight);
    mLook.cursorHeight =
        FreeRollDrawing::FloatAttribute("cursor-height", *node, style, shared, mLook.cursorHeight);
    mLook.cursorWidth =
        FreeRollDrawing::FloatAttribute("cursor-width", *node, style, shared, mLook.cursorWidth);
}

template <std::size_t N> void FreePianoRollRangeDisplay<N>::InitAfterAllGUILoaded()
{
    this->AttachToRoll(mShared, mRollName);
}

template <std::size_t N> void FreePianoRollRangeDisplay<N>::NotesChanged(const FreeNoteList<N>& notes)
{
    mNotes = notes;
    repaint();
}

template <std::size_t N> void FreePianoRollRangeDisplay<N>::RangeChanged(FreeRange range)
{
    mRange = range;
    repaint();
}

template <std::size_t N> void FreePianoRollRangeDisplay<N>::PaintBackground(juce::Graphics& g)
{
    SmartComponent::PaintBackground(g);
    const float scale = GetRenderScale();
    const float pxPerStep =
        mMaxSteps == 0 ? 0.0f : static_cast<float>(getWidth()) / static_cast<float>(mMaxSteps);
    const float height = static_cast<float>(getHeight());
    const auto selected = [](const FreeNote& note) { return (note.flags & FreeNoteFlags::kSelected) != 0; };
    if (!mRange.IsEmpty())
    {
        float lo = mRange.start < mRange.end ? mRange.start : std::numeric_limits<float>::max();
        float hi = mRange.start < mRange.end ? mRange.end : std::numeric_limits<float>::lowest();
        for (std::size_t i = 0; i < mNotes.count; ++i)
            if (selected(mNotes[i]))
            {
                lo = std::min(lo, mNotes[i].start);
                hi = std::max(hi, mNotes[i].start + mNotes[i].length);
            }
        if (lo < hi)
        {
            g.setColour(mLook.range);
            g.fillRect(juce::Rectangle<float>(lo * pxPerStep, 0.0f, (hi - lo) * pxPerStep,
                                              scale * mLook.rangeHeight));
        }
    }
    else
    {
        const float x = mRange.start * pxPerStep;
        const float barHeight = scale * mLook.cursorHeight;
        const float top = height - barHeight;
        const float w = scale * mLook.cursorWidth;
        g.setColour(mLook.cursor);
        g.fillRect(
            juce::Rectangle<float>(x - kCursorBarHalfWidth * scale, top, kCursorBarWidth * scale, barHeight));
        juce::Path triangle;
        triangle.addTriangle(x - w / 2.0f, top, x + w / 2.0f, top, x, top + w / 2.0f);
        g.fillPath(triangle);
    }
    g.setColour(mLook.selectedNotes);
    for (std::size_t i = 0; i < mNotes.count; ++i)
        if (selected(mNotes[i]))
            g.fillRect(juce::Rectangle<float>(mNotes[i].start * pxPerStep, 0.0f, mNotes[i].length * pxPerStep,
                                              scale * mLook.selectedNotesHeight));
}

template class FreePianoRollRangeDisplay<1024>;

} // namespace Quenmar::JuceQuenmarLib
