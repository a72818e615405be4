#pragma once

#include "Preset/PresetData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

class IPresetManager;

/// The bridge between presets and the live parameters of an instrument. The
/// preset manager never touches parameters itself: it captures the current
/// sound into a PresetData, applies a preset, or copies one child's
/// parameters to another through this interface. Implementations provide
/// the per-parameter primitives; the composite operations are built here on
/// top of them.
///
/// Parameter ids: slot × 1,000,000 + index; the top bit marks an internal
/// parameter. Kind: chosen by the caller and passed through to the
/// primitives (0 in the manager's own calls; 1 for the preload slot set).
///
/// Threads: the message thread, the preset loader's thread during
/// asynchronous loads, or the host's thread during a state restore; never
/// the audio thread. Callers must not run two operations at once.
class IPresetParamWrapper
{
public:
    using ParamId = std::uint32_t;

    /// `manager` owns this wrapper; it is not owned here.
    explicit IPresetParamWrapper(IPresetManager* manager);
    virtual ~IPresetParamWrapper();
    IPresetParamWrapper(const IPresetParamWrapper&) = delete;
    IPresetParamWrapper& operator=(const IPresetParamWrapper&) = delete;

    // ---- Modes (set before each composite operation) ----------------------

    virtual void EndOperation() {}
    virtual void BeginStateRestore() {}
    virtual void BeginPresetLoad() {}
    virtual void BeginPresetSave(unsigned part, int flag) {}
    virtual void BeginChildCopy() {}
    virtual void BeginParamQuery(unsigned part, int flag) {}

    // ---- Primitives ----------------------------------------------------------

    /// Removes from a collected preset the entries the current operation does
    /// not cover.
    virtual void FilterPresetEntries(PresetData& preset, unsigned part, int kind) {}
    /// Converts the stored value of one parameter before it is applied.
    virtual void PrepareParamValue(PresetData& preset, ParamId id, int kind) {}
    /// Converts a preset for a part before its values are applied.
    virtual bool ApplyPresetDataEntries(PresetData& preset, unsigned part, int kind) { return false; }
    /// Sets one parameter from the preset.
    virtual void ApplyParamValue(PresetData& preset, ParamId id, int kind) = 0;
    /// Writes one parameter's current value into the preset under its key.
    virtual void StoreParamValue(PresetData& preset, ParamId id, int kind) = 0;
    virtual std::string GetParamTitle(ParamId id) = 0;
    /// The name under which the value is stored in a preset.
    virtual std::string GetParamKey(ParamId id) = 0;
    virtual int GetParamChildIndex(ParamId id) = 0;
    /// The parameters of a part, in a fixed order.
    virtual std::vector<ParamId> GetParamIds(unsigned part, int flag) = 0;

    // ---- Composite operations ------------------------------------------------

    /// Applies a whole preset to a part (part 0 for a host single).
    virtual bool ApplyPresetData(PresetData& preset, unsigned part, int kind);
    /// Version text stored for an instrument: this product's own version for
    /// id 5, the catalogue generation for other rows, "0" beyond the catalogue.
    virtual std::string GetInstrumentVersion(std::int32_t instrumentId);

    /// `out` = the manager's current preset with the live values of the
    /// part's parameters.
    PresetData& GetPresetData(PresetData& out, unsigned part);
    /// The same as a new record.
    PresetData CapturePresetData(unsigned part);
    bool ApplyParams(const std::vector<ParamId>& ids, PresetData& preset, unsigned part, int kind);
    std::vector<ParamId> GetParamIdsOfChild(int child, unsigned part);
    PresetData& CollectChildParams(PresetData& out, int child, unsigned part);
    bool ApplyChildParams(int fromChild, int toChild, unsigned part);
    /// Stamps the version texts of the preset's instrument, parts and groups.
    void UpdateInstrumentVersions(PresetData& preset);

    IPresetManager* GetPresetManager() const { return mPresetManager; }

protected:
    IPresetManager* mPresetManager;
};

} // namespace Quenmar::JuceQuenmarLib
