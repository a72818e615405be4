#pragma once

#include "math/mapping/ExponentialPotardMapping.h"
#include "math/mapping/HarmonicMapping.h"
#include "math/mapping/IPotardMappingCustom.h"
#include "math/mapping/InversePotardMapping.h"
#include "math/mapping/LinearPotardMapping.h"
#include "math/mapping/PiecewiseLinearPotardMapping.h"
#include "math/mapping/PolynomialPotardMapping.h"
#include "math/mapping/SemiToneToFreqMapping.h"
#include "math/mapping/TimeTableMappings.h"
#include "math/mapping/VuMeterMapping.h"

#include <cstddef>
#include <type_traits>
#include <variant>

namespace Quenmar::MappingTools
{

/// Holds exactly one mapping by value (no heap), or points at a table mapping that someone else owns
/// and that must outlive the variant. A new variant holds the linear mapping.
class PotardMappingVariant
{
public:
    using Storage =
        std::variant<LinearPotardMapping, ReversePotardMapping, PolynomialPotardMapping,
                     InvPolynomialPotardMapping, ExponentialPotardMapping, BipolarExpPotardMapping,
                     BipolarPolynomialPotardMapping, BipolarVariableCenterInvPowPotardMapping,
                     EnveloppeTimeMapping, MixerTimeMapping, VuMeterMapping, HarmonicMapping,
                     PiecewiseLinearPotardMapping, InversePotardMapping, SemiToneToFreqMapping,
                     const IPotardMappingCustom*>;

    PotardMappingVariant() = default;

    /// Holds a copy of one of the value mappings.
    template <class Mapping, class = std::enable_if_t<std::is_base_of_v<IPotardMapping, Mapping> &&
                                                      !std::is_base_of_v<IPotardMappingCustom, Mapping>>>
    explicit PotardMappingVariant(const Mapping& mapping) : mStorage(mapping)
    {
    }

    /// Points at a custom (table) mapping without owning it.
    explicit PotardMappingVariant(const IPotardMappingCustom& custom) : mStorage(&custom) {}

    /// Replaces the held mapping by a copy of the other's (a custom mapping is copied as a pointer).
    void Assign(const PotardMappingVariant& other) { mStorage = other.mStorage; }

    /// The held mapping, or the custom mapping pointed at. Not on a temporary variant: the mapping
    /// lives inside it.
    const IPotardMapping& Get() const&;
    const IPotardMapping& Get() const&& = delete;

    /// The held mapping of that type, or null.
    template <class Mapping> const Mapping* GetIf() const { return std::get_if<Mapping>(&mStorage); }

    /// The custom mapping pointed at, or null.
    const IPotardMappingCustom* GetCustom() const;

    /// Position of the held alternative in Storage.
    std::size_t GetIndex() const { return mStorage.index(); }

private:
    Storage mStorage;
};

} // namespace Quenmar::MappingTools
