#pragma once

#include <cstddef>
#include <cstdint>

#include "widgets/pianoroll/FreePianoRollModel.h"

namespace Quenmar::JuceQuenmarLib
{

/// The editing operations of the free piano roll on its note model: the
/// snapping rule, moving and stretching the selection, velocity drags,
/// rubber-band selection, adding and removing notes, legato, transposition,
/// clipboard, duplication, the scale and the keyboard nudges. Message thread only.
template <std::size_t N> class FreePianoRollEditing : public FreePianoRollModel<N>
{
public:
    enum class NudgeKey
    {
        kUp,
        kDown,
        kLeft,
        kRight,
    };
    /// A keyboard nudge's modifiers.
    struct NudgeModifiers
    {
        bool shift = false;
        bool alt = false;
    };
    /// A rectangle in steps and rows (rows counted from the bottom).
    struct StepRect
    {
        float x = 0.0f;
        float y = 0.0f;
        float w = 0.0f;
        float h = 0.0f;
    };

    static constexpr std::uint8_t kNewNoteVelocity = 100;
    static constexpr float kMinLength = FreePianoRollModel<N>::kMinLength;
    static constexpr float kFineNudge = 0.025f;
    static constexpr int kOctave = 12;

    static float SnapOffset(float x, float u);

    bool MoveSelection(float dx, int dRows);
    void ResizeSelectionEnd(float dx, bool resolve);
    void MoveSelectionStart(float dx);
    void DragVelocity(float dy, float componentHeight);
    void SelectInRect(StepRect rect);
    bool AddNoteAt(float step, float row);
    void DeleteSelection();
    void ApplyLegato();
    void Transpose(int semitones);
    void CopySelection();
    void PasteClipboard(bool deselectAfter);
    void Duplicate();
    void ApplyScale();
    void ClearAll();
    void SelectAll();
    void ResetKeyboardNudge();
    /// Replaces the notes by imported ones: sorted, moved by whole octaves
    /// into the visible rows when they fit there, the rest dropped, written.
    void ApplyImportedNotes(const FreeNoteList<N>& imported);
    /// False when no note is selected (the key is then not handled).
    bool Nudge(NudgeKey key, NudgeModifiers modifiers);

    bool IsNudgePending() const { return mNudgeAnchor >= 0 && this->mEditingWorkingCopy; }
    const FreeNoteList<N>& GetClipboard() const { return this->mClipboard; }

protected:
    void ClearNudgeState() override { ResetKeyboardNudge(); }
    /// Snaps a move or edge offset by the drag state; u is the reference fraction.
    float SnapDrag(float dx, float u, bool moving);
    /// The reference fraction of the hovered note's start (or end).
    float HoveredFraction(bool end) const;
    bool AnySelected(const FreeNoteList<N>& list) const;
    void SelectEvery(FreeNoteList<N>& list) const;
    void SetTrackLength(std::uint32_t steps);
    /// The whole-octave shift that brings the notes into the visible rows, or 0.
    int OctaveFit() const;

    int mNudgeAnchor = -1;
    float mNudgeAnchorFraction = 0.0f;
    bool mNudgeOnGrid = false;
    float mNudgeSteps = 0.0f;
    int mNudgeRows = 0;
    float mNudgeLength = 0.0f;
};

} // namespace Quenmar::JuceQuenmarLib
