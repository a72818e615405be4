#include "PresetBrowser/Views/SimpleBrowserToolbarPreset.h"

#include "DeclarativeCore/SShared.h"
#include "Preset/PresetManager.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "log/CLog.h"
#include "widgets/buttons/Button.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
/// Presets of every mode, factory and user banks alike.
constexpr int kAnyMode = 2;
constexpr int kAnyBankKind = 2;

std::string FirstSelected(const SmartFilledController& filter)
{
    const std::vector<std::string> names = filter.GetSelectedNames();
    return names.empty() ? std::string() : names.front();
}
} // namespace

std::unique_ptr<DeclarativeUI::SmartComponent>
SimpleBrowserToolbarPreset::Create(const rapidxml::xml_node<>& node, const std::string& name,
                                   DeclarativeUI::SShared& shared)
{
    // Built from the builder context as the full toolbar is: its slot and the GUI's playlists flag.
    return CreateAs<SimpleBrowserToolbarPreset>(node, name, shared);
}

std::optional<SimpleBrowserToolbarPreset::FilterMenu> SimpleBrowserToolbarPreset::BuildFilterMenu() const
{
    PresetBrowserController* controller = GetConnectedController();
    if (controller == nullptr)
    {
        CLog::GetInstance().Log("gui", LogLevel::Error, IPresetManager::kNoBrowserControllerText);
        return std::nullopt;
    }
    const auto own = static_cast<int>(PresetBrowserController::kOwnInstrumentId);
    FilterMenu menu;
    menu.mBanks = controller->GetBankNames(kAnyBankKind, kAnyMode, own);
    menu.mTypes = controller->GetTypeNames(kAnyMode, "", kAnyBankKind, own);
    const std::string bank = FirstSelected(controller->GetPacksFilter());
    const std::string type = FirstSelected(controller->GetTypesFilter());

    juce::PopupMenu banks;
    int id = kFirstBankItem;
    for (const std::string& name : menu.mBanks)
        banks.addItem(id++, name, true, mMenuFilterKind == eFilterBank && name == bank);
    juce::PopupMenu types;
    for (const std::string& name : menu.mTypes)
        types.addItem(id++, name, true, mMenuFilterKind == eFilterType && name == type);

    const bool nothingToChoose = menu.mBanks.empty() && menu.mTypes.empty();
    menu.mMenu.addItem(kAllItem, "ALL", true, mMenuFilterKind == eFilterAll || nothingToChoose);
    menu.mMenu.addSeparator();
    menu.mMenu.addSubMenu("Banks", banks);
    menu.mMenu.addSubMenu("Types", types);
    if (IsInlineDelete())
    {
        menu.mMenu.addItem(kDeleteItem, "Delete current");
        menu.mMenu.addSeparator();
    }
    return menu;
}

void SimpleBrowserToolbarPreset::SelectOnly(bool bank, const std::string& name)
{
    PresetBrowserController* controller = GetConnectedController();
    if (controller == nullptr)
        return;
    const std::vector<std::string> chosen = name.empty() ? std::vector<std::string>() : std::vector{name};
    controller->GetPacksFilter().SetSelectedNames(bank ? chosen : std::vector<std::string>(), false);
    controller->GetTypesFilter().SetSelectedNames(bank ? std::vector<std::string>() : chosen, false);
    controller->RefreshPresetList(true, true);
}

void SimpleBrowserToolbarPreset::RunFilterChoice(const FilterMenu& menu, int item)
{
    if (item == 0)
        return;
    if (item < 0)
    {
        // The confirmation reads the displayed preset when it is answered.
        RequestDelete();
        return;
    }
    const int firstType = menu.FirstTypeItem();
    const int end = firstType + static_cast<int>(menu.mTypes.size());
    if (item == kAllItem)
    {
        mMenuFilterKind = eFilterAll;
        SelectOnly(true, "");
    }
    else if (item >= kFirstBankItem && item < firstType)
    {
        mMenuFilterKind = eFilterBank;
        SelectOnly(true, menu.mBanks[static_cast<std::size_t>(item - kFirstBankItem)]);
    }
    else if (item >= firstType && item < end)
    {
        mMenuFilterKind = eFilterType;
        SelectOnly(false, menu.mTypes[static_cast<std::size_t>(item - firstType)]);
    }
}

void SimpleBrowserToolbarPreset::OnPresetNameClicked()
{
    DeclarativeUI::SmartComponent* name = GetNameComponent();
    if (name == nullptr)
        return;
    std::optional<FilterMenu> built = BuildFilterMenu();
    if (!built)
        return;
    auto* button = dynamic_cast<Button*>(name);
    if (button != nullptr)
        button->SetToggleState(true);
    auto menu = std::make_shared<FilterMenu>(std::move(*built));
    juce::Component::SafePointer<juce::Component> self(this);
    // Shown without waiting: a host's run loop must keep turning under it.
    menu->mMenu.showMenuAsync(juce::PopupMenu::Options()
                                  .withTargetComponent(name)
                                  .withMinimumWidth(name->getWidth())
                                  .withMaximumNumColumns(kMaxMenuColumns),
                              [self, menu](int item)
                              {
                                  auto* toolbar =
                                      dynamic_cast<SimpleBrowserToolbarPreset*>(self.getComponent());
                                  if (toolbar == nullptr)
                                      return;
                                  if (auto* shown = dynamic_cast<Button*>(toolbar->GetNameComponent()))
                                      shown->SetToggleState(false);
                                  toolbar->RunFilterChoice(*menu, item);
                              });
}

} // namespace Quenmar::JuceQuenmarLib
