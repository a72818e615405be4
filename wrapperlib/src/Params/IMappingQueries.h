#pragma once

// What a parameter's GUI controller asks of the macro mappings to draw its
// widget's mapping highlights. The mapping manager answers; the front end
// hands it out (none before it exists). Message thread only.

#include "wrapperlib/src/Params/ParamId.h"

#include <cstdint>

namespace Quenmar::WrapperLib
{

class IMappingQueries
{
public:
    virtual ~IMappingQueries() = default;

    /// The target of a control with at most one mapping.
    virtual bool GetParamMapping(ParamId control, int32_t& target) const = 0;
    /// The 1-based macro a parameter is (or, through single mappings, drives).
    virtual bool GetMacroNumber(ParamId id, int& out) const = 0;
    /// Whether the control's first target is a macro.
    virtual bool IsParamMappedToMacro(ParamId control) const = 0;
    /// Whether the parameter is a hardware control with a target.
    virtual bool IsParamMappedToHardware(ParamId id) const = 0;
    /// The target being assigned to a macro; -1 for none.
    virtual int32_t GetCurrentMapAssignTarget() const = 0;
    /// The target of the parameter transfer being set up; -1 for none.
    virtual int32_t GetCurrentTransferTarget() const = 0;
};

} // namespace Quenmar::WrapperLib
