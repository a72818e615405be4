#include "SoundStore/PackDescription.h"

#include "SoundStore/StoreLog.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace Quenmar::JuceQuenmarLib
{
namespace
{
constexpr std::string_view kPresetCategory = "preset";
}

bool PresetPackDescription::Read(const std::string& path)
{
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        return false;
    const nlohmann::json json = nlohmann::json::parse(stream, nullptr, false);
    const bool valid = json.is_object() && json.contains("version") && json["version"].is_string() &&
                       (!json.contains("is_preview") || json["is_preview"].is_boolean()) &&
                       (!json.contains("files") || json["files"].is_array());
    if (!valid)
    {
        StoreLog::Log(kPresetCategory, LogLevel::Error, "[INVALID JSON] The json file is not valid ", path);
        return false;
    }
    PresetPackDescription read;
    read.mVersion = json["version"].get<std::string>();
    read.mIsPreview = json.value("is_preview", false);
    if (json.contains("files"))
        for (const auto& file : json["files"])
            if (file.is_string())
                read.mFiles.push_back(file.get<std::string>());
    *this = std::move(read);
    return true;
}

bool PresetPackDescription::Write(const std::string& path) const
{
    // nlohmann's object keeps its keys sorted: "files", "is_preview", "version".
    nlohmann::json json;
    if (!mFiles.empty())
        json["files"] = mFiles;
    json["is_preview"] = mIsPreview;
    json["version"] = mVersion;
    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    stream << json.dump();
    stream.close();
    if (!stream)
    {
        StoreLog::Log(kPresetCategory, LogLevel::Error, "[INVALID JSON] The json data is not valid ", path);
        return false;
    }
    return true;
}

} // namespace Quenmar::JuceQuenmarLib
