#pragma once

#include <memory>
#include <string>

#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/SmartComponent.h"

namespace Quenmar::JuceQuenmarLib
{

class ZoomableComponent;

/// The vertical keyboard beside a piano roll: one key per note from the
/// lowest note upward, the C keys labelled, the note under the roll's
/// pointer labelled on request. Dragging on it scrolls (vertical drags) or
/// zooms (horizontal drags) the zoomable container that holds the roll.
/// Message thread only.
class PianoRuler : public DeclarativeUI::SmartComponent
{
public:
    static constexpr int kNoNote = -1;

    explicit PianoRuler(const std::string& name);

    /// The creator of "pianoruler".
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    void ReadCustomAttributes(const Node* node, const Node* style,
                              const DeclarativeUI::SShared& shared) override;
    bool CreateSlot(const std::string& name) override;
    void InitAfterAllGUILoaded() override;
    void LayoutChildren() override;
    void PaintBackground(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;

    void SetHoveredNote(int note);
    int GetHoveredNote() const { return mHoveredNote; }
    int GetLowestNote() const { return mLowestNote; }
    int GetNoteCount() const { return mNoteCount; }
    /// The note of a key row, 0 at the top.
    int NoteOfRow(int row) const { return mLowestNote + mNoteCount - 1 - row; }
    /// "C3" for note 60.
    static std::string Label(int note);
    /// Finds the container by name; throws when it is missing or of another kind.
    void FindZoomable(const DeclarativeUI::SShared& shared);

private:
    float KeyHeight() const;
    juce::Rectangle<int> LabelBox(const juce::Font& font, int y, const std::string& label) const;

    std::string mZoomableName;
    int mLowestNote = 0;
    int mNoteCount = 128;
    float mMaxZoom = 4.0f;
    int mHoveredNote = kNoNote;
    juce::Colour mWhiteKeyColour{0xffffffffu};
    juce::Colour mBlackKeyColour{0xff000000u};
    int mLastX = 0;
    int mLastY = 0;
    ZoomableComponent* mZoomable = nullptr;
};

} // namespace Quenmar::JuceQuenmarLib
