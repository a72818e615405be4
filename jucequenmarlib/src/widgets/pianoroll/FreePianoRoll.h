#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <boost/signals2/signal.hpp>
#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/SmartViewOwner.h"
#include "widgets/pianoroll/FreePianoRollEditing.h"
#include "widgets/pianoroll/FreeRollDrawing.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}
class IMessagePopup;

/// The colours of the free piano roll ("freepianoroll" attributes).
struct FreePianoRollColours : FreeRollColours
{
    juce::Colour cursor{0xFFFFFFFFu};

    /// Reads the colours the element or its style gives; the others stay.
    void Read(const rapidxml::xml_node<>& node, const DeclarativeUI::SShared& shared);
};

/// The free piano roll widget ("freepianoroll"): rows are pitches, columns
/// steps; the notes live in the 12292-byte "Data" parameter. It follows the
/// transport, offers the editing commands as slots, emits the pitch under
/// the pointer and tells its followers every change. Message thread only.
template <std::size_t N>
class FreePianoRoll : public DeclarativeUI::SmartComponent,
                      public DeclarativeUI::SmartViewOwner,
                      public DeclarativeUI::IViewControlledWithParamList,
                      public juce::Timer,
                      public FreePianoRollEditing<N>
{
public:
    enum Role : std::size_t
    {
        kIsRunning = 0,
        kCurrentPosition,
        kData,
        kTrackLengthRole,
        kScaleRole,
        kScaleModeRole,
        kRoleCount
    };
    enum Mode : int
    {
        kModeNone = 0,
        kModeLeftEdge = 1,
        kModeRightEdge = 2,
        kModeMove = 3,
        kModeRubberBand = 4,
        kModeShiftOnNote = 5,
        kModeVelocity = 6,
    };
    struct Grid
    {
        std::uint32_t rows = 128;
        std::uint32_t maxSteps = 32;
        std::uint32_t minNote = 0;
    };
    static constexpr int kTimerMs = 40;

    FreePianoRoll(const std::string& name, const Grid& grid, const ParamListArgs& binding,
                  DeclarativeUI::SShared* shared);
    ~FreePianoRoll() override;

    /// The creator of "freepianoroll".
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    /// Adds a follower and links it to this roll.
    void Attach(FreePianoRollListener<N>& listener);
    /// Rebuilds the committed notes from the "Data" parameter's block.
    void ReadData();
    /// Replaces the notes by those of a Standard MIDI File (slot "loadfile").
    void ImportMidiFile(const std::string& utf8Path);
    virtual juce::Colour GetVelocityColour(float v) const;

    void mouseMove(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void UpdateAfterChildrenLoading() override;
    /// Remembers the GUI's root, under which an import error's pop-up is found.
    void InitAfterAllGUILoaded() override;
    void PaintBackground(juce::Graphics& g) override;
    void UpdateViewFromModel(int paramId) override;
    void timerCallback() override;

    FreePianoRollColours& GetColours() { return mColours; }
    int GetMode() const { return mMode; }
    bool IsRunning() const { return mRunning; }
    float GetPlayPosition() const { return mPlayPosition; }
    float PixelsPerStep() const;
    float RowHeight() const;

protected:
    void OnDataWritten(const std::vector<std::uint8_t>& block) override;
    void OnTrackLengthWritten(float normalised) override;
    void RepaintRoll() override { repaint(); }

private:
    int RoleId(Role role) const;
    int RoleOf(int paramId) const;
    float StepAt(float x) const;
    float RowAt(float y) const;
    void UpdateHoverMode(const juce::MouseEvent& event);
    void PressOnNote(int hovered, bool shift);
    void PressOnEmpty(bool shift);
    /// Commits the gesture by its mode; false when the working copy is dropped.
    bool ReleaseGesture(float dStep, float dRow);
    /// The transport strips of this roll at its current size and scale.
    FreeRollDrawing::TransportStrips Strips();
    void UpdateMouseCursor();
    void ShowImportError(const std::string& message);
    void RegisterSignalsAndSlots();
    void PaintBands(juce::Graphics& g);
    void PaintGrid(juce::Graphics& g);
    void PaintNotes(juce::Graphics& g);

    FreePianoRollColours mColours;
    int mMode = kModeNone;
    bool mRunning = false;
    bool mMoving = false;
    float mPlayPosition = 0.0f;
    juce::Rectangle<float> mBandRect;
    DeclarativeUI::SShared* mShared = nullptr;
    DeclarativeUI::SmartComponent* mRootComponent = nullptr;
    /// The GUI's "MessagePopup" under the root, found at the first import error.
    IMessagePopup* mMessagePopup = nullptr;
    std::shared_ptr<boost::signals2::signal<void(int)>> mHoveredNoteSignal =
        std::make_shared<boost::signals2::signal<void(int)>>();
};

} // namespace Quenmar::JuceQuenmarLib
