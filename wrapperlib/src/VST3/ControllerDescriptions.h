#pragma once

#include "wrapperlib/src/VST3/ControllerDescriptionFiles.h"
#include "wrapperlib/src/VST3/ControllerMidiPorts.h"
#include "wrapperlib/src/VST3/ControllerProcessingPorts.h"
#include "wrapperlib/src/VST3/ControllerSharedState.h"
#include "wrapperlib/src/VST3/EditPathPorts.h"

namespace Quenmar::WrapperLib
{

/// The instance's description files and its look-ups of slots, banks,
/// instruments and descriptors by name.
///
/// Threads: the message thread (or a host thread holding its lock); the slot
/// look-ups from the preset loader too.
class ControllerDescriptions : public IMidiDescriptions,
                               public ISlotDataSource,
                               public IProcessingSlotContexts,
                               public IDescriptionFiles,
                               private SharedControllerPart
{
public:
    ControllerDescriptions(BaseController& owner, ControllerSharedState& data);

    void SetResourceFiles(const std::string& moduleName);
    std::string WorkingFolder() const override;
    bool IsPlainVst3Host() const override;
    SlotData MakeSlotData(uint32_t slot, uint32_t bank);
    SlotData MakeSlotData(uint32_t slot, uint32_t bank) const override;
    uint32_t SelectedBank() const override;
    SlotData GetSlotParamContext(uint32_t slot) override;
    uint32_t GetSlotInstrument(uint32_t slot) const;
    bool IsSlotGuiVisible(uint32_t slot) const;
    const InstrumentParamDesc* GetMainInstrumentParamDesc() const override;
    uint32_t GetMainInstrumentId() const override { return mData.mMainInstrumentId; }
    uint32_t GetFirstSlotInstrumentId() const override { return mData.mSlots[0].mInstrumentId; }
    bool GetSlotSetting(const std::string& key, std::string& value, uint32_t slot) const override;
    void SetFirstSlotSetting(const std::string& key, const std::string& value) override
    {
        mData.mSlots[0].mSettings[key] = value;
    }
    const std::string& GetParamXML() const override { return mParamXML; }
    const std::string& GetActionsXML() const override { return mActionsXML; }
    const std::string& GetControllersPrefMidiXML() const override { return mControllersPrefMidiXML; }
    bool AddPresetListener(JuceQuenmarLib::IPresetManagerListener* listener);
    void RemovePresetListener(JuceQuenmarLib::IPresetManagerListener* listener);
    std::string GetInstrumentName(uint32_t instrumentId, bool withVersion) const override;
    bool HasParam(const std::string& name, uint32_t instrumentId) const;
    bool GetDescriptorFlag(const std::string& name, uint32_t instrumentId, float* defaultValue,
                           const std::function<bool(const ParamDescriptor&)>& test) const;
    bool GetParamFlag10(const std::string& name, float& defaultValue, uint32_t instrumentId) const;
    bool GetParamFlag0(const std::string& name, float& defaultValue, uint32_t instrumentId) const;
    bool GetParamFlag1Unless15(const std::string& name, float& defaultValue, uint32_t instrumentId) const;
    bool GetParamFlag8(const std::string& name, uint32_t instrumentId) const;
    bool ExportParamNames(const std::string& path, uint32_t slot);

private:
    // Found by SetResourceFiles ("" for a file the product has not).
    std::string mParamXML;
    std::string mActionsXML;
    std::string mControllersPrefMidiXML;
};

} // namespace Quenmar::WrapperLib
