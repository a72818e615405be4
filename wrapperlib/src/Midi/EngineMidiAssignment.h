#pragma once

// What the engine host asks of the MIDI assignment: whether MIDI learn is on,
// the assignment of a controller on a channel (with the fall-back to the
// connected controller's configuration), and the takeover rules.

#include <cstdint>

namespace Quenmar::WrapperLib
{

/// Takeover modes of an assignment.
namespace TakeoverMode
{
enum : int32_t
{
    kNone = 0,
    kHook = 1,
    kScale = 2,
    kLegacyRelative = 3,
    kGlobal = 5,
};
} // namespace TakeoverMode

struct MidiAssignment
{
    /// Target parameter id; -1 for none.
    int64_t mTarget = -1;
    bool mFound = false;
    float mMin = 0.0f;
    float mMax = 1.0f;
    int32_t mTakeoverMode = TakeoverMode::kNone;
    bool mRelative = false;
};

class IEngineMidiAssignments
{
public:
    virtual ~IEngineMidiAssignments() = default;

    /// True while MIDI learn is on. Audio thread; never blocks.
    virtual bool IsMidiLearnActive() const = 0;
    /// Controller 0-129 on channel 0-15. Audio thread; never blocks or allocates.
    virtual MidiAssignment GetAssignmentWithFallback(uint32_t controller, uint32_t channel,
                                                     bool fallback) = 0;
    /// Mode 3 turns a relative controller value into a value centred on 64/127
    /// (written into current) and returns true; the other modes return false
    /// when the value must not be applied yet, else true with the value to
    /// apply in current. Audio thread.
    virtual bool ApplyTakeover(int32_t mode, uint32_t controller, uint32_t channel, float scaled,
                               float& current) = 0;
};

} // namespace Quenmar::WrapperLib
