#pragma once

namespace Quenmar::WrapperLib
{

/// Who caused a parameter change. Every change of a parameter carries one, so
/// that listeners can tell the user's edits from the system's own writes and
/// ignore the notifications they caused themselves.
///
/// The listener and parameter-manager interfaces pass origins as int: the
/// values below are fixed (they cross those interfaces and are compared as
/// numbers, e.g. "above kOneShot"), and from kFirstRegistered up the front end
/// hands out one number per registered listener. Convert with OriginCode /
/// ToChangeOrigin at those interfaces only.
enum class ChangeOrigin : int
{
    /// The host or the user (automation, a GUI edit).
    kHost = 0,
    /// A change that is not the user's: no undo step, no preset-modified mark.
    kSilent = 1,
    /// A write the system makes on its own account (program changes, actions, resets).
    kProgram = 2,
    /// A value that comes from the engine.
    kEngine = 3,
    /// A value written as part of a preset load (the preset lock's own writes too).
    kPreset = 4,
    /// A MIDI-learned controller; the secondary writes of a preset load.
    kMidiLearn = 5,
    /// Listeners are notified without a value being stored (takeover preview).
    kNotifyOnly = 6,
    /// A write of the macro-mapping system.
    kMapping = 8,
    /// A mapped target following its control; edits that must not be mapped again.
    kMappingFollow = 9,
    /// A one-shot write that is not recorded.
    kOneShot = 10,
    /// A mapping assignment; also the code an action keeps without a front end.
    kMappingAssign = 11,
    /// A value assembled from an RPN/NRPN message.
    kRpn = 12,
    /// The first number handed out to a registered listener.
    kFirstRegistered = 13,
};

constexpr int OriginCode(ChangeOrigin origin)
{
    return static_cast<int>(origin);
}

constexpr ChangeOrigin ToChangeOrigin(int origin)
{
    return static_cast<ChangeOrigin>(origin);
}

} // namespace Quenmar::WrapperLib
