#include "wrapperlib/src/VST3/DefaultPreset.h"
#include "wrapperlib/src/Params/WrapperLibLog.h"

#include "log/CLog.h"
#include "log/LogHelpers.h"
#include "stlutils/utils.h"
#include "xml/xml_tools.h"
#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/PresetArchive.h"
#include "Preset/PresetData.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace Quenmar::WrapperLib::DefaultPreset
{

namespace
{

bool Exists(const std::string& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::exists(path, error);
}

bool IsReadableFile(const std::string& path)
{
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error))
        return false;
    std::ifstream file(path, std::ios::binary);
    return file.good();
}

std::vector<std::string> SplitPath(const std::string& path)
{
    return stlutils::Split(path, '/');
}

std::string FirstFactoryFile(const std::string& productName, const std::string& presetsFolder,
                             const std::string& pack)
{
    const std::string packName = pack.empty() ? std::string("Factory") : pack;
    const std::string folder = presetsFolder + "/" + productName + "/Factory/" + packName + "/";
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        return {};
    // Sorted, so that every machine picks the same file.
    std::vector<std::string> names;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    {
        std::error_code typeError;
        if (!it->is_regular_file(typeError))
            continue;
        const std::string name = it->path().filename().string();
        if (name.size() > 1 && name[0] == '.')
            continue;
        names.push_back(name);
    }
    if (names.empty())
        return {};
    std::sort(names.begin(), names.end());
    return productName + "/Factory/" + packName + "/" + names.front();
}
} // namespace

std::string FindInitPresetPath(const std::string& productName, const std::string& presetsFolder,
                               const std::string& featuredFileName, const std::string& pack,
                               const std::string& userDefaultPath)
{
    if (productName.empty())
        return {};
    if (Exists(userDefaultPath))
        return userDefaultPath;

    const std::string featured = presetsFolder + "/" + productName + "/" + featuredFileName;
    if (!Exists(featured))
        return {};
    xml_tools::Document document;
    std::string text;
    try
    {
        if (!xml_tools::LoadDocument(featured, document, text))
            return {};
    }
    catch (const std::exception& error)
    {
        // A damaged (or absurdly nested) list counts as none.
        Log().Log("state", LogLevel::Error, "The featured preset list could not be read: ", error.what());
        return {};
    }
    const xml_tools::Node* root = document.first_node();
    while (root != nullptr && root->type() != rapidxml::node_element)
        root = root->next_sibling();
    if (root == nullptr)
        return {};

    const std::string multiHost =
        JuceQuenmarLib::InstrumentTables::GetDefault().GetName(JuceQuenmarLib::kMultiHostInstrumentId, true);
    for (const xml_tools::Node* item = root->first_node("item"); item != nullptr;
         item = item->next_sibling("item"))
    {
        const xml_tools::Attribute* attribute = item->first_attribute("path");
        const std::string path =
            attribute != nullptr ? std::string(attribute->value(), attribute->value_size()) : std::string();
        if (productName == multiHost)
            return path;
        const std::vector<std::string> parts = SplitPath(path);
        if (parts.size() < 2 || parts[0] != productName)
            continue;
        if (pack.empty())
            return path;
        if (parts.size() >= 3 && parts[1] == pack)
            return path;
    }
    return FirstFactoryFile(productName, presetsFolder, pack);
}

bool LoadDefaultPreset(const std::string& initPresetPath, const std::string& presetDBFolder,
                       JuceQuenmarLib::PresetData& target)
{
    if (initPresetPath.empty())
    {
        Log().Log("init", LogLevel::Error, "Load default preset failed - init preset path empty");
        return false;
    }
    // A relative path is below the presets folder: the working folder of the
    // host process is never searched.
    std::string path = initPresetPath;
    const bool absolute = std::filesystem::path(initPresetPath).is_absolute();
    if ((!absolute || !IsReadableFile(path)) && !presetDBFolder.empty())
        path = presetDBFolder + "/" + initPresetPath;
    if (!std::filesystem::path(path).is_absolute() || !IsReadableFile(path))
    {
        Log().Log("init", LogLevel::Error, "Load preset failed [File not found] ",
                  QUENMAR_VAR(initPresetPath), QUENMAR_VAR(path), QUENMAR_VAR(presetDBFolder));
        return false;
    }
    try
    {
        JuceQuenmarLib::ReadPresetArchiveText(target, JuceQuenmarLib::ReadPresetFileBytes(path));
    }
    catch (const std::exception& e)
    {
        Log().Log("init", LogLevel::Error, "Read preset failed : ", e.what(), " ", "\n",
                  QUENMAR_VAR(initPresetPath), QUENMAR_VAR(path));
        return false;
    }
    target.ApplyLegacyConversions();
    return true;
}

} // namespace Quenmar::WrapperLib::DefaultPreset
