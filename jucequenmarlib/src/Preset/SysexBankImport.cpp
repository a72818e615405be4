#include "Preset/SysexBankImport.h"

#include <boost/algorithm/string/trim.hpp>
#include <boost/filesystem/path.hpp>

#include <cstring>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
/// Characters that a preset file's name cannot hold on any system.
constexpr const char* kForbiddenNameCharacters = "\\/:*?\"<>|";
/// Numbers below this get a leading zero.
constexpr std::size_t kTwoDigits = 10;

std::string CleanName(const std::string& raw)
{
    std::string name;
    name.reserve(raw.size());
    for (const char c : raw)
        if (std::strchr(kForbiddenNameCharacters, c) == nullptr) // a NUL goes too
            name.push_back(c);
    boost::algorithm::trim(name);
    return name;
}

std::string NumberText(std::size_t number)
{
    return (number < kTwoDigits ? "0" : "") + std::to_string(number);
}
} // namespace

std::vector<PresetData> MakeSysexPresets(const ISysexBankConverter& converter, const std::string& path,
                                         const std::string& bankName)
{
    const std::size_t count = converter.GetPresetCount();
    const std::string fileStem = boost::filesystem::path(path).stem().string();
    std::vector<PresetData> presets;
    presets.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        PresetData preset;
        converter.FillPreset(i, preset);
        std::string name = CleanName(converter.GetPresetName(i));
        if (name.empty())
            name = fileStem;
        preset.mId.mName = count == 1 ? name : NumberText(i + 1) + " " + name;
        preset.mId.mPack = bankName + "_Sysex";
        preset.mId.mType = "Keys";
        preset.mId.mSoundDesigner = "SysEx";
        presets.push_back(std::move(preset));
    }
    return presets;
}

} // namespace Quenmar::JuceQuenmarLib
