#include "PresetBrowser/Views/PresetBrowserTags.h"

#include "DeclarativeUI/TagCreators.h"
#include "PresetBrowser/Views/BrowserCombobox.h"
#include "PresetBrowser/Views/BrowserToolbarPreset.h"
#include "PresetBrowser/Views/DropPresetComponent.h"
#include "PresetBrowser/Views/EditableButton.h"
#include "PresetBrowser/Views/EditableSmartFilledComponent.h"
#include "PresetBrowser/Views/PresetBrowser.h"
#include "PresetBrowser/Views/PresetBrowserResultList.h"
#include "PresetBrowser/Views/PresetInfoViewer.h"
#include "PresetBrowser/Views/PresetLoaderComponent.h"
#include "PresetBrowser/Views/PresetMultiLoaderComponent.h"
#include "PresetBrowser/Views/PresetSavePopup.h"
#include "PresetBrowser/Views/SearchResultDialog.h"
#include "PresetBrowser/Views/SimpleBrowserToolbarPreset.h"
#include "PresetBrowser/Views/SimpleFilledComponent.h"
#include "PresetBrowser/Views/SmartFilledBank.h"
#include "PresetBrowser/Views/SmartFilledTypes.h"
#include "PresetBrowser/Views/SmartFilledWithImage.h"
#include "PresetBrowser/Views/SmartSearchBarPresetBrowser.h"
#include "PresetBrowser/Views/TagsListComponent.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

using namespace TagCreators;

/// Widgets of the main slot only ("presetbrowser").
std::unique_ptr<SmartComponent> MainSlotOnly(const ComponentCreation& creation)
{
    return IsSecondarySlot(creation) ? Placeholder(creation) : StandIn(creation);
}

/// The main slot's builder may offer its own toolbar first. A secondary slot
/// always has the real toolbar; the compact product's keeps it without the
/// children its description declares.
std::unique_ptr<SmartComponent> ToolbarPreset(const ComponentCreation& creation)
{
    if (!IsSecondarySlot(creation))
    {
        if (std::unique_ptr<SmartComponent> extra =
                creation.mContext.CreateExtraComponent(creation.mElement, creation.mName))
            return extra;
    }
    else if (creation.mContext.GetProductName() == kCompactToolbarProduct)
    {
        creation.mBuildChildren = 0;
    }
    return BrowserToolbarPreset::Create(creation.mElement, creation.mName, creation.mContext.GetRegistry());
}

/// "preset-viewer": the information viewer of the main slot; a secondary
/// slot keeps a placeholder.
std::unique_ptr<SmartComponent> InfoViewer(const ComponentCreation& creation)
{
    if (IsSecondarySlot(creation))
        return Placeholder(creation);
    return PresetInfoViewer::Create(creation.mName, creation.mContext.GetRegistry());
}

/// "simple_browser_toolbar_preset": the toolbar whose name opens a bank and type menu.
std::unique_ptr<SmartComponent> SimpleToolbarPreset(const ComponentCreation& creation)
{
    return SimpleBrowserToolbarPreset::Create(creation.mElement, creation.mName,
                                              creation.mContext.GetRegistry());
}

/// "presetbrowser": the browser panel of the main slot; without a browser
/// controller (a preset database that could not be opened) a stand-in.
std::unique_ptr<SmartComponent> PresetBrowserPanel(const ComponentCreation& creation)
{
    if (IsSecondarySlot(creation))
        return MainSlotOnly(creation);
    return FromRegistryOrStandIn<PresetBrowser>(creation);
}

/// "preset-save-popup": the save dialog; the legacy product's secondary
/// slots keep an empty placeholder.
std::unique_ptr<SmartComponent> SavePopup(const ComponentCreation& creation)
{
    if (IsLegacySecondarySlot(creation))
        return Placeholder(creation);
    return PresetSavePopup::Create(creation.mElement, creation.mName, creation.mContext.GetRegistry());
}

/// "editablebutton": the browser's button with an editable label.
std::unique_ptr<SmartComponent> EditableButtonKind(const ComponentCreation& creation)
{
    return CreateEditableButton(creation.mElement, creation.mName, creation.mContext.GetRegistry());
}

/// "tagslistcomponent": refused without a preset browser controller.
std::unique_ptr<SmartComponent> TagsListComponentKind(const ComponentCreation& creation)
{
    return TagsListComponent::Create(creation.mElement, creation.mName, creation.mContext.GetRegistry());
}

const ComponentTagRow kComponentRows[] = {
    {"browsercombobox", "BrowserCombobox", FromRegistry<BrowserCombobox>, 0},
    {"browser_toolbar_preset", "BrowserToolbarPreset", ToolbarPreset, 0},
    {"droppresetcomponent", "DropPresetComponent", FromRegistry<DropPresetComponent>, 0},
    {"editablebutton", "EditableButton", EditableButtonKind, 0},
    {"editablesmartfilledcomponent", "EditableSmartFilledComponent",
     FromRegistry<EditableSmartFilledComponent>, 0},
    {"preset-viewer", "PresetInfoViewer", InfoViewer, 0},
    {"presetbrowser", "PresetBrowser", PresetBrowserPanel, 0},
    {"presetbrowserresultlist", "PresetBrowserResultList", FromRegistry<PresetBrowserResultList>, 0},
    {"preset-save-popup", "PresetSavePopup", SavePopup, 0},
    {"presetloader", "PresetLoaderComponent", FromRegistry<PresetLoaderComponent>, 0},
    {"presetmultiloader", "PresetMultiLoaderComponent", FromRegistry<PresetMultiLoaderComponent>, 0},
    {"search-result-dialog", "SearchResultDialog", FromRegistry<SearchResultDialog>, 0},
    {"simple_browser_toolbar_preset", "SimpleBrowserToolbarPreset", SimpleToolbarPreset, 0},
    {"simplefilledcomponent", "SimpleFilledComponent", FromRegistry<SimpleFilledComponent>, 0},
    {"smartfilledbankimage", "SmartFilledBankImage", FromRegistry<SmartFilledBankImage>, 0},
    {"smartfilledcomponent", "SmartFilledComponent", FromRegistry<SmartFilledComponent>, 0},
    {"smartfilledtypes", "SmartFilledTypes", FromRegistry<SmartFilledTypes>, 0},
    {"smartfilledwithimage", "SmartFilledWithImage", FromRegistry<SmartFilledWithImage>, 0},
    {"smartsearchbarpresetbrowser", "SmartSearchBarPresetBrowser", FromRegistry<SmartSearchBarPresetBrowser>,
     0},
    {"tagslistcomponent", "TagsListComponent", TagsListComponentKind, 0},
};

} // namespace

TagSpans PresetBrowserTags()
{
    return {kComponentRows, {}};
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
