// The build pipeline: the root element's children in their fixed order, the
// component and action trees, the post-build phases and the build's report.

#include "Editor/Builder/UIBuilder.h"
#include "Editor/Builder/DebugToolWindow.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "error/CException.h"
#include "log/CLog.h"
#include "resources/Resources.h"
#include "timing/CTiming.h"
#include "Editor/Builder/ArrayExpansion.h"
#include "DeclarativeCore/ExpansionBudget.h"
#include "Editor/Builder/GuiFileGuard.h"
#include "Editor/Builder/Nodes/NodeBuilder.h"
#include "Midi/IMidiAssignmentManager.h"
#include "graphics/AColour.h"
#include "graphics/QuenmarImageManager.h"
#include "Preset/IPresetManager.h"
#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeCore/BuilderConstants.h"
#include "DeclarativeCore/IOpenGLBackground.h"
#include "DeclarativeCore/IParameterController.h"
#include "DeclarativeCore/IResolutionSwitcher.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeCore/UIBuilderUtils.h"
#include "Utils/XMLUtils.h"
#include "graphics/QuenmarImageManager.h"
#include "stlutils/NumberText.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

const UIBuilder::Node* FirstChild(const UIBuilder::Node& node, const char* name)
{
    return node.first_node(name);
}

std::string Text(std::string_view view)
{
    return std::string(view);
}

/// The node builder of a UIBuilder: file components are read by the
/// UIBuilder, and tags its tables do not know are offered to the UIBuilder's
/// own factory hooks.
class BuilderNodes : public NodeBuilder
{
public:
    BuilderNodes(UIBuilder& owner, SShared& registry, const TagTable& tags)
        : NodeBuilder(registry, tags), mOwner(owner)
    {
    }

    void BuildXMLFileComponentNode(SmartComponent& parent, int depth, const Node& element) override
    {
        mOwner.BuildXMLFileComponentNode(parent, depth, element);
    }
    bool CreateSliderComponent(std::unique_ptr<SmartComponent>& widget, const Node& element,
                               const std::string& tag, const std::string& name) override
    {
        return mOwner.CreateSliderComponent(widget, element, tag, name);
    }
    std::unique_ptr<SmartComponent> CreateUnknownComponent(const Node& element, const std::string& name,
                                                           std::uint8_t& buildChildren) override
    {
        if (std::unique_ptr<SmartComponent> widget =
                mOwner.CreateComponent(element, Text(TagOf(element)), name))
            return widget;
        return NodeBuilder::CreateUnknownComponent(element, name, buildChildren);
    }
    std::unique_ptr<SmartComponent> CreateExtraComponent(const Node& element,
                                                         const std::string& name) override
    {
        if (std::unique_ptr<SmartComponent> widget =
                mOwner.CreateComponent(element, Text(TagOf(element)), name))
            return widget;
        return NodeBuilder::CreateExtraComponent(element, name);
    }
    std::unique_ptr<ISmartComponentListener> CreateCustomAction(const Node& element,
                                                                const std::string& title) override
    {
        return mOwner.CreateCustomAction(element, title);
    }
    // The shared components' file and style elements are read by the GUI
    // builder, which keeps their documents and the styles map.
    void LoadPredefinedStylesFile(const Node& element) override { mOwner.LoadPredefinedStylesFile(element); }
    void AddPredefinedStyle(const Node& element) override { mOwner.AddPredefinedStyle(element); }
    void LoadTemplateFile(const Node& element) override { mOwner.LoadTemplateFile(element); }
    bool BuildCustomSharedComponent(const Node& element) override
    {
        return mOwner.BuildCustomSharedComponent(element);
    }

private:
    static std::string_view TagOf(const Node& element) { return {element.name(), element.name_size()}; }

    UIBuilder& mOwner;
};

/// A new voice group starts as a copy of the edited one. The copy runs from a
/// menu's callback, where nothing may escape: a failed copy is logged and the
/// new group keeps the values it had.
ITagBuildContext::GroupSettingsCopier CopierThrough(IPresetManager& presetManager)
{
    return [&presetManager](int source, int destination)
    {
        try
        {
            presetManager.CopyChildParameters(source, destination);
        }
        catch (const std::exception& error)
        {
            CLog::GetInstance().Log("gui", LogLevel::Error, "Copy of voice group ", source, " into group ",
                                    destination, " failed: ", error.what());
        }
    };
}

} // namespace

UIBuilder::UIBuilder(const TagTable& tags, IPresetManager* presetManager, SmartComponent* rootComponent,
                     std::uint32_t slotIndex)
    : mRootComponent(rootComponent), mSlotIndex(slotIndex), mPresetManager(presetManager)
{
    ResetPositionConstants();
    mShared.SetSlotIndex(slotIndex);
    mShared.SetResourceFolder(Resources::GetInstance().GetResourcesFolderIfSet());
    // Image names of this GUI may name the maker's shared folder ("__SHARED__").
    QuenmarImageManager::GetInstance().UpdateSharedFolder();
    mShared.SetParamControllerGenerator(this);
    mShared.SetPresetManager(presetManager);
    // Colours of constants, templates and bindings are colour expressions:
    // names, constants with an alpha, mixes (the drawables' reader).
    mShared.SetColourReader([](const SShared& registry, const std::string& text)
                            { return AColour::ParseColour(registry, text).getARGB(); });
    mShared.SetParamIdResolver(
        [this](const std::string& componentName, const std::string& paramName, bool& internal)
        { return ResolveParamId(componentName, paramName, internal); });
    InstallArrayExpansion(mShared);
    mNodes = std::make_unique<BuilderNodes>(*this, mShared, tags);
    if (presetManager != nullptr)
        mNodes->SetGroupSettingsCopier(CopierThrough(*presetManager));
    if (mRootComponent != nullptr)
        RegisterRootComponent(*mRootComponent);
}

UIBuilder::~UIBuilder()
{
    // The built components may be gone already: the controller's own links
    // let it leave the ones that remain.
    mDebugController = nullptr;
    mDebugWindow.reset();
    if (mScaledRoot != nullptr)
    {
        mScaledRoot->SetComponentScales(nullptr);
        mScaledRoot->ShareGuiScale(nullptr);
    }
}

void UIBuilder::SetFlags(std::uint32_t flags)
{
    mFlags = flags;
    std::uint32_t buildFlags = mShared.GetBuildFlags() & ~SShared::kStrictParamLookup;
    if ((flags & kFlagStrictParams) != 0)
        buildFlags |= SShared::kStrictParamLookup;
    mShared.SetBuildFlags(buildFlags);
    mNodes->SetRecordUsedTags((flags & kFlagRecordUsedTags) != 0);
    // The components read the word's debug-display bit.
    const auto word = static_cast<std::int32_t>(flags);
    if (mRootComponent != nullptr)
        mRootComponent->mDebugFlags = word;
    for (const auto& entry : mShared.GetComponents())
        if (auto* component = dynamic_cast<SmartComponent*>(entry.second))
            component->mDebugFlags = word;
}

void UIBuilder::SetMidiAssignmentManager(IMidiAssignmentManager* manager)
{
    if (manager != nullptr && !manager->CheckAssignmentLimits(MidiAssignmentConfig::kNbChannels,
                                                              MidiAssignmentConfig::kNbControllersPerChannel))
        QUENMAR_THROW("MidiAssignmentConfig NbChannels/kNbControllersPerChannel not linked to values on VST3 "
                      "side");
    mShared.SetMidiAssignmentManager(manager);
}

void UIBuilder::SetProductName(const std::string& name)
{
    mProductName = name;
    mNodes->SetProductName(name);
}

const std::map<std::string, std::int32_t>& UIBuilder::GetComponentTimes() const
{
    return mNodes->GetComponentBuildTimes();
}

const std::map<std::string, std::int32_t>& UIBuilder::GetActionTimes() const
{
    return mNodes->GetActionBuildTimes();
}

const std::set<std::string>& UIBuilder::GetUsedTags() const
{
    return mNodes->GetUsedTags();
}

std::unique_ptr<ISmartComponentListener> UIBuilder::CreateCustomAction(const Node& /*element*/,
                                                                       const std::string& /*title*/)
{
    return nullptr;
}

int UIBuilder::ResolveParamId(const std::string& /*componentName*/, const std::string& parameterText,
                              bool& /*internal*/)
{
    // Read as the standard string-to-int conversion does: leading blanks and a
    // sign, then digits up to the first other character.
    return Stoi(parameterText);
}

void UIBuilder::RegisterRootComponent(SmartComponent& root)
{
    mShared.GetComponents()[Text(kRootComponentName)] = &root;
}

SmartComponent* UIBuilder::FindComponentByName(const std::string& name) const
{
    return dynamic_cast<SmartComponent*>(mShared.FindComponent(name));
}

bool UIBuilder::BuildUI(const std::string& guiFile, const std::string& instrumentFolder,
                        const std::string& alternateFile, bool addResourceFolders, Node* componentsNode)
{
    CTiming timing("UIBuilder::BuildUI", LogLevel::Notice, "timing");
    mGuiFile = guiFile;
    mShared.SetGuiFolder(std::filesystem::path(guiFile).parent_path().string());
    mInstrumentFolder = instrumentFolder;
    bool result = false;
    if (!std::ifstream(guiFile).good())
    {
        mLastError = "[XML] File not existing " + guiFile;
        CLog::GetInstance().Log("gui", LogLevel::Error, mLastError);
    }
    else
    {
        CLog::GetInstance().Log("gui", LogLevel::Notice, "[XML] Parse file ", guiFile);
        if (addResourceFolders && instrumentFolder.empty())
        {
            const std::string folder = std::filesystem::path(guiFile).parent_path().string();
            Resources::GetInstance().AddNewResourcesPath(folder);
        }
        else if (addResourceFolders)
        {
            // A hosted instrument keeps its resources three levels above its
            // GUI file, under its own folder.
            const std::filesystem::path base =
                std::filesystem::path(guiFile).parent_path().parent_path().parent_path();
            const std::string first = (base / instrumentFolder / "resources").string();
            const std::string second =
                (base.parent_path().parent_path() / instrumentFolder / "resources").string();
            CLog::GetInstance().Log("init", LogLevel::Notice,
                                    "[BuildUI Slot] Corvane : instrument_resources_path : ", first);
            Resources::GetInstance().AddNewResourcesPath(first);
            Resources::GetInstance().AddNewResourcesPath(second);
        }
        PrepareBuild();
        result = alternateFile.empty() ? BuildUIFromXML(guiFile, componentsNode)
                                       : UIBuilder::BuildUIFromXML(alternateFile, nullptr);
    }
    try
    {
        WriteUsedComponentsFile();
    }
    catch (const std::exception& error)
    {
        CLog::GetInstance().Log("gui", LogLevel::Error, "[XML] Used components not written: ", error.what());
    }
    // The template map was emptied by the build, so template files can go;
    // style files stay with the builder for the styles that point into them.
    mTemplateDocuments.clear();
    return result;
}

bool UIBuilder::BuildUIFromXML(const std::string& file, Node* componentsNode)
{
    // The styles map points into the file's document: it stays with the
    // builder (released by the next build or with the builder) so that a
    // style looked up after the build never reads freed memory.
    if (mMainDocument)
        mShared.GetStyles().clear();
    mMainDocument.reset();
    std::unique_ptr<GuiDocument>& document = mMainDocument;
    bool result = false;
    try
    {
        mCurrentXmlFile = file;
        // A build started here (not through BuildUI) is placed by its own file.
        if (mShared.GetGuiFolder().empty())
            mShared.SetGuiFolder(std::filesystem::path(file).parent_path().string());
        mOpenFiles.clear();
        // One budget for everything the build repeats, sub-files included.
        mShared.GetExpansionBudget().Start(ExpansionBudget::kMaxBuildExpansion);
        std::string text = xml_tools::ReadFileToString(file);
        Node* root = nullptr;
        if (!text.empty())
        {
            document = std::make_unique<GuiDocument>();
            document->text = std::move(text);
            try
            {
                xml_tools::ParseText(document->document, document->text, false, file);
            }
            catch (const std::exception& error)
            {
                if (std::string_view(error.what()).find("expected element name") != std::string_view::npos)
                    CLog::GetInstance().Log(
                        "gui", LogLevel::Error, std::filesystem::path(__FILE__).filename().string(), ":",
                        __LINE__, " [BuildUIFromXML] ",
                        " Error parsing the XML document, you might have too many closing "
                        "brackets ",
                        mGuiFile);
                throw;
            }
            root = document->GetRoot();
        }
        if (root == nullptr)
        {
            CLog::GetInstance().Log("gui", LogLevel::Error, " Error on opening XML document ", mGuiFile);
            QUENMAR_THROW("Node (rootnode) required not defined ");
        }
        GuiFileGuard guard(mOpenFiles, file);
        mSyntaxVersion = SShared::ReadSyntaxVersion(root);
        mShared.SetSyntaxVersion(mSyntaxVersion);
        LoadSkins();

        result = BuildConstantsAndMacrosNode(FirstChild(*root, "constants"), true);
        if (mSlotIndex == 0)
            result = ApplyLookAndFeelNode(FirstChild(*root, "lookandfeel")) && result;
        result = BuildResolutionsNode(FirstChild(*root, "resolutions")) && result;
        result = BuildPredefinedStylesNode(FirstChild(*root, "predefined-styles")) && result;
        result = BuildSharedComponentsNode(FirstChild(*root, "sharedcomponents")) && result;
        if (const Node* templates = FirstChild(*root, "templates"))
            ReadTemplatesNode(*templates);

        {
            CTiming timing("BuildComponentsNode", LogLevel::Info, "timing");
            const Node* components =
                componentsNode != nullptr ? componentsNode : FirstChild(*root, "components");
            if (components == nullptr)
                QUENMAR_THROW("Node (components) required not defined ");
            if (mRootComponent == nullptr)
                QUENMAR_THROW("Node (components): the builder has no root component");
            if (mRootComponent->getParentComponent() == nullptr)
            {
                if (mRootComponent->getWidth() != 0)
                    mShared.SetDoubleConstant(Text(kParentWidthVariable), mRootComponent->getWidth());
                if (mRootComponent->getHeight() != 0)
                    mShared.SetDoubleConstant(Text(kParentHeightVariable), mRootComponent->getHeight());
            }
            // A root sized by its owner may come without geometry of its own.
            if (components->first_attribute() != nullptr)
                SmartComponent::GetSmartComponentAttribute(components, *mRootComponent, mShared);
            const std::string openGLBackground = XMLUtils::GetStringAttribute(
                kAttrOpenGLBackground, components, mShared.GetPredefinedStyleNode(components), "");
            result = BuildComponentsNode(*components, *mRootComponent, 0) && result;
            SetOpenGLBackground(openGLBackground);
        }
        if (componentsNode == nullptr)
            if (const Node* actions = FirstChild(*root, "actions"))
                result = BuildActionsNode(*actions) && result;
        mShared.GetComponentTemplates().clear();
        RunPostBuildPhases();
        ReportBuildTimes();
    }
    catch (const std::exception& error)
    {
        mLastError =
            "[XML] Error on parse file " + RelativeToResources(mCurrentXmlFile) + " : " + error.what();
        CLog::GetInstance().Log("gui", LogLevel::Error, mLastError);
        result = false;
    }
    catch (...)
    {
        mLastError = "[XML] Error on parse file " + RelativeToResources(mCurrentXmlFile);
        CLog::GetInstance().Log("gui", LogLevel::Error, mLastError);
        result = false;
    }
    if (result)
        mLastError.clear();
    mCurrentXmlFile.clear();
    mOpenFiles.clear();
    mShared.GetExpansionBudget().Stop();
    return result;
}

void UIBuilder::SetOpenGLBackground(const std::string& name)
{
    // A secondary slot builds under a component of the main view: its root
    // view is the one registered under the root's name.
    SmartComponent* view = mSlotIndex == 0 ? mRootComponent : FindComponentByName(Text(kRootComponentName));
    auto* host = dynamic_cast<IOpenGLBackgroundHost*>(view);
    if (name.empty() || host == nullptr)
        return;
    host->SetOpenGLBackground(dynamic_cast<IOpenGLBackground*>(mRootComponent->FindChild(name, true)));
}

void UIBuilder::RunPostBuildPhases()
{
    AttachMessageManager();
    {
        // The actions hear of the loaded GUI after every component has
        // settled, and before any component's late initialisation.
        CTiming timing("InitAfterAllGUILoaded", LogLevel::Info, "timing");
        for (const auto& entry : mShared.GetComponents())
            if (auto* component = dynamic_cast<SmartComponent*>(entry.second))
                component->InitAfterAllGUILoaded();
        mNodes->NotifyActionsAllGuiLoaded();
        mNodes->BuildAccessibilityLayers();
        if (!IsTestModule())
            KeepBuiltComponents();
    }
    {
        CTiming timing("InitAsynchronouslyAtTheEnd (not asynchronous for now)", LogLevel::Info, "timing");
        for (const auto& entry : mShared.GetComponents())
            if (auto* component = dynamic_cast<SmartComponent*>(entry.second))
                component->InitAsynchronouslyAtTheEnd();
    }
    ConnectScaleCorners();
}

void UIBuilder::AttachMessageManager()
{
    if (mRootComponent == nullptr)
        return;
    SmartComponent* manager = mNodes->GetOwnedMessageManager();
    mNodes->AttachMessageManager(*mRootComponent);
    // Attached last, the manager prepares its pop-up once it has its parent.
    if (manager != nullptr && mNodes->GetOwnedMessageManager() == nullptr)
        manager->UpdateAfterChildrenLoading();
}

void UIBuilder::ConnectScaleCorners()
{
    for (const auto& entry : mShared.GetComponents())
        if (auto* corner = dynamic_cast<IResolutionSwitcher*>(entry.second))
            corner->SetResolutions({[this]
                                    {
                                        std::vector<int> widths;
                                        for (const ResolutionEntry& resolution : mResolutions)
                                            widths.push_back(resolution.width);
                                        return widths;
                                    },
                                    [this](std::size_t index)
                                    {
                                        if (index < mResolutions.size())
                                            SetResolution(mResolutions[index].name);
                                    }});
}

bool UIBuilder::BuildSharedComponentsNode(const Node* element)
{
    // A new GUI starts without the previous one's shared objects.
    CTiming timing("UIBuilder::BuildSharedComponentsNode", LogLevel::Info, "timing");
    return mNodes->BuildSharedComponentsNode(element);
}

bool UIBuilder::BuildComponentsNode(const Node& element, SmartComponent& parent, int depth)
{
    return mNodes->BuildComponentsNode(element, parent, depth);
}

bool UIBuilder::BuildComponentNode(const Node& element, SmartComponent& parent, int depth)
{
    mNodes->BuildComponentNode(element, parent, depth);
    return true;
}

std::unique_ptr<SmartComponent>
UIBuilder::CreateComponent(const Node& /*element*/, const std::string& /*tag*/, const std::string& /*name*/)
{
    return nullptr;
}

bool UIBuilder::BuildActionsNode(const Node& element)
{
    return mNodes->BuildActionsNode(element);
}

SmartComponent& UIBuilder::AddComponent(SmartComponent& parent, std::unique_ptr<SmartComponent> component,
                                        const Node& element)
{
    return mNodes->AttachAndRegisterComponent(parent, std::move(component), element);
}

SmartComponent* UIBuilder::GetComponentFromAttribute(const rapidxml::xml_attribute<>* attribute,
                                                     const std::string& attributeName,
                                                     const std::string& nodeDescription, bool required)
{
    if (attribute == nullptr)
    {
        if (required)
            QUENMAR_THROW("Attribute (" + attributeName + ") required not defined");
        return nullptr;
    }
    const std::string name = mShared.ResolveConstants({attribute->value(), attribute->value_size()});
    SmartComponent* component = FindComponentByName(name);
    if (component == nullptr)
        QUENMAR_THROW("Widget (" + name + ") not found on node " + nodeDescription);
    return component;
}

void UIBuilder::WriteUsedComponentsFile() const
{
    if (!IsRecordingUsedTags())
        return;
    const std::filesystem::path gui(mGuiFile);
    const std::string path =
        gui.parent_path().string() + "/" + "usedcomponents_" + gui.stem().string() + ".csv";
    CLog::GetInstance().Log("description", LogLevel::Notice, "Record all used components on file ", path);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const std::string& tag : GetUsedTags())
        out << tag << ",";
}

bool UIBuilder::CreateSliderComponent(std::unique_ptr<SmartComponent>& widget, const Node& element,
                                      const std::string& tag, const std::string& name)
{
    return GetNodeBuilder().CreateStandardSlider(widget, element, tag, name);
}

void UIBuilder::HideTooltip(int delayMs)
{
    if (IBuildTooltips* text = mNodes->GetTextTooltipManager(); text != nullptr)
        text->HideTooltip(delayMs);
    if (IBuildTooltips* param = mNodes->GetParamTooltipManager(); param != nullptr)
        param->HideTooltip(delayMs);
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
