#pragma once

#include "Preset/IPresetParamWrapper.h"
#include "Preset/ParamWrapper/PresetParamDesc.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

class IPresetParamController;

/// What a controller's versioned-preset converter sees of one slot of a
/// preset being applied. Built for each call, not kept.
struct PresetConversionContext
{
    const IPresetParamController* mController = nullptr; ///< descriptions of the slots' instruments
    std::int32_t mInstrumentId = 0;                      ///< the slot's instrument
    std::string mKeyPrefix;                              ///< "_Slot<n>_" for slot n, empty for slot 0
    std::string mLabelPrefix;                            ///< "Part <n>" for slot n, empty for slot 0
    std::uint32_t mSlot = 0;
    PresetData* mPreset = nullptr;
    PresetDataId* mSlotId = nullptr; ///< slot 0: the preset's id; slot n: its part n (may be null)
};

/// A controller-supplied hook that converts a preset for a slot before its
/// values are applied. The default changes nothing and answers false.
class VersionnedPresetConverter
{
public:
    virtual ~VersionnedPresetConverter() = default;
    virtual bool Convert(PresetConversionContext& context) { return false; }
};

/// The plug-in controller as the preset parameter wrapper uses it: the
/// descriptions of the instruments in its processor slots, and reading and
/// writing parameter values. Two sets of three slots exist: the live set and
/// the preload set that an asynchronous load fills while the current sound
/// keeps playing (`preload` chooses).
class IPresetParamController
{
public:
    using ParamId = IPresetParamWrapper::ParamId;

    virtual ~IPresetParamController() = default;

    /// Instrument id of slot 0, 1 or 2 of a set; 0 = empty slot.
    virtual std::int32_t GetSlotInstrument(unsigned slot, bool preload) const = 0;
    /// Descriptions of an instrument, in index order (empty when unknown).
    virtual const std::vector<PresetParamDesc>& GetInternalDescs(std::int32_t instrument) const = 0;
    virtual const std::vector<PresetParamDesc>& GetHostVisibleDescs(std::int32_t instrument) const = 0;
    /// The description used for ids beyond the slots and unknown indexes.
    virtual const PresetParamDesc& GetDefaultDesc() const = 0;
    /// Version text of an instrument's description; empty when it has none.
    virtual std::string GetInstrumentDescVersion(std::int32_t instrument) const = 0;

    /// Makes sure slot 0 of a set holds the parameter objects of `instrument`.
    virtual void CreateParameters(std::int32_t instrument, bool preload) = 0;

    /// The current value of a parameter object; nothing when there is none.
    virtual std::optional<PresetParamValue> GetParamValue(ParamId id, bool preload) const = 0;
    /// The full edit path: the host is told, listeners and engine follow.
    virtual void SetParamValueAsEdit(ParamId id, const PresetParamValue& value) = 0;
    /// Stores a value into the parameter object of a set, marks it changed
    /// and runs its value-changed reaction with `origin`, without telling
    /// the host. False when the parameter does not exist.
    virtual bool SetParamValueQuietly(ParamId id, bool preload, const PresetParamValue& value,
                                      int origin) = 0;

    /// The bytes of an internal data parameter.
    virtual std::string GetParamValueBytes(ParamId id) const = 0;
    /// The data read-out of an internal float parameter (4 bytes of a float).
    virtual std::string ReadInternalParamData(ParamId id) const = 0;
    /// The normalized value of a host-visible parameter.
    virtual float GetNormalizedValue(ParamId id) const = 0;

    /// Whether the user has changed the macro mappings.
    virtual bool IsMacroUserChanged() const = 0;

    virtual VersionnedPresetConverter& GetVersionnedPresetConverter() = 0;
};

} // namespace Quenmar::JuceQuenmarLib
