#pragma once

#include "math/mapping/IPotardMapping.h"

namespace Quenmar::MappingTools
{

/// A mapping whose curve is data (made and owned by the registry of mapping tables); variants only
/// point at it.
class IPotardMappingCustom : public IPotardMapping
{
public:
    virtual float GetFirstValue() const = 0;
    virtual float GetLastValue() const = 0;
};

} // namespace Quenmar::MappingTools
