#include "Editor/Builder/SkinLoader.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <set>
#include <system_error>

#include "error/CException.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "resources/Resources.h"
#include "Editor/Builder/UIBuilder.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

namespace fs = std::filesystem;

constexpr const char* kGuiCategory = "gui";
constexpr const char* kSkinExtension = ".xml";

/// Whether the file lies in the user's own folders (the maker's folder of the
/// application data), where anyone's file may land, rather than among the
/// files installed with the plug-in.
bool IsInUserFolder(const std::string& path)
{
    const std::string& data = Resources::GetInstance().GetProgramDataPath();
    if (data.empty())
        return false;
    const std::string userFolder = data + "/" + Resources::kMakerFolder + "/";
    return path.compare(0, userFolder.size(), userFolder) == 0;
}

/// The ".xml" files of the folder, sorted by name. A folder that cannot be
/// listed (or an entry that cannot be examined) gives what could be read.
std::vector<fs::path> ListSkinFiles(const fs::path& folder)
{
    std::vector<fs::path> files;
    std::error_code error;
    fs::directory_iterator entry(folder, error);
    for (; !error && entry != fs::directory_iterator(); entry.increment(error))
    {
        std::error_code typeError;
        if (entry->is_regular_file(typeError) && entry->path().extension() == kSkinExtension)
            files.push_back(entry->path());
    }
    if (error)
        QUENMAR_LOG(kGuiCategory, LogLevel::Error, "Skin folder ", folder.string(),
                    " not fully read: ", error.message());
    std::sort(files.begin(), files.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
    return files;
}

/// Fills the skin from its file; false when the file is of another syntax
/// version. Adds the file's subskins to the list. Throws CException.
bool ReadSkin(const std::string& path, int syntaxVersion, SkinLoader::Skin& skin,
              std::set<std::string>& subskins)
{
    int version = 1;
    const std::unique_ptr<GuiDocument> document = UIBuilder::ReadGuiFile(path, version);
    if (version != syntaxVersion)
        return false;
    const xml_tools::Node* element = document->GetRoot()->first_node("skin");
    if (element == nullptr)
        return true;
    if (const xml_tools::Attribute* name = element->first_attribute("display-name"))
        skin.mDisplayName.assign(name->value(), name->value_size());
    std::set<std::string> found;
    for (const xml_tools::Node* sub = element->first_node("subskin"); sub != nullptr;
         sub = sub->next_sibling("subskin"))
    {
        const xml_tools::Attribute* file = sub->first_attribute("filename");
        if (file == nullptr)
            QUENMAR_THROW("Missing attribut filename which is mandatory for subskin");
        skin.mSubskinFile.assign(file->value(), file->value_size());
        found.insert(skin.mSubskinFile);
    }
    subskins.insert(found.begin(), found.end());
    return true;
}

} // namespace

std::string SkinLoader::DefaultSkin(const std::vector<Skin>& skins)
{
    for (const Skin& skin : skins)
        if (skin.mName == kDefaultSkinName)
            return skin.mName;
    return skins.empty() ? std::string() : skins.front().mName;
}

SkinLoader::Result SkinLoader::LoadSkins(int syntaxVersion, const std::optional<std::string>& setting,
                                         int slotIndex)
{
    Result result;
    std::string folder;
    if (!Resources::GetInstance().FindFile(kSkinFolder, folder, false))
        return result;
    const fs::path skinFolder = fs::path(folder) / kSkinFolder;
    QUENMAR_LOG(kGuiCategory, LogLevel::Info, "Found skin folder: ", skinFolder.string());
    std::set<std::string> subskins;
    for (const fs::path& file : ListSkinFiles(skinFolder))
    {
        Skin skin;
        skin.mName = file.stem().string();
        skin.mDisplayName = skin.mName;
        const std::string relative = std::string(kSkinFolder) + file.filename().string();
        std::string found;
        if (!Resources::GetInstance().FindFile(relative, found, false))
            QUENMAR_THROW("template-xml-file: File " + relative + " not found");
        const std::string path = found + relative;
        try
        {
            if (!ReadSkin(path, syntaxVersion, skin, subskins))
                continue;
        }
        catch (const std::exception& error)
        {
            // A file of the user's folders must not take the GUI down with
            // it; a broken file installed with the plug-in ends the build.
            if (!IsInUserFolder(path))
                throw;
            QUENMAR_LOG(kGuiCategory, LogLevel::Error, "Skin file ", path, " skipped: ", error.what());
            continue;
        }
        result.mSkins.push_back(std::move(skin));
    }
    result.mSkins.erase(std::remove_if(result.mSkins.begin(), result.mSkins.end(),
                                       [&](const Skin& skin) { return subskins.count(skin.mName) != 0; }),
                        result.mSkins.end());
    std::sort(result.mSkins.begin(), result.mSkins.end(),
              [](const Skin& a, const Skin& b) { return a.mName < b.mName; });
    if (!setting)
        return result;
    const auto match = std::find_if(result.mSkins.begin(), result.mSkins.end(),
                                    [&](const Skin& skin)
                                    { return skin.mName == *setting || skin.mSubskinFile == *setting; });
    if (match != result.mSkins.end())
        result.mCurrent = match->mName;
    else if (slotIndex == 0)
    {
        // A stored choice can outlive its skin (a removed or renamed file):
        // the GUI still opens, with the default skin.
        result.mCurrent = DefaultSkin(result.mSkins);
        QUENMAR_LOG(kGuiCategory, LogLevel::Error,
                    "[UIBuilder] Default value for __SKIN__ macro is not a valid skin (", *setting,
                    "); using the skin '", result.mCurrent, "'");
    }
    else
        result.mCurrent = result.mSkins.size() == 1 ? result.mSkins.front().mName : std::string();
    result.mDefinesConstant = true;
    return result;
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
