#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/SmartComponent.h"
#include "widgets/pianoroll/FreePianoRollListener.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// A strip over a free piano roll that shows its selection range, a bar
/// under each selected note and, for an empty range, the cursor. It follows
/// the named roll and edits nothing. Message thread only.
template <std::size_t N>
class FreePianoRollRangeDisplay : public DeclarativeUI::SmartComponent, public FreePianoRollListener<N>
{
public:
    struct Look
    {
        juce::Colour range{0x33FFFFFFu};
        juce::Colour selectedNotes{0xFFFFFFFFu};
        juce::Colour cursor{0xFFFFFFFFu};
        float rangeHeight = 20.0f;
        float selectedNotesHeight = 4.0f;
        float cursorHeight = 20.0f;
        float cursorWidth = 10.0f;
    };

    FreePianoRollRangeDisplay(const std::string& name, std::uint32_t maxSteps, const std::string& rollName,
                              DeclarativeUI::SShared* shared);
    ~FreePianoRollRangeDisplay();

    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    void NotesChanged(const FreeNoteList<N>& notes) override;
    void RangeChanged(FreeRange range) override;
    void InitAfterAllGUILoaded() override;
    void PaintBackground(juce::Graphics& g) override;
    void LayoutChildren() override { repaint(); }
    void ReadCustomAttributes(const Node* node, const Node* style,
                              const DeclarativeUI::SShared& shared) override;

    Look& GetLook() { return mLook; }
    FreeRange GetRange() const { return mRange; }

private:
    Look mLook;
    FreeNoteList<N> mNotes;
    std::uint32_t mMaxSteps = 32;
    std::string mRollName;
    FreeRange mRange;
    DeclarativeUI::SShared* mShared = nullptr;
};

} // namespace Quenmar::JuceQuenmarLib
