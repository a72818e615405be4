#pragma once

#include "math/mapping/IPotardMappingCustom.h"

#include <vector>

namespace Quenmar::MappingTools
{

/// A curve given as a strictly increasing table of values, interpolated linearly: position 0 gives
/// the first entry, position 1 the last. The output is absolute.
class TablePotardMapping final : public IPotardMappingCustom
{
public:
    /// Takes the table over. Throws std::invalid_argument when it is empty or not strictly increasing.
    explicit TablePotardMapping(std::vector<float>&& table);

    /// Positions outside [0, 1] are clamped (NaN gives the first entry).
    float Map(float position) const override;
    /// 0 up to the first entry; above the last entry the result is larger than 1.
    float Unmap(float value) const override;
    float GetOrder() const override { return 0.0f; }
    float GetCenter() const override { return 0.0f; }
    void MapBlock(float* values, uint32_t count) const override;
    bool IsAbsoluteOutput() const override { return true; }

    float GetFirstValue() const override { return mTable.front(); }
    float GetLastValue() const override { return mTable.back(); }

private:
    float MapClamped(float position) const;

    // The given entries followed by one copy of the last, so that position 1 needs no special case.
    std::vector<float> mTable;
};

} // namespace Quenmar::MappingTools
