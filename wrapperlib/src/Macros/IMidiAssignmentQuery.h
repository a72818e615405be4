#pragma once

// What the mapping manager asks of the instance's MIDI assignments: whether a
// parameter is driven by a MIDI controller. The plug-in's MIDI assignment
// manager answers; the mapping manager never sees it directly.

#include "wrapperlib/src/Params/ParamId.h"

namespace Quenmar::WrapperLib
{

class IMidiAssignmentQuery
{
public:
    virtual ~IMidiAssignmentQuery() = default;

    /// Whether some MIDI controller is assigned to the parameter, in the
    /// current configuration or the connected controller's. Message thread.
    virtual bool HasMidiAssignment(ParamId id) const = 0;
};

} // namespace Quenmar::WrapperLib
