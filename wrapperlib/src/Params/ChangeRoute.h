#pragma once

#include "wrapperlib/src/Params/ChangeOrigin.h"

#include <array>

namespace Quenmar::WrapperLib
{

/// Whom a parameter change reaches, by its origin: the one place that says
/// so. The parameter manager, the edits' side effects and the mappings read
/// it; each still applies its own per-parameter rules (descriptor flags, the
/// undo history's settings, the instance's state).
struct ChangeRoute
{
    /// The value is stored (false: the listeners are told and nothing is kept).
    bool stores;
    /// Offered to the undo history (which keeps the preset's reference values up to date from it).
    bool undo;
    /// May become a step of the undo history (the parameter's own flags still decide).
    bool undoStep;
    /// The parameter's listeners (the GUI among them) are notified.
    bool gui;
    /// May set the preset's edited mark.
    bool presetMark;
    /// The targets mapped to the parameter follow it.
    bool mappings;
    /// Sent on: host-visible parameters to the host, internal and part parameters to the engine.
    bool host;
    /// A MIDI channel edit silences the notes and clears the keyboard.
    bool midiChannel;
};

namespace ChangeRoutes
{
// clang-format off
//                                     stores undo   step   gui    mark   maps   host   channel
constexpr ChangeRoute kUser         = {true,  true,  false, true,  true,  true,  false, false};
constexpr ChangeRoute kHeard        = {true,  true,  true,  true,  true,  true,  false, false};
constexpr ChangeRoute kQuiet        = {true,  false, false, false, false, false, false, false};
constexpr ChangeRoute kSystem       = {true,  true,  false, true,  true,  true,  true,  false};
constexpr ChangeRoute kPreview      = {false, true,  false, true,  false, false, false, false};
constexpr ChangeRoute kMappingWrite = {true,  false, false, true,  false, false, false, false};
constexpr ChangeRoute kFollower     = {true,  true,  true,  true,  true,  false, true,  false};
constexpr ChangeRoute kSent         = {true,  true,  true,  true,  true,  true,  true,  false};
constexpr ChangeRoute kEditor       = {true,  true,  true,  true,  true,  true,  true,  true};

/// Indexed by origin code; every registered listener's origin takes kEditor.
constexpr std::array<ChangeRoute, OriginCode(ChangeOrigin::kFirstRegistered)> kByOrigin{
    kUser,         // kHost: the host already has its own automation
    kQuiet,        // kSilent
    kSystem,       // kProgram
    kHeard,        // kEngine: the engine already has the value
    kQuiet,        // kPreset
    kHeard,        // kMidiLearn
    kPreview,      // kNotifyOnly
    kUser,         // 7: no origin has it
    kMappingWrite, // kMapping
    kFollower,     // kMappingFollow: mapped once, never again
    kSent,         // kOneShot
    kSent,         // kMappingAssign
    kSent,         // kRpn
};
// clang-format on
} // namespace ChangeRoutes

/// The route of a change of that origin (a negative code takes the user's route).
constexpr const ChangeRoute& RouteOf(int origin)
{
    if (origin >= OriginCode(ChangeOrigin::kFirstRegistered))
        return ChangeRoutes::kEditor;
    if (origin < 0)
        return ChangeRoutes::kUser;
    return ChangeRoutes::kByOrigin[static_cast<size_t>(origin)];
}

} // namespace Quenmar::WrapperLib
