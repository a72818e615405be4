#pragma once

#include "Preset/IPresetParamWrapper.h"
#include "Preset/ParamWrapper/IPresetParamController.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// The parameter wrapper of the plug-in, built on the parameter descriptions
/// of the instruments in the controller's slots. Each description's flags
/// and the current mode decide whether a parameter takes part in an
/// operation. On the way in it converts values that older instrument
/// versions saved, fits data values to their declared size, returns
/// parameters that a preset does not carry to their defaults and hands the
/// preset to the controller's converter; on the way out it stores the live
/// values under their keys ("_Slot<n>_" + key for slots 1 and 2).
///
/// Threads: as IPresetParamWrapper. The mode members are shared: callers
/// must not run two operations at once.
class DescriptorPresetParamWrapper : public IPresetParamWrapper
{
public:
    static constexpr ParamId kInternalBit = 0x80000000u;
    static constexpr ParamId kSlotStride = 1000000u;

    /// Change origins written with values.
    enum ChangeOrigin : std::int32_t
    {
        eOriginStateRestore = 1,
        eOriginEdit = 2,
        eOriginPresetLoad = 4,
    };

    DescriptorPresetParamWrapper(IPresetManager* manager, IPresetParamController* controller);

    void EndOperation() override;
    void BeginStateRestore() override;
    void BeginPresetLoad() override;
    void BeginPresetSave(unsigned part, int flag) override;
    void BeginChildCopy() override;
    void BeginParamQuery(unsigned part, int flag) override;

    void FilterPresetEntries(PresetData& preset, unsigned slot, int kind) override;
    void PrepareParamValue(PresetData& preset, ParamId id, int kind) override;
    bool ApplyPresetDataEntries(PresetData& preset, unsigned slot, int kind) override;
    void ApplyParamValue(PresetData& preset, ParamId id, int kind) override;
    void StoreParamValue(PresetData& preset, ParamId id, int kind) override;
    std::string GetParamTitle(ParamId id) override;
    std::string GetParamKey(ParamId id) override;
    int GetParamChildIndex(ParamId id) override;
    std::vector<ParamId> GetParamIds(unsigned slot, int kind) override;
    bool ApplyPresetData(PresetData& preset, unsigned slot, int kind) override;
    std::string GetInstrumentVersion(std::int32_t instrumentId) override;

    /// The descriptor flags a parameter must all have to take part; 0 = all.
    /// The plug-in state sets 1 (saved in state) before it captures values.
    std::uint32_t GetFlagMask() const { return mFlagMask; }
    void SetFlagMask(std::uint32_t mask) { mFlagMask = mask; }
    std::int32_t GetChangeOrigin() const { return mChangeOrigin; }

    static unsigned GetSlotOfParam(ParamId id) { return (id & ~kInternalBit) / kSlotStride; }
    /// "_Slot<n>_" + key for slot n, the key itself for slot 0.
    static std::string GetKeyForSlot(const std::string& key, unsigned slot);

private:
    static bool IsPreload(int kind) { return kind == 1; }
    bool TakesPart(const PresetParamDesc& desc) const;
    const PresetParamDesc& GetDescriptor(ParamId id, std::int32_t instrument) const;
    const PresetParamDesc& GetDescriptorForKind(ParamId id, int kind) const;
    std::vector<unsigned> GetTargetSlots(unsigned slot, bool preload) const;
    void ApplyValue(PresetData& preset, const PresetParamDesc& desc, const std::string& key, ParamId id,
                    bool preload);
    void WriteValue(ParamId id, const PresetParamDesc& desc, const PresetParamValue& value, bool preload);
    void ConvertVersionedValue(PresetData& preset, const PresetParamDesc& desc, const std::string& key,
                               unsigned slot);

    IPresetParamController* mController;
    std::uint32_t mFlagMask = 0;
    std::int32_t mChangeOrigin = eOriginPresetLoad;
};

} // namespace Quenmar::JuceQuenmarLib
