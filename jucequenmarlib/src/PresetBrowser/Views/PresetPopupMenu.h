#pragma once

#include "Preset/IPresetManager.h"
#include "Preset/PresetDataId.h"
#include "PresetBrowser/PresetBrowserPlaces.h"
#include "Preset/Catalogue/InstrumentCatalogue.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

class PresetManager;
class PresetBrowserController;

/// A menu of the database's presets: the pack menu ("All Packs", then a
/// types menu per factory pack and per user pack) or the types menu ("All
/// Presets", the "Filter" section of the browser's list, then a submenu per
/// type, subtype or characteristic section). Every preset item's id indexes
/// the item table of the last build; a choice turns the id back into the
/// preset and its part. Rebuilt from the database at each opening. Message
/// thread only.
class PresetPopupMenu : public IPresetManager::IListener
{
public:
    /// Which presets are plain items.
    enum Mode : int
    {
        eModeSingle = 0,
        eModeMulti = 1,
        eModeAll = 2,
    };
    enum Kind : int
    {
        eKindPacks = 0,
        eKindTypes = 1,
    };
    /// The factory filter of the queries.
    enum FactoryFilter : int
    {
        eFactoryOnly = 0,
        eUserOnly = 1,
        eFactoryAndUser = 2,
    };
    /// The instrument id that stands for every instrument.
    static constexpr int kAnyInstrument = static_cast<int>(PresetBrowserPlaces::kAllInstruments);
    /// The part of an item of the "Filter" section.
    static constexpr int kFilterPart = -1;
    /// What a build that shows nothing returns.
    static constexpr int kNotShown = -1;
    static constexpr int kMaxColumns = 5;

    struct Item
    {
        PresetDataId mId;
        int mPart = 0;
    };
    /// Characteristics that must all be present ("A+B"), and further lists
    /// of them added to the section's own.
    struct CharacteristicSection
    {
        std::string mExpression;
        std::vector<std::string> mSubExpressions;
        bool operator==(const CharacteristicSection& other) const
        {
            return mExpression == other.mExpression && mSubExpressions == other.mSubExpressions;
        }
    };

    /// The manager outlives the menu; the menu listens to it while it lives.
    PresetPopupMenu(PresetManager* manager, int mode, bool displayMultiChild);
    ~PresetPopupMenu() override;
    PresetPopupMenu(const PresetPopupMenu&) = delete;
    PresetPopupMenu& operator=(const PresetPopupMenu&) = delete;

    /// "Sec;Sec2+X[Sub|Default;Defaults": sections, their sub-expressions
    /// after "[", and after "|" the sub-expressions of sections without any.
    static std::vector<CharacteristicSection> ParseCharacteristicSections(const std::string& text);
    void SetDisplayOptions(bool showSubtype, const std::string& sections, bool preserveTypeOrder);
    void SetShowSubtypeForTypes(std::vector<std::string> types) { mShowSubtypeForTypes = std::move(types); }

    /// Builds the menu of `kind` (the item table with it); an empty menu for
    /// another kind. Throws std::runtime_error without a browser controller.
    juce::PopupMenu BuildPopupMenu(int kind);
    /// Rebuilds the item table only; returns kNotShown.
    int RebuildItems(int kind);
    /// Builds and shows the menu without waiting; `done` gets what
    /// ChooseResult made of the result, unless the menu object is gone.
    void ShowPopupMenuAsync(int kind, std::function<void(int)> done);
    /// Takes a menu result: 0 or less unchanged (nothing chosen), an id
    /// outside the table 0 (logged), else the id, and the item becomes the
    /// selection.
    int ChooseResult(int result);

    void SetSelectedPreset(const PresetDataId& id, int part)
    {
        mSelectedPreset = id;
        mSelectedPart = part;
    }
    const PresetDataId& GetSelectedPreset() const { return mSelectedPreset; }
    int GetSelectedPart() const { return mSelectedPart; }
    void SetAttachComponent(juce::Component* component) { mAttach = component; }
    void SetShowFilterSection(bool show) { mShowFilterSection = show; }
    int GetAllPresetsItemCount() const { return mAllPresetsItemCount; }
    int GetFilterItemCount() const { return mFilterItemCount; }
    const std::vector<Item>& GetItemTable() const { return mItems; }
    /// Which presets are plain items (a Mode).
    int GetMode() const { return mMode; }

    /// The ids of the last build no longer stand for the manager's presets.
    void PresetManagerChanged() override { mItems.clear(); }
    void CurrentPresetChanged() override {}

private:
    PresetBrowserController& RequireController() const;
    void ChooseInstrument();
    juce::PopupMenu BuildPackMenu();
    juce::PopupMenu BuildTypesMenu(const std::string& pack, int factoryFilter);
    juce::PopupMenu FillPresetMenu(const std::string& pack, int factoryFilter, const std::string& type,
                                   const std::string& subtype,
                                   const std::vector<std::string>& characteristics);
    void AddPresetItems(const std::vector<PresetDataId>& presets, juce::PopupMenu& menu);
    void AddFilterItems(juce::PopupMenu& menu);
    bool IsSelected(const PresetDataId& id) const;
    bool IsBrowserBusy() const;

    PresetManager* mPresetManager;
    int mMode;
    bool mDisplayMultiChild;
    int mInstrumentId = kMultiHostInstrumentId;
    int mQueryMode = eModeAll;
    bool mShowFilterSection = true;
    bool mShowSubtype = false;
    std::vector<CharacteristicSection> mSections;
    std::vector<std::string> mShowSubtypeForTypes;
    bool mPreserveTypeOrder = false;
    PresetDataId mSelectedPreset;
    int mSelectedPart = 0;
    std::vector<Item> mItems;
    int mFilterItemCount = 0;
    int mAllPresetsItemCount = 0;
    juce::Component* mAttach = nullptr;
    /// Shown menus hold a weak reference: their result is dropped once the object is gone.
    std::shared_ptr<PresetPopupMenu*> mAlive = std::make_shared<PresetPopupMenu*>(this);
};

} // namespace Quenmar::JuceQuenmarLib
