#pragma once

// The cell widgets of one assigned row of the MIDI assignment list: the
// channel chooser, the controller number editor and the two ends of the
// range that the controller sweeps. Each edits the assignment manager
// directly; the list follows through the manager's notifications. While a
// cell carries out a change its busy flag is set, so that the list keeps it
// alive when the change removes the cell's own assignment. Message thread only.

#include <cstdint>
#include <string>

#include "widgets/sliders/IUncontrolledSlider.h"
#include "widgets/textbox/TextBox.h"

namespace Quenmar::JuceQuenmarLib
{

class IMidiAssignmentManager;

namespace DeclarativeUI
{
class IParameterController;
}

/// The white wash behind the channel and controller cells.
constexpr std::uint32_t kMidiCellBackground = 0x16FFFFFFu;

/// What a cell edits: the slot (controller, channel) and which configuration.
struct MidiCellSlot
{
    IMidiAssignmentManager* mManager = nullptr;
    int32_t mController = -1;
    int32_t mChannel = -1;
    bool mFallback = false;
};

/// The assignment now at a slot: parameter (-1: none) and range.
struct MidiSlotAssignment
{
    int32_t mParamId = -1;
    float mMin = 0.0f;
    float mMax = 1.0f;
};

/// The slot's assignment as the cells read it: in controller-edit mode from
/// the current fallback configuration itself, otherwise through the lookup.
MidiSlotAssignment ReadSlotAssignment(const IMidiAssignmentManager& manager, int32_t controller,
                                      int32_t channel, bool fallback);

/// A mouse-exit event sent to the component as if the mouse had left it
/// (a button that opened a menu keeps its hover look otherwise).
void SendSyntheticMouseExit(juce::Component& component);

/// What the channel and controller cells share: the slot they edit, and
/// moving the slot's assignment to another slot.
class MidiCellSlotHolder
{
public:
    bool IsBusy() const { return mBusy; }
    const MidiCellSlot& GetSlot() const { return mSlot; }
    void SetSlot(int32_t controller, int32_t channel);

protected:
    /// Who holds the slot a move goes to, -1 for none.
    using OccupantLookup = int32_t (*)(const IMidiAssignmentManager& manager, int32_t controller,
                                       int32_t channel, bool fallback);

    explicit MidiCellSlotHolder(const MidiCellSlot& slot) : mSlot(slot) {}
    ~MidiCellSlotHolder() = default;

    /// Moves the slot's parameter, with its range, to (controller, channel),
    /// first freeing that slot of another parameter (those removals told to
    /// the host when notifyRemovals). Nothing for the slot's own place, no
    /// manager or a slot without a parameter. The cell (the component that
    /// holds this) is busy meanwhile and takes the new slot, unless the
    /// change destroyed it.
    void MoveAssignment(juce::Component& cell, int32_t controller, int32_t channel, OccupantLookup occupantOf,
                        bool notifyRemovals);

    MidiCellSlot mSlot;

private:
    bool mBusy = false;
};

class MidiAssignementChannel : public DeclarativeUI::SmartComponent, public MidiCellSlotHolder
{
public:
    static constexpr int kNbChannels = 16;

    MidiAssignementChannel(const std::string& name, const MidiCellSlot& slot);
    // The slot the cell edits, not a named slot of its signals.
    using MidiCellSlotHolder::GetSlot;

    /// Any button: the menu of channels "1" to "16" (unless disabled).
    void mouseUp(const juce::MouseEvent& event) override;
    /// The change of step "chosen channel" (0-based); the same channel does nothing.
    void ChangeChannel(int32_t channel);

    bool IsMenuOpen() const { return mMenuOpen; }

private:
    bool mMenuOpen = false;
};

class MidiAssignementCC : public TextBox, public MidiCellSlotHolder
{
public:
    static constexpr int kMaxDigits = 3;
    static constexpr int32_t kMaxControlChange = 127;

    MidiAssignementCC(const std::string& name, const MidiCellSlot& slot);
    ~MidiAssignementCC() override;
    // The slot the cell edits, not a named slot of its signals.
    using MidiCellSlotHolder::GetSlot;

    /// Digits read as a decimal number (none: 0), held in 0..127.
    static int32_t ParseControllerText(const std::string& text);
    /// The committed number n: moves the assignment to controller n.
    void ChangeController(int32_t controller);

    void textEditorReturnKeyPressed(juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed(juce::TextEditor& editor) override;
    void textEditorFocusLost(juce::TextEditor& editor) override;

    const std::string& GetLastCommittedText() const { return mLastCommitted; }

private:
    void Commit();

    bool mDestroying = false;
    std::string mLastCommitted;
};

class MidiMinMaxSlider : public IUncontrolledSlider
{
public:
    enum End : int
    {
        kMin = 0,
        kMax = 1,
    };
    /// The range ends are stored in steps of 1/127.
    static constexpr float kRangeSteps = 127.0f;

    /// The parameter controller (not owned) gives the value text; may be null.
    MidiMinMaxSlider(const std::string& name, const MidiCellSlot& slot,
                     const DeclarativeUI::IParameterController* controller, int end);

    float GetValue() const override { return mValue; }
    /// A change by the user: stored as a step of 1/127; the ends are not compared.
    void SetValue(float value) override;
    /// Reads the slot's end from the model and shows it.
    void Refresh();
    /// The parameter's value at the slider's position, with its unit.
    std::string MakeValueText() const;
    int GetEnd() const { return mEnd; }

private:
    void UpdateText();

    MidiCellSlot mSlot;
    const DeclarativeUI::IParameterController* mController;
    int mEnd;
};

} // namespace Quenmar::JuceQuenmarLib
