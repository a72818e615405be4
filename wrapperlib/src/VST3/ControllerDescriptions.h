#pragma once

#include "wrapperlib/src/VST3/ControllerSharedState.h"

namespace Quenmar::WrapperLib
{

/// The instance's description files and its look-ups of slots, banks,
/// instruments and descriptors by name.
///
/// Threads: the message thread (or a host thread holding its lock); the slot
/// look-ups from the preset loader too.
class ControllerDescriptions : private SharedControllerPart
{
public:
    ControllerDescriptions(BaseController& owner, ControllerSharedState& data);

    void SetResourceFiles(const std::string& moduleName);
    std::string WorkingFolder() const;
    bool IsPlainVst3Host() const;
    SlotData MakeSlotData(uint32_t slot, uint32_t bank);
    SlotData MakeSlotData(uint32_t slot, uint32_t bank) const;
    uint32_t SelectedBank() const;
    SlotData GetSlotParamContext(uint32_t slot);
    uint32_t GetSlotInstrument(uint32_t slot) const;
    bool IsSlotGuiVisible(uint32_t slot) const;
    const InstrumentParamDesc* GetMainInstrumentParamDesc() const;
    bool GetSlotSetting(const std::string& key, std::string& value, uint32_t slot) const;
    bool AddPresetListener(JuceQuenmarLib::IPresetManagerListener* listener);
    void RemovePresetListener(JuceQuenmarLib::IPresetManagerListener* listener);
    std::string GetInstrumentName(uint32_t instrumentId, bool withVersion) const;
    bool HasParam(const std::string& name, uint32_t instrumentId) const;
    bool GetDescriptorFlag(const std::string& name, uint32_t instrumentId, float* defaultValue,
                           const std::function<bool(const ParamDescriptor&)>& test) const;
    bool GetParamFlag10(const std::string& name, float& defaultValue, uint32_t instrumentId) const;
    bool GetParamFlag0(const std::string& name, float& defaultValue, uint32_t instrumentId) const;
    bool GetParamFlag1Unless15(const std::string& name, float& defaultValue, uint32_t instrumentId) const;
    bool GetParamFlag8(const std::string& name, uint32_t instrumentId) const;
    bool ExportParamNames(const std::string& path, uint32_t slot);
};

} // namespace Quenmar::WrapperLib
