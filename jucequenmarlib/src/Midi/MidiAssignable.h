#pragma once

// The MIDI-learn handle of one parameter of a widget: whether the parameter
// may be assigned to a MIDI controller, which controller it has, and the
// widget to repaint when that changes. Every binding entry of a parameter view
// embeds one; the view gives it its manager and widget, then initialises it
// on the entry's parameter controller. While the user assigns controls (MIDI
// learn and the instrument's three other assignment modes) the handle decides
// the widget's overlay: a tint for assigned or unassigned controls and an
// outline around the selected one. Message thread only.

#include <cstdint>
#include <utility>

namespace Quenmar::JuceQuenmarLib
{

class IMidiAssignmentManager;

class MidiAssignable
{
public:
    /// No controller assigned.
    static constexpr std::int32_t kNoController = -1;

    /// What initialisation reads of a parameter controller.
    class IController
    {
    public:
        virtual ~IController() = default;
        virtual int GetAssignableParamId() const = 0;
        /// The parameter's description allows MIDI assignment.
        virtual bool IsMidiAssignable() const = 0;
        virtual bool IsRealTimeMidi() const = 0;
        virtual bool IsParamTransferTarget() const = 0;
        virtual bool IsMacroMappable() const = 0;
        /// Points the controller at its handle.
        virtual void SetMidiAssignable(MidiAssignable* handle) = 0;
    };

    /// The widget that shows the assignment.
    class IParent
    {
    public:
        virtual ~IParent() = default;
        virtual void RepaintForAssignment() = 0;
        /// A disabled widget (or one under a disabled parent) shows no overlay.
        virtual bool IsEnabledForAssignment() const { return true; }
    };

    /// (controller, channel); (-1, -1): none.
    using Slot = std::pair<std::int32_t, std::int32_t>;

    /// Overlay colours as ARGB: red and blue-violet at half alpha, and none.
    static constexpr std::uint32_t kAssignedColour = 0x80FF0000u;
    static constexpr std::uint32_t kUnassignedColour = 0x808A2BE2u;
    static constexpr std::uint32_t kNoColour = 0x00FFFFFFu;

    /// The assignment modes besides MIDI learn, in the order of the controller's capabilities
    /// (real-time MIDI, parameter transfer, macro mapping).
    enum class Mode
    {
        A,
        B,
        C,
    };

    void SetManager(IMidiAssignmentManager* manager) { mManager = manager; }
    void SetParent(IParent* parent) { mParent = parent; }
    IMidiAssignmentManager* GetManager() const { return mManager; }
    IParent* GetParent() const { return mParent; }

    /// Points the controller at this handle and reads from it and from the
    /// manager's current configuration what the widget shows; repaints the
    /// parent when the parameter can be assigned.
    void Init(IController& controller);

    bool IsAssignable() const { return mAssignable; }
    /// The controller of the slot shown, or kNoController.
    std::int32_t GetAssignedController() const { return mSlot.first; }
    /// The slot shown: the first exclusive slot of the parameter (a slot shared with other
    /// parameters only when it has no other).
    Slot GetSlot() const { return mSlot; }
    bool IsRealTimeMidi() const { return mRealTimeMidi; }
    bool IsParamTransferTarget() const { return mParamTransferTarget; }
    bool IsMacroMappable() const { return mMacroMappable; }

    // The front end's parameter controller keeps these up to date (and repaints the widget).
    void SetLearnActive(bool active) { mLearnActive = active; }
    void SetLearnSelected(bool selected) { mLearnSelected = selected; }
    void SetModeActive(Mode mode, bool active);
    void SetBSelected(bool selected) { mBSelected = selected; }
    void SetBMarked(bool marked) { mBMarked = marked; }
    void SetCSelected(bool selected) { mCSelected = selected; }
    /// The macro panel shows the parameter as one of the edited macro's targets.
    void SetCMarked(bool marked) { mCMarked = marked; }
    bool IsCSelected() const { return mCSelected; }
    bool IsCMarked() const { return mCMarked; }
    bool IsModeActive(Mode mode) const;
    /// The controller and channel now assigned to the parameter (from the
    /// front end's assignment notice).
    void SetAssignedSlot(Slot slot) { mSlot = slot; }
    /// The widget's overlay changed: repaints it when the parameter can be assigned.
    void RepaintParent() const
    {
        if (mParent != nullptr)
            mParent->RepaintForAssignment();
    }
    bool IsLearnActive() const { return mLearnActive; }
    bool IsLearnSelected() const { return mLearnSelected; }
    /// MIDI learn or one of the other modes is on.
    bool IsAnyModeActive() const;
    /// A mode is on that this parameter takes part in (MIDI learn of an
    /// assignable parameter, the two transfer modes of a transfer target, the
    /// macro mode of a mappable one): the widget then leaves presses, drags
    /// and double clicks to the assignment and changes no value.
    bool IsInAssignmentState() const;

    /// The tint of the widget (kNoColour: none).
    std::uint32_t GetOverlayColour() const;
    /// Whether an overlay is drawn at all (a manager, a widget, enabled, some mode on).
    bool ShowsOverlay() const;
    /// The selected control gets a black outline under its tint.
    bool ShowsOutline() const { return mLearnSelected || mBSelected; }

private:
    IMidiAssignmentManager* mManager = nullptr;
    IParent* mParent = nullptr;
    bool mAssignable = false;
    Slot mSlot{kNoController, kNoController};
    bool mRealTimeMidi = false;
    bool mParamTransferTarget = false;
    bool mMacroMappable = false;
    bool mBSelected = false;
    bool mBMarked = false;
    bool mCSelected = false;
    bool mCMarked = false;
    bool mLearnSelected = false;
    bool mLearnActive = false;
    bool mModeAActive = false;
    bool mModeBActive = false;
    bool mModeCActive = false;
};

} // namespace Quenmar::JuceQuenmarLib
