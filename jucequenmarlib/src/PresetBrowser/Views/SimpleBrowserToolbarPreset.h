#pragma once

#include "PresetBrowser/Views/BrowserToolbarPreset.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// The preset toolbar of GUIs without the full browser panel
/// ("simple_browser_toolbar_preset"): a click on the preset's name shows a
/// small menu that narrows the browser's result list to one bank or one
/// type (and, with "inline-delete", deletes the displayed preset); previous
/// and next then step through the narrowed list. Everything else is the
/// preset toolbar's.
class SimpleBrowserToolbarPreset : public BrowserToolbarPreset
{
public:
    /// What the last menu choice narrowed the list to.
    enum FilterKind : int
    {
        eFilterAll = 0,
        eFilterBank = 1,
        eFilterType = 2,
    };
    static constexpr int kAllItem = 1;
    static constexpr int kFirstBankItem = 2;
    /// Below zero: no bank or type item ever has it.
    static constexpr int kDeleteItem = -1;
    /// The widest the menu grows, in columns.
    static constexpr int kMaxMenuColumns = 5;

    /// The menu with the bank and type names its items stand for.
    struct FilterMenu
    {
        juce::PopupMenu mMenu;
        std::vector<std::string> mBanks;
        std::vector<std::string> mTypes;
        /// The result id of the first type item.
        int FirstTypeItem() const { return kFirstBankItem + static_cast<int>(mBanks.size()); }
    };

    using BrowserToolbarPreset::BrowserToolbarPreset;

    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    /// The menu as it stands now; none without a browser controller (logged).
    std::optional<FilterMenu> BuildFilterMenu() const;
    /// Runs the menu's result `item` (0: dismissed) on the names it was built with.
    void RunFilterChoice(const FilterMenu& menu, int item);
    int GetMenuFilterKind() const { return mMenuFilterKind; }

protected:
    void OnPresetNameClicked() override;

private:
    void SelectOnly(bool bank, const std::string& name);

    int mMenuFilterKind = eFilterAll;
};

} // namespace Quenmar::JuceQuenmarLib
