// The GUI description's sub-files: component files, constants files, style
// files and template files, each version-checked against the main file.

#include <algorithm>
#include <filesystem>
#include <string>

#include "error/CException.h"
#include "log/CLog.h"
#include "resources/Resources.h"
#include "timing/CTiming.h"
#include "Editor/Builder/GuiFileGuard.h"
#include "Editor/Builder/UIBuilder.h"
#include "Editor/Builder/SkinLoader.h"
#include "DeclarativeCore/ComponentTemplate.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeCore/UIBuilderUtils.h"
#include "Utils/XMLUtils.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

const std::string kFileNotFoundPrefix = "template-xml-file";
const std::string kPlaceholderFiles[] = {"gui_xml/gui-tuto-instrument-view-generated.xml",
                                         "gui_xml/gui-macro-generated.xml"};
const std::string kCommonFiles[] = {"gui_xml/gui-preset-info-generated.xml",
                                    "gui_xml/gui-side-panel-generated.xml",
                                    "gui_xml/gui-about-generated.xml",
                                    "gui_xml/LUMO7-tutorial-generated.xml",
                                    "gui_xml/gui-tuto-generated.xml",
                                    "gui_xml/gui-preset-browser-generated.xml",
                                    "gui_xml/gui-preset-browser-common-generated.xml",
                                    "gui_xml/gui-preset-browser-with-info-generated.xml",
                                    "gui_xml/gui-toolbar-generated.xml",
                                    "gui_xml/gui-bottom-toolbar-generated.xml",
                                    "gui_xml/gui-preset-browser-common-overriden.xml",
                                    "gui_xml/gui-preset-browser-with-info-overriden.xml",
                                    "gui_xml/gui-preset-info-overriden.xml"};

template <std::size_t N> bool IsOneOf(const std::string& name, const std::string (&list)[N])
{
    return std::find(std::begin(list), std::end(list), name) != std::end(list);
}

const UIBuilder::Node* FirstChild(const UIBuilder::Node& node, const char* name)
{
    return node.first_node(name);
}

bool HasChildElement(const UIBuilder::Node& node)
{
    for (const UIBuilder::Node* child = node.first_node(); child != nullptr; child = child->next_sibling())
        if (child->type() == rapidxml::node_element)
            return true;
    return false;
}

} // namespace

std::unique_ptr<GuiDocument> UIBuilder::ReadGuiFile(const std::string& path, int& version)
{
    std::string text = xml_tools::ReadFileToString(path);
    if (text.empty())
        QUENMAR_THROW("Failed to read file " + path);
    auto document = std::make_unique<GuiDocument>();
    document->text = std::move(text);
    xml_tools::ParseText(document->document, document->text, false, path);
    const Node* root = document->GetRoot();
    if (root == nullptr || root->type() != rapidxml::node_element)
        QUENMAR_THROW("File " + path + " has no root node.");
    version = SShared::ReadSyntaxVersion(root);
    return document;
}

std::unique_ptr<GuiDocument> UIBuilder::LoadGuiFileChecked(const std::string& path) const
{
    int version = 1;
    std::unique_ptr<GuiDocument> document = ReadGuiFile(path, version);
    if (version != mSyntaxVersion)
        QUENMAR_THROW("The file has an incompatible syntax version.\n  " + RelativeToResources(mGuiFile) +
                      " uses version " + std::to_string(mSyntaxVersion) + ".\n  " +
                      RelativeToResources(path) + " uses version " + std::to_string(version) + ".\n");
    return document;
}

std::unique_ptr<GuiDocument> UIBuilder::LoadGuiFile(const std::string& name, std::string& foundPath) const
{
    std::string folder;
    if (!Resources::GetInstance().FindFile(name, folder, true))
        QUENMAR_THROW(kFileNotFoundPrefix + ": File " + name + " not found");
    foundPath = folder + name;
    return LoadGuiFileChecked(foundPath);
}

void UIBuilder::ProcessGuiFile(const std::string& name, const std::function<void(const Node&)>& callback)
{
    std::string folder;
    if (!Resources::GetInstance().FindFile(name, folder, true))
        QUENMAR_THROW(kFileNotFoundPrefix + ": File " + name + " not found");
    const std::string path = folder + name;
    GuiFileGuard guard(mOpenFiles, path);
    const std::string previous = mCurrentXmlFile;
    mCurrentXmlFile = path;
    std::unique_ptr<GuiDocument> document = LoadGuiFileChecked(path);
    callback(*document->GetRoot());
    mCurrentXmlFile = previous;
}

bool UIBuilder::BuildXMLFileComponentNode(SmartComponent& parent, int depth, const Node& element)
{
    const std::string title = mShared.GetRequiredAttributeValue("title", &element, {});
    if (HasChildElement(element))
        QUENMAR_THROW("XML File component " + title + " Should not have children");
    CTiming timing("XML File component " + title, LogLevel::Info, "timing");
    const std::string fileName = mShared.GetRequiredAttributeValue("filename", &element, {});
    if (mSlotIndex != 0 && IsOneOf(fileName, kPlaceholderFiles))
    {
        parent.AddSmartChild(std::make_unique<SmartComponent>(title));
        return true;
    }
    CLog::GetInstance().Log("gui", LogLevel::Info, "Read xmlfilecomponent ", fileName);
    ProcessGuiFile(fileName,
                   [&](const Node& root) { BuildXMLFileContent(root, parent, depth, title, fileName); });
    return true;
}

void UIBuilder::BuildXMLFileContent(const Node& root, SmartComponent& parent, int depth,
                                    const std::string& title, const std::string& fileName)
{
    BuildConstantsAndMacrosNode(FirstChild(root, "constants"), false);
    const Node* styles = FirstChild(root, "predefined-styles");
    if (styles != nullptr)
        BuildPredefinedStylesNode(styles);
    const Node* templates = FirstChild(root, "templates");
    std::vector<std::string> templatesBefore;
    if (templates != nullptr)
    {
        // Only the templates of this element are the file's own: those of
        // the template files it names stay with their documents.
        const auto& map = mShared.GetComponentTemplates();
        for (const auto& entry : map)
            templatesBefore.push_back(entry.first);
        ComponentTemplate::ReadTemplates(*templates, mShared,
                                         [this, &map, &templatesBefore](const Node& file)
                                         {
                                             std::vector<std::string> known;
                                             for (const auto& entry : map)
                                                 known.push_back(entry.first);
                                             LoadTemplateFile(file);
                                             for (const auto& entry : map)
                                                 if (std::find(known.begin(), known.end(), entry.first) ==
                                                     known.end())
                                                     templatesBefore.push_back(entry.first);
                                         });
    }
    if (const Node* components = FirstChild(root, "components"))
    {
        if (components->first_attribute() != nullptr)
        {
            SmartComponent& wrapper =
                AddComponent(parent, std::make_unique<SmartComponent>(title), *components);
            BuildComponentsNode(*components, wrapper, depth);
            wrapper.UpdateAfterChildrenLoading();
        }
        else
        {
            BuildComponentsNode(*components, parent, depth);
        }
    }
    if (styles != nullptr)
    {
        UIBuilderUtils::ForEachChild(
            *styles, mShared,
            [this](Node& child)
            {
                const std::string_view tag(child.name(), child.name_size());
                if (tag == "predefined-style")
                    RemovePredefinedStyle(child);
                else if (tag != "predef-xml-file")
                    QUENMAR_THROW("predefined-styles    - Node not existing    " + std::string(tag));
            },
            0);
    }
    if (const Node* actions = FirstChild(root, "actions"))
    {
        if (mSlotIndex != 0 && IsOneOf(fileName, kCommonFiles))
            parent.AddSmartChild(std::make_unique<SmartComponent>(title));
        else
            BuildActionsNode(*actions);
    }
    if (templates != nullptr)
    {
        // The file's document goes away next: none of its templates may stay.
        auto& map = mShared.GetComponentTemplates();
        for (auto it = map.begin(); it != map.end();)
        {
            if (std::find(templatesBefore.begin(), templatesBefore.end(), it->first) == templatesBefore.end())
                it = map.erase(it);
            else
                ++it;
        }
    }
}

void UIBuilder::LoadConstantsFile(const Node& element)
{
    const std::string fileName = mShared.GetRequiredAttributeValue("filename", &element, {});
    ProcessGuiFile(fileName, [this](const Node& root) { ApplyConstantsFile(root); });
}

void UIBuilder::ApplyConstantsFile(const Node& root)
{
    BuildConstantsAndMacrosNode(FirstChild(root, "constants"), false);
    if (const Node* resolutions = FirstChild(root, "resolutions"))
        BuildResolutionsNode(resolutions);
    if (mSlotIndex == 0)
        ApplyLookAndFeelNode(FirstChild(root, "lookandfeel"));
}

void UIBuilder::ReadIncludedFile(const Node& element, std::vector<std::unique_ptr<GuiDocument>>& keep,
                                 const std::function<void(const Node& root)>& read)
{
    const std::string fileName = mShared.GetRequiredAttributeValue("filename", &element, {});
    std::string path;
    const std::string previous = mCurrentXmlFile;
    mCurrentXmlFile = fileName;
    std::unique_ptr<GuiDocument> document = LoadGuiFile(fileName, path);
    GuiFileGuard guard(mOpenFiles, path);
    mCurrentXmlFile = path;
    const Node& root = *document->GetRoot();
    keep.push_back(std::move(document));
    BuildConstantsAndMacrosNode(FirstChild(root, "constants"), true);
    read(root);
    mCurrentXmlFile = previous;
}

void UIBuilder::LoadPredefinedStylesFile(const Node& element)
{
    ReadIncludedFile(element, mLoadedDocuments,
                     [this](const Node& root)
                     {
                         if (const Node* styles = FirstChild(root, "predefined-styles"))
                             BuildPredefinedStylesNode(styles);
                     });
}

void UIBuilder::LoadTemplateFile(const Node& element)
{
    ReadIncludedFile(element, mTemplateDocuments,
                     [this](const Node& root)
                     {
                         const Node* templates = FirstChild(root, "templates");
                         if (templates == nullptr)
                             QUENMAR_THROW(kFileNotFoundPrefix + ": No node templates found");
                         ReadTemplatesNode(*templates);
                     });
}

void UIBuilder::ReadTemplatesNode(const Node& element)
{
    ComponentTemplate::ReadTemplates(element, mShared, [this](const Node& file) { LoadTemplateFile(file); });
}

void UIBuilder::LoadSkins()
{
    mSkins.clear();
    mSkinDisplayNames.clear();
    mCurrentSkin.clear();
    mShared.RemoveStringConstant(SkinLoader::kSkinConstant);
    const SkinLoader::Result skins =
        SkinLoader::LoadSkins(mShared.GetSyntaxVersion(), GetStoredSkin(), static_cast<int>(mSlotIndex));
    for (const SkinLoader::Skin& skin : skins.mSkins)
    {
        mSkins.push_back(skin.mName);
        if (!skin.mDisplayName.empty())
            mSkinDisplayNames[skin.mName] = skin.mDisplayName;
    }
    if (skins.mDefinesConstant && !skins.mCurrent.empty())
    {
        mCurrentSkin = skins.mCurrent;
        mShared.AddStringConstant(SkinLoader::kSkinConstant, mCurrentSkin, true);
    }
}

std::string UIBuilder::GetSkinDisplayName(const std::string& skin) const
{
    const auto found = mSkinDisplayNames.find(skin);
    return found != mSkinDisplayNames.end() ? found->second : skin;
}

std::optional<std::string> UIBuilder::GetStoredSkin() const
{
    return std::nullopt;
}

std::string UIBuilder::RelativeToResources(const std::string& path) const
{
    const std::string folder = Resources::GetInstance().GetResourcesFolderIfSet();
    if (!folder.empty() && path.compare(0, folder.size(), folder) == 0)
        return path.substr(folder.size());
    return path;
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
