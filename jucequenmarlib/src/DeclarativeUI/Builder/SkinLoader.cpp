#include "DeclarativeUI/Builder/SkinLoader.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include <juce_core/juce_core.h>

#include "error/CException.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "resources/Resources.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

constexpr const char* kGuiCategory = "gui";
constexpr const char* kSkinExtension = ".xml";
constexpr int kDefaultSyntaxVersion = 1;

/// The root element of the skin file, or a CException.
std::unique_ptr<juce::XmlElement> ReadSkinFile(const std::string& path)
{
    const juce::File file(juce::String::fromUTF8(path.c_str()));
    juce::String text;
    if (!file.existsAsFile() || (text = file.loadFileAsString()).isEmpty())
        QUENMAR_THROW("Failed to read file " + path);
    std::unique_ptr<juce::XmlElement> root = juce::XmlDocument::parse(text);
    if (root == nullptr)
        QUENMAR_THROW("File " + path + " has no root node.");
    return root;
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
    const std::filesystem::path skinFolder = std::filesystem::path(folder) / kSkinFolder;
    QUENMAR_LOG(kGuiCategory, LogLevel::Info, "Found skin folder: ", skinFolder.string());
    std::set<std::string> subskins;
    std::vector<std::filesystem::directory_entry> entries;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(skinFolder))
        entries.push_back(entry);
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
    for (const std::filesystem::directory_entry& entry : entries)
    {
        if (!entry.is_regular_file() || entry.path().extension() != kSkinExtension)
            continue;
        Skin skin;
        skin.mName = entry.path().stem().string();
        skin.mDisplayName = skin.mName;
        const std::string relative = std::string(kSkinFolder) + entry.path().filename().string();
        std::string found;
        if (!Resources::GetInstance().FindFile(relative, found, false))
            QUENMAR_THROW("template-xml-file: File " + relative + " not found");
        std::unique_ptr<juce::XmlElement> root = ReadSkinFile(found + relative);
        if (root->getIntAttribute("syntax_version", kDefaultSyntaxVersion) != syntaxVersion)
            continue;
        if (const juce::XmlElement* element = root->getChildByName("skin"))
        {
            if (element->hasAttribute("display-name"))
                skin.mDisplayName = element->getStringAttribute("display-name").toStdString();
            for (const juce::XmlElement* sub : element->getChildWithTagNameIterator("subskin"))
            {
                if (!sub->hasAttribute("filename"))
                    QUENMAR_THROW("Missing attribut filename which is mandatory for subskin");
                skin.mSubskinFile = sub->getStringAttribute("filename").toStdString();
                subskins.insert(skin.mSubskinFile);
            }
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
