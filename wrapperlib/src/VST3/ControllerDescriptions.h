#pragma once

#include "wrapperlib/src/VST3/ControllerDescriptionFiles.h"
#include "wrapperlib/src/VST3/ControllerMidiPorts.h"
#include "wrapperlib/src/VST3/ControllerProcessingPorts.h"
#include "wrapperlib/src/VST3/ControllerServicesPorts.h"
#include "wrapperlib/src/VST3/ControllerTypes.h"
#include "wrapperlib/src/VST3/EditPathPorts.h"

#include <array>
#include <atomic>
#include <functional>
#include <memory>

namespace Quenmar::WrapperLib
{

/// The instance's side the descriptions read: its host and the bank its
/// thread works on.
class IDescriptionsHost
{
public:
    /// A wrapper of another format, the standalone application or the AAX shim.
    virtual bool IsOtherFormatHost() const = 0;
    /// 1 while this thread loads a state into the second bank, else 0.
    virtual int GetPendingSetState() const = 0;

protected:
    ~IDescriptionsHost() = default;
};

/// What ControllerDescriptions is given at construction: the instance's
/// banks and the data of theirs it reads (bound before they are made).
struct DescriptionsPorts
{
    IDescriptionsHost& mHost;
    EngineSwapControl::SlotBank& mSlots;
    EngineSwapControl::SlotBank& mAltSlots;
    /// The live bank's host-visible parameters and the loading bank's.
    Steinberg::Vst::ParameterContainer& mLiveParameters;
    Steinberg::Vst::ParameterContainer& mAltParameters;
    /// Made again when the instance is initialised after a terminate.
    const std::unique_ptr<ParameterNotifier>& mNotifier;
    const std::array<std::atomic<bool>, IParametersModifier::kSlotCount>& mSlotGuiVisible;
    /// Set when the instance reads its descriptions.
    const uint32_t& mMainInstrumentId;
    /// Null until the instance makes it.
    const std::unique_ptr<JuceQuenmarLib::PresetManager>& mPresetManager;
};

/// The instance's description files and its look-ups of slots, banks,
/// instruments and descriptors by name.
///
/// Threads: the message thread (or a host thread holding its lock); the slot
/// look-ups from the preset loader too.
class ControllerDescriptions : public IInstrumentDescriptions,
                               public ISlotDataSource,
                               public IProcessingSlotContexts,
                               public IDescriptionFiles,
                               public ISlotInstruments
{
public:
    explicit ControllerDescriptions(const DescriptionsPorts& ports);

    void SetResourceFiles(const std::string& moduleName);
    std::string WorkingFolder() const override;
    bool IsPlainVst3Host() const override;
    SlotData MakeSlotData(uint32_t slot, uint32_t bank);
    SlotData MakeSlotData(uint32_t slot, uint32_t bank) const override;
    uint32_t SelectedBank() const override;
    SlotData GetSlotParamContext(uint32_t slot) override;
    uint32_t GetSlotInstrument(uint32_t slot) const override;
    bool IsSlotGuiVisible(uint32_t slot) const;
    const InstrumentParamDesc* GetMainInstrumentParamDesc() const override;
    uint32_t GetMainInstrumentId() const override { return mPorts.mMainInstrumentId; }
    uint32_t GetFirstSlotInstrumentId() const override { return mPorts.mSlots[0].mInstrumentId; }
    bool GetSlotSetting(const std::string& key, std::string& value, uint32_t slot) const override;
    void SetFirstSlotSetting(const std::string& key, const std::string& value) override
    {
        mPorts.mSlots[0].mSettings[key] = value;
    }
    const std::string& GetParamXML() const override { return mParamXML; }
    const std::string& GetActionsXML() const override { return mActionsXML; }
    const std::string& GetControllersPrefMidiXML() const override { return mControllersPrefMidiXML; }
    /// The GUI description file, which the services and the editor read as well.
    const std::string& GetGUIXML() const { return mGUIXML; }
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
    DescriptionsPorts mPorts;
    // Found by SetResourceFiles ("" for a file the product has not).
    std::string mParamXML;
    std::string mActionsXML;
    std::string mControllersPrefMidiXML;
    std::string mGUIXML;
};

} // namespace Quenmar::WrapperLib
