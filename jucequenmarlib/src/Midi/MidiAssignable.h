#pragma once

// The MIDI-learn handle of one parameter of a widget: whether the parameter
// may be assigned to a MIDI controller, which controller it has, and the
// widget to repaint when that changes. Every binding entry of a parameter view
// embeds one; the view gives it its manager and widget, then initialises it
// on the entry's parameter controller. Message thread only.

#include <cstdint>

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
    /// The first controller assigned to the parameter, or kNoController.
    std::int32_t GetAssignedController() const { return mAssignedController; }
    bool IsRealTimeMidi() const { return mRealTimeMidi; }
    bool IsParamTransferTarget() const { return mParamTransferTarget; }
    bool IsMacroMappable() const { return mMacroMappable; }

private:
    IMidiAssignmentManager* mManager = nullptr;
    IParent* mParent = nullptr;
    bool mAssignable = false;
    std::int32_t mAssignedController = kNoController;
    bool mRealTimeMidi = false;
    bool mParamTransferTarget = false;
    bool mMacroMappable = false;
};

} // namespace Quenmar::JuceQuenmarLib
