#pragma once

#include "Preset/IPresetParamWrapper.h"

#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// The developer tools' bridge between presets and the stand-alone parameter
/// table: values are read from and written to presets under each
/// parameter's name, and the version texts are fixed ones.
class BasicPresetParamWrapper : public IPresetParamWrapper
{
public:
    using IPresetParamWrapper::IPresetParamWrapper;

    void ApplyParamValue(PresetData& preset, ParamId id, int kind) override;
    void StoreParamValue(PresetData& preset, ParamId id, int kind) override;
    std::string GetParamTitle(ParamId id) override;
    std::string GetParamKey(ParamId id) override;
    int GetParamChildIndex(ParamId id) override;
    /// Every parameter of the table, in id order.
    std::vector<ParamId> GetParamIds(unsigned part, int flag) override;
    /// 3: "2.2", 6: "3.3", 60: "1.1.1.1"; any other: empty.
    std::string GetInstrumentVersion(std::int32_t instrumentId) override;
};

} // namespace Quenmar::JuceQuenmarLib
