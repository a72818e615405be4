#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "Editor/Tags/ComposedTags.h"
#include "debug/DebugTool/DebugWindow.h"
#include "debug/Tools/WidgetEditorConnection.h"
#include "Editor/Builder/SkinLoader.h"
#include "Editor/Views/DeveloperMode.h"
#include "PresetBrowser/Views/BrowserToolbarPreset.h"

#include <fstream>
#include <iomanip>
#include <sstream>

#include "KnownFolders.h"
#include "error/CException.h"
#include "log/LogHelpers.h"
#include "wrapperlib/src/GUI/JucedViewComp.h"
#include "wrapperlib/src/Macros/Views/MacroContentPanel.h"
#include "wrapperlib/src/Macros/Views/ParamSelector.h"
#include "wrapperlib/src/Params/IParamManager.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/GuiParams/JucedGuiParamController.h"
#include "wrapperlib/src/Params/ParamDescriptor.h"
#include "wrapperlib/src/Params/ParamId.h"
#include "wrapperlib/src/Params/WrapperLibLog.h"

namespace Quenmar::WrapperLib
{

JucedUIBuilder::JucedUIBuilder(IParamManager& manager, ParamMappingMgr* mappings,
                               JuceQuenmarLib::IPresetManager* presetManager,
                               JuceQuenmarLib::DeclarativeUI::SmartComponent* root, std::uint32_t slot)
    : UIBuilder(JuceQuenmarLib::DeclarativeUI::ComposedTagTable(), presetManager, root, slot),
      mManager(manager), mMappings(mappings), mControllers(manager)
{
    // The debug window this builder makes opens the widget editor through these hooks.
    JuceQuenmarLib::Debug::ConnectWidgetEditor();
}

std::unique_ptr<JuceQuenmarLib::DeclarativeUI::DebugToolWindow>
JucedUIBuilder::CreateDebugWindow(bool openWidgetEditor)
{
    return std::make_unique<JuceQuenmarLib::Debug::DebugWindow>(GetPresetManager(), openWidgetEditor);
}

JucedUIBuilder::~JucedUIBuilder()
{
    // A toolbar that outlives this builder loses its link.
    if (JuceQuenmarLib::BrowserToolbarPreset* toolbar = mToolbarComponents.GetToolbarPreset())
        toolbar->SetGuiLink(nullptr);
}

void JucedUIBuilder::KeepBuiltComponents()
{
    mToolbarComponents.Fill(GetShared().GetComponents());
    JuceQuenmarLib::BrowserToolbarPreset* toolbar = mToolbarComponents.GetToolbarPreset();
    if (toolbar == nullptr)
        return;
    toolbar->SetGuiLink(&mToolbarLink);
    toolbar->SetStandalone(mStandaloneHost);
    toolbar->SetHostKind(mHostKind);
    toolbar->SetOpeningPresetPath(mOpeningPresetPath);
}

std::optional<std::string> JucedUIBuilder::GetStoredSkin() const
{
    std::string skin;
    const JuceQuenmarLib::IPresetManager* presets = GetPresetManager();
    if (presets != nullptr &&
        presets->GetSlotSetting(JuceQuenmarLib::DeclarativeUI::SkinLoader::kSkinConstant, skin,
                                GetSlotIndex()))
        return skin;
    return std::nullopt;
}

std::uint32_t JucedUIBuilder::GetInstrumentId() const
{
    return mManager.SlotInstrument(GetSlotIndex());
}

std::unique_ptr<JucedUIBuilder::IParameterController>
JucedUIBuilder::CreateParamController(int paramId, IViewOwner* owner, IViewControlled* view)
{
    return mControllers.CreateParamController(paramId, owner, view);
}

void JucedUIBuilder::RetargetParamController(IParameterController& controller, int paramId,
                                             IViewControlled* view)
{
    mControllers.RetargetParamController(controller, paramId, view);
}

int JucedUIBuilder::ResolveParamId(const std::string& componentName, const std::string& parameterText,
                                   bool& internal)
{
    const std::optional<uint32_t> index = GetParamIdFromName(GetInstrumentId(), parameterText);
    if (index)
    {
        const ParamId id = *index + GetSlotIndex() * kParamIdsPerSlot;
        internal = IsInternalParamId(id);
        return static_cast<int>(id);
    }
    if ((mBuildFlags & kFlagStrictParams) != 0)
        throw CException(std::string(internal ? "Internal" : "Vst") + " Parameter (name:" + parameterText +
                             ",idx:-1) not defined for component " + componentName,
                         __FILE__, __LINE__);
    return -1;
}

std::unique_ptr<JuceQuenmarLib::DeclarativeUI::SmartComponent>
JucedUIBuilder::CreateComponent(const Node& element, const std::string& tag, const std::string& name)
{
    if (tag == kParamSelectorTag)
        return ParamSelector::Create(element, name, mMappings, GetShared(),
                                     dynamic_cast<JucedViewComp*>(GetRootComponent()));
    if (tag == kMacroContentPanelTag)
        return MacroContentPanel::Create(element, name, mMappings);
    return nullptr;
}

std::string JucedUIBuilder::MakeParamList(bool includeMidiHelpers) const
{
    std::ostringstream list;
    list.imbue(std::locale::classic());
    const InstrumentParamDesc* desc = GetInstrumentParamDesc(GetInstrumentId());
    if (desc == nullptr)
        return {};
    const ParamId slotBase = GetSlotIndex() * kParamIdsPerSlot;
    const auto write = [&](const ParamDescriptor& descriptor, ParamId id, ParamId listedId)
    {
        float value = 0.0f;
        try
        {
            value = mManager.GetParamFloatValue(id);
        }
        catch (const std::exception&)
        {
            value = descriptor.GetDefaultFloat();
        }
        list << "Param: " << std::left << std::setw(kParamListColumn) << descriptor.mName
             << " - Id:" << std::setw(kParamListColumn) << listedId
             << " - Val: " << std::setw(kParamListColumn) << value << "\n";
        for (const std::string& item : descriptor.GetItemList().mItems)
            list << " ---- " << item << "\n";
    };
    uint32_t index = 0;
    for (const ParamDescriptor& descriptor : desc->GetVstParamDescriptors())
    {
        if (includeMidiHelpers || descriptor.mName.find(kMidiHelperMarker) == std::string::npos)
            write(descriptor, slotBase + index, index);
        ++index;
    }
    index = 0;
    for (const ParamDescriptor& descriptor : desc->GetInternalParamDescriptors())
    {
        write(descriptor, slotBase + (index | kInternalParamBit), index | kInternalParamBit);
        ++index;
    }
    return list.str();
}

void JucedUIBuilder::DumpParams(int includeMidiHelpers)
{
    std::string desktop;
    if (!Platform::GetKnownFolder(Platform::KnownFolder::Desktop, desktop))
        return;
    std::ofstream file(desktop + kParamListFile, std::ios::trunc);
    if (!file)
        return;
    file << MakeParamList(includeMidiHelpers != 0);
    Log().Log("gui", LogLevel::Notice, "Parameters Infos Done");
}

JuceQuenmarLib::IUndoSystem* JucedUIBuilder::GetUndoSystem()
{
    auto* getter = dynamic_cast<JuceQuenmarLib::IUndoSystemGetter*>(&mManager);
    return getter != nullptr ? getter->GetUndoSystem() : nullptr;
}

void JucedUIBuilder::AddUndoSystemListener(JuceQuenmarLib::IUndoSystem::Listener* listener)
{
    if (auto* getter = dynamic_cast<JuceQuenmarLib::IUndoSystemGetter*>(&mManager))
        getter->AddUndoSystemListener(listener);
}

void JucedUIBuilder::RemoveUndoSystemListener(JuceQuenmarLib::IUndoSystem::Listener* listener)
{
    if (auto* getter = dynamic_cast<JuceQuenmarLib::IUndoSystemGetter*>(&mManager))
        getter->RemoveUndoSystemListener(listener);
}

bool JucedUIBuilder::OpenPresetBrowser() const
{
    JuceQuenmarLib::BrowserToolbarPreset* toolbar = mToolbarComponents.GetToolbarPreset();
    if (toolbar == nullptr)
        return false;
    if (!toolbar->IsBrowserShowing())
        toolbar->ToggleBrowser();
    return toolbar->IsBrowserShowing();
}

} // namespace Quenmar::WrapperLib
