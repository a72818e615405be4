#pragma once

#include "Preset/PresetData.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// Reads a bank of presets that a hardware instrument dumped as system-exclusive
/// messages. An instrument that can import such banks provides one.
class ISysexBankConverter
{
public:
    virtual ~ISysexBankConverter() = default;
    /// Reads the file; false when it is not a bank this converter knows.
    virtual bool Load(const std::string& path) = 0;
    virtual std::size_t GetPresetCount() const = 0;
    /// The name the bank gives preset `index`, as stored (it may hold any character).
    virtual std::string GetPresetName(std::size_t index) const = 0;
    /// Puts the parameter values and data entries of preset `index` into `preset`.
    virtual void FillPreset(std::size_t index, PresetData& preset) const = 0;
};

/// The presets of a loaded bank, named "NN name" (the number left out for a
/// bank of one) with the characters that file names cannot hold removed, in
/// the pack `bankName` + "_Sysex"; a name left empty becomes the file's name.
std::vector<PresetData> MakeSysexPresets(const ISysexBankConverter& converter, const std::string& path,
                                         const std::string& bankName);

} // namespace Quenmar::JuceQuenmarLib
