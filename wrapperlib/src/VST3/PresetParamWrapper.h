#pragma once

#include "Preset/ParamWrapper/DescriptorPresetParamWrapper.h"
#include "Preset/ParamWrapper/IPresetParamController.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Quenmar::WrapperLib
{

class BaseController;
struct ParamDescriptor;

/// What the preset code needs of a parameter's descriptor, with the lists and
/// mappings of each older description version that changed it.
JuceQuenmarLib::PresetParamDesc ToPresetParamDesc(const ParamDescriptor& descriptor);

/// The plug-in instance as the preset code sees it: the descriptions of the
/// instruments in its slots (converted once per instrument) and the values of
/// its parameter objects, in the live bank or the loading bank.
///
/// Threads: the message thread (or a thread holding its lock).
class PresetParamController : public JuceQuenmarLib::IPresetParamController
{
public:
    explicit PresetParamController(BaseController& controller);

    std::int32_t GetSlotInstrument(unsigned slot, bool preload) const override;
    const std::vector<JuceQuenmarLib::PresetParamDesc>&
    GetInternalDescs(std::int32_t instrument) const override;
    const std::vector<JuceQuenmarLib::PresetParamDesc>&
    GetHostVisibleDescs(std::int32_t instrument) const override;
    const JuceQuenmarLib::PresetParamDesc& GetDefaultDesc() const override { return mDefaultDesc; }
    std::string GetInstrumentDescVersion(std::int32_t instrument) const override;
    void CreateParameters(std::int32_t instrument, bool preload) override;
    std::optional<JuceQuenmarLib::PresetParamValue> GetParamValue(ParamId id, bool preload) const override;
    void SetParamValueAsEdit(ParamId id, const JuceQuenmarLib::PresetParamValue& value) override;
    bool SetParamValueQuietly(ParamId id, bool preload, const JuceQuenmarLib::PresetParamValue& value,
                              int origin) override;
    std::string GetParamValueBytes(ParamId id) const override;
    std::string ReadInternalParamData(ParamId id) const override;
    float GetNormalizedValue(ParamId id) const override;
    /// The mapping manager's macros-modified flag: a preset stores the macro
    /// values described "savedinpresetifuserchangemacro" only while it is set.
    bool IsMacroUserChanged() const override;
    JuceQuenmarLib::VersionnedPresetConverter& GetVersionnedPresetConverter() override { return mConverter; }

private:
    struct Descs
    {
        std::vector<JuceQuenmarLib::PresetParamDesc> mInternal;
        std::vector<JuceQuenmarLib::PresetParamDesc> mVisible;
    };
    const Descs& GetDescs(std::int32_t instrument) const;

    BaseController& mController;
    mutable std::map<std::int32_t, Descs> mDescs;
    JuceQuenmarLib::PresetParamDesc mDefaultDesc;
    JuceQuenmarLib::VersionnedPresetConverter mConverter;
};

/// The preset parameter wrapper of the plug-in: the descriptor-driven
/// wrapper over this instance. Its save mask (SetFlagMask) is 0 at
/// construction; the plug-in state sets it to 1.
class PresetParamWrapper : public JuceQuenmarLib::DescriptorPresetParamWrapper
{
public:
    PresetParamWrapper(JuceQuenmarLib::IPresetManager* manager, BaseController& controller);

    PresetParamController& GetController() { return mAdapter; }
    bool ApplyPresetData(JuceQuenmarLib::PresetData& preset, unsigned part, int kind) override;
    /// The part the last applied preset went into (-1 before any): its preset locks follow.
    int GetLastAppliedPart() const { return mLastAppliedPart; }

private:
    PresetParamController mAdapter;
    int mLastAppliedPart = -1;
};

} // namespace Quenmar::WrapperLib
