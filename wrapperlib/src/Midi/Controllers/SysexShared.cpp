#include "wrapperlib/src/Midi/Controllers/SysexShared.h"

#include "wrapperlib/src/Midi/Controllers/ISysexAction.h"
#include "wrapperlib/src/Midi/Controllers/SysexComponent.h"
#include "wrapperlib/src/Midi/Controllers/OutputHWManager.h"
#include "wrapperlib/src/Midi/Controllers/Tsk3BrowseFiltersScreen.h"
#include "wrapperlib/src/Midi/Controllers/Tsk3BrowsePresetsScreen.h"
#include "wrapperlib/src/Midi/Controllers/Tsk3Browser.h"
#include "wrapperlib/src/Midi/Controllers/Tsk3MoreMenu.h"
#include "wrapperlib/src/Midi/Controllers/Tsk3PlaylistView.h"
#include "wrapperlib/src/Midi/Controllers/Tsk3ParamControlScreen.h"
#include "wrapperlib/src/Midi/Controllers/Tsk3Popup.h"
#include "wrapperlib/src/Midi/Controllers/Tsk3Screen2L.h"
#include "wrapperlib/src/Midi/Controllers/Tsk3SysexButton.h"
#include "wrapperlib/src/Midi/Controllers/Tsk3SysexButtonControlled.h"

#include "error/CException.h"
#include "Utils/XMLUtils.h"

namespace Quenmar::WrapperLib
{

namespace
{
template <class Map> auto LookUp(const Map& map, const std::string& name)
{
    const auto found = map.find(name);
    if (found == map.end())
        QUENMAR_THROW("[SYXML] '" + name + "' not found in components and actions.");
    return found->second;
}
} // namespace

SysexShared::SysexShared(OutputHWManager* manager, SysexComponent& root) : mManager(manager), mRoot(root)
{
    AddCreator("syxcomponent", [](SysexShared&, const Node&, const std::string& title)
               { return std::make_unique<SysexComponent>(title); });
    AddCreator(
        "tsk3_browser",
        [](SysexShared& builder, const Node&, const std::string& title) -> std::unique_ptr<SysexComponent>
        {
            if (builder.GetManager() == nullptr)
                return nullptr;
            return std::make_unique<Tsk3Browser>(title, *builder.GetManager());
        });
    AddCreator("tsk3_screen2l",
               [](SysexShared& builder, const Node& element,
                  const std::string& title) -> std::unique_ptr<SysexComponent>
               {
                   if (builder.GetManager() == nullptr)
                       return nullptr;
                   auto page = std::make_unique<Tsk3Screen2L>(title, *builder.GetManager());
                   page->SetScreenAttributes(element, builder);
                   return page;
               });
    AddCreator("tsk3_popup",
               [](SysexShared& builder, const Node& element,
                  const std::string& title) -> std::unique_ptr<SysexComponent>
               {
                   if (builder.GetManager() == nullptr)
                       return nullptr;
                   return Tsk3Popup::Create(element, title, builder, *builder.GetManager());
               });
    AddCreator("tsk3_browse_presets",
               [](SysexShared& builder, const Node& element,
                  const std::string& title) -> std::unique_ptr<SysexComponent>
               {
                   if (builder.GetManager() == nullptr)
                       return nullptr;
                   const bool hotswap = XMLUtils::GetBoolAttribute("is-hotswap-slot", &element, nullptr,
                                                                   false, builder.GetDoubleConstants());
                   auto page =
                       std::make_unique<Tsk3BrowsePresetsScreen>(title, *builder.GetManager(), hotswap);
                   page->SetScreenAttributes(element, builder);
                   return page;
               });
    AddCreator(
        "tsk3_browse_filters",
        [](SysexShared& builder, const Node&, const std::string& title) -> std::unique_ptr<SysexComponent>
        {
            if (builder.GetManager() == nullptr)
                return nullptr;
            return std::make_unique<Tsk3BrowseFiltersScreen>(title, *builder.GetManager());
        });
    AddCreator(
        "tsk3_playlist_view",
        [](SysexShared& builder, const Node&, const std::string& title) -> std::unique_ptr<SysexComponent>
        {
            if (builder.GetManager() == nullptr)
                return nullptr;
            return std::make_unique<Tsk3PlaylistView>(title, *builder.GetManager());
        });
    AddCreator(
        "tsk3_more_menu",
        [](SysexShared& builder, const Node&, const std::string& title) -> std::unique_ptr<SysexComponent>
        {
            if (builder.GetManager() == nullptr)
                return nullptr;
            return std::make_unique<Tsk3MoreMenu>(title, *builder.GetManager(), false);
        });
    AddPageCreator<Tsk3EditPresetScreen>("tsk3_edit_preset");
    AddPageCreator<Tsk3KeyboardSettingsScreen>("tsk3_keyboard_settings");
    AddCreator("tsk3_button",
               [](SysexShared& builder, const Node& element, const std::string& title)
               {
                   auto button = std::make_unique<Tsk3SysexButton>(title);
                   button->SetAttributes(element, builder);
                   return button;
               });
    AddCreator("tsk3_buttoncontrolled",
               [](SysexShared& builder, const Node& element,
                  const std::string& title) -> std::unique_ptr<SysexComponent>
               {
                   if (builder.GetManager() == nullptr)
                       return nullptr;
                   return Tsk3SysexButtonControlled::Create(element, title, builder);
               });
    AddCreator("tsk3_back_button",
               [](SysexShared& builder, const Node& element, const std::string& title)
               {
                   auto button = std::make_unique<Tsk3BackButton>(title);
                   button->SetAttributes(element, builder);
                   button->SetMonostable(true);
                   return button;
               });
}

SysexShared::~SysexShared() = default;

JuceQuenmarLib::DeclarativeUI::Signals* SysexShared::GetSignalsOf(const std::string& name)
{
    return LookUp(mSignalsByName, name);
}

JuceQuenmarLib::DeclarativeUI::Slots* SysexShared::GetSlotsOf(const std::string& name)
{
    return LookUp(mSlotsByName, name);
}

const SysexShared::Creator* SysexShared::FindCreator(const std::string& tag) const
{
    const auto found = mCreators.find(tag);
    return found != mCreators.end() ? &found->second : nullptr;
}

void SysexShared::RegisterComponent(SysexComponent& component)
{
    mNamedComponents[component.GetName()] = &component;
    mSignalsByName[component.GetName()] = &component;
    mSlotsByName[component.GetName()] = &component;
}

bool SysexShared::RegisterAction(ISysexAction& action)
{
    if (!mNamedActions.emplace(action.GetName(), &action).second)
        return false;
    mSignalsByName[action.GetName()] = &action;
    mSlotsByName[action.GetName()] = &action;
    return true;
}

ISysexAction& SysexShared::AddOwnedAction(std::unique_ptr<ISysexAction> action)
{
    mOwnedActions.push_back(std::move(action));
    return *mOwnedActions.back();
}

SysexComponent* SysexShared::FindComponent(const std::string& name) const
{
    const auto found = mNamedComponents.find(name);
    return found != mNamedComponents.end() ? found->second : nullptr;
}

} // namespace Quenmar::WrapperLib
