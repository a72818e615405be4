#include "PresetBrowser/Views/BrowserToolbarPreset.h"

#include "PresetBrowser/SoundDesign/Views/SoundDesignerWindow.h"
#include "PresetBrowser/Views/PresetBrowser.h"
#include "PresetBrowser/Views/PresetBrowserResultList.h"
#include "PresetBrowser/Views/PresetSavePopup.h"

#include "DeclarativeCore/SShared.h"
#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/Loader/PresetLoadRequest.h"
#include "widgets/panels/ATopLevelComponent.h"
#include "widgets/panels/MessagePopup.h"
#include "dialogs/TextInputPopup.h"
#include "Preset/PresetManager.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "log/CLog.h"
#include "stlutils/Fnv1a.h"
#include "stlutils/utils.h"
#include "log/LogHelpers.h"
#include "error/CException.h"
#include "KnownFolders.h"
#include "encoding/Accessibility.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include <boost/filesystem.hpp>

#include "graphics/QuenmarImageManager.h"
#include "resources/Resources.h"
#include "widgets/buttons/Button.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr const char* kDefaultPresetName = "Default";
constexpr const char* kInternalCategory = "internal";
/// A preset chosen in the menu is checked against the disk and converted as it is read.
constexpr int kMenuLoadReadFlags = 3;
/// Loads of the toolbar go through the loader's thread.
constexpr int kAsynchronousLoad = 1;
constexpr int kWholePreset = 0;
/// The element may ask for any wait between a step and its load.
constexpr int kMaxPresetLoadDelayMs = std::numeric_limits<int>::max();
constexpr const char* kPresetMissingText = "The preset can't be found.";
constexpr int kMainToolbar = 0;
constexpr const char* kEllipsis = "...";
constexpr const char* kPresetInfoSubfolder = "preset_bg";
constexpr const char* kDefaultPresetInfoFolder = "Default/";
constexpr const char* kPresetInfoFile = "PRESET-INFO.png";
constexpr const char* kSizeMacro = "__SIZE__";
/// The folder the file choosers first open in: the user's documents folder,
/// or the home folder where there is none (a chooser opened in a missing
/// folder would offer a file that cannot be written).
boost::filesystem::path FirstChooserFolder()
{
    std::string folder;
    boost::system::error_code error;
    if (Platform::GetKnownFolder(Platform::KnownFolder::Documents, folder) &&
        boost::filesystem::is_directory(folder, error))
        return folder;
    if (!Platform::GetKnownFolder(Platform::KnownFolder::Home, folder))
        folder.clear();
    return folder;
}
} // namespace

BrowserToolbarPreset::BrowserToolbarPreset(const std::string& name, PresetManager* manager,
                                           std::string browserName, int toolbarIndex)
    : SmartComponent(name), ISmartComponentListener(name + "_Listener"), mPresetManager(manager),
      mBrowserName(std::move(browserName)), mLastFolder(FirstChooserFolder()), mToolbarIndex(toolbarIndex),
      mPresetMenu(manager, PresetPopupMenu::eModeAll, true)
{
    RegisterSignalsAndSlots();
    if (mPresetManager != nullptr)
    {
        mPresetManager->AddListener(static_cast<IPresetManager::IListener*>(this));
    }
}

BrowserToolbarPreset::~BrowserToolbarPreset()
{
    stopTimer(kReloadTimer);
    if (mPresetManager != nullptr)
    {
        if (PresetBrowserController* controller = mPresetManager->GetPresetBrowserController())
            controller->ForgetToolbarBrowser(this);
        mPresetManager->RemoveListener(static_cast<IPresetManager::IListener*>(this));
    }
}

std::unique_ptr<DeclarativeUI::SmartComponent> BrowserToolbarPreset::Create(const rapidxml::xml_node<>& node,
                                                                            const std::string& name,
                                                                            DeclarativeUI::SShared& shared)
{
    return CreateAs<BrowserToolbarPreset>(node, name, shared);
}

BrowserToolbarPreset::Creation BrowserToolbarPreset::ReadCreation(const rapidxml::xml_node<>& node,
                                                                  DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    return {dynamic_cast<PresetManager*>(shared.GetPresetManager()),
            XMLUtils::GetStringAttribute("browser", &node, style, kDefaultBrowserName),
            static_cast<int>(shared.GetSlotIndex())};
}

void BrowserToolbarPreset::FinishCreation(const rapidxml::xml_node<>& node, DeclarativeUI::SShared& shared)
{
    const std::string extension = shared.GetStyledAttribute(node, "extension");
    ApplyAttributes(node, shared);
    // The main GUI's toolbar names the files the import dialog offers; a part's GUI leaves them be.
    if (mToolbarIndex == kMainToolbar && mPresetManager != nullptr)
        if (PresetBrowserController* controller = mPresetManager->GetPresetBrowserController())
        {
            controller->SetPresetExtensions(extension, mBackupExtension);
            controller->BuildImportFilePattern();
        }
    mUsingPlaylists = shared.IsUsingPlaylists();
    // Told to the GUI once it is built, before the builder's own pass over its widgets.
    mIsStandalone = shared.IsStandalone();
}

void BrowserToolbarPreset::ApplyAttributes(const rapidxml::xml_node<>& node,
                                           const DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    if (XMLUtils::HasAttribute("inline-delete", &node, style))
        mInlineDelete = XMLUtils::GetPlainBoolAttribute("inline-delete", &node, style, false);
    mPresetLoadDelay =
        XMLUtils::GetIntAttributeWithMax("preset-load-delay", &node, style, kDefaultPresetLoadDelayMs,
                                         shared.GetDoubleConstants(), kMaxPresetLoadDelayMs);
    mEnableSave = XMLUtils::GetPlainBoolAttribute("enable-save", &node, style, true);
    mUpdateFiltersAfterImport =
        XMLUtils::GetPlainBoolAttribute("update-filters-after-import", &node, style, true);
    mBackupExtension = shared.GetStyledAttribute(node, "backup-extension");
    mShowSubtype = XMLUtils::GetPlainBoolAttribute("popup-show-subtype", &node, style, false);
    mPresetMenu.SetDisplayOptions(
        mShowSubtype, shared.GetStyledAttribute(node, "popup-shown-characs"),
        XMLUtils::GetPlainBoolAttribute("popup-preserve-type-order", &node, style, true));
    mSubtypeTypes = stlutils::Split(shared.GetStyledAttribute(node, "popup-show-subtype-for-types"), ',');
    mPresetMenu.SetShowSubtypeForTypes(mSubtypeTypes);
}

void BrowserToolbarPreset::OnPresetNameClicked()
{
    DeclarativeUI::SmartComponent* name = mNameLabel.getComponent();
    PresetBrowserController* controller = GetConnectedController();
    if (name == nullptr || controller == nullptr)
        return;
    if (ATopLevelComponent* container = mPopupContainer.getComponent())
    {
        container->Show();
        return;
    }
    const PresetBrowserModel& model = controller->GetModel();
    mPresetMenu.SetAttachComponent(name);
    mPresetMenu.SetSelectedPreset(model.GetCurrentPreset(), 0);
    mPresetMenu.SetShowFilterSection(model.mListMode == ePresetListFavorites ||
                                     model.mListMode == ePresetListTag || controller->HasActiveFilters());
    if (auto* button = dynamic_cast<Button*>(name))
        button->SetToggleState(true);
    const juce::Component::SafePointer<juce::Component> self(this);
    mPresetMenuShown = true;
    try
    {
        mPresetMenu.ShowPopupMenuAsync(
            PresetPopupMenu::eKindTypes,
            [self](int result)
            {
                auto* toolbar = dynamic_cast<BrowserToolbarPreset*>(self.getComponent());
                if (toolbar == nullptr)
                    return;
                toolbar->mPresetMenuShown = false;
                if (auto* shown = dynamic_cast<Button*>(toolbar->GetNameComponent()))
                    shown->SetToggleState(false);
                toolbar->ApplyPresetMenuChoice(result);
            });
    }
    catch (const std::exception& error)
    {
        mPresetMenuShown = false;
        CLog::GetInstance().Log("gui", LogLevel::Error, "The preset menu cannot open: ", error.what());
    }
}

void BrowserToolbarPreset::ApplyPresetMenuChoice(int result)
{
    PresetBrowserController* controller = GetConnectedController();
    if (result <= 0 || controller == nullptr)
        return;
    const PresetDataId id = mPresetMenu.GetSelectedPreset();
    const std::string path = controller->GetPresetPath(id, true);
    PresetBrowserModel& model = controller->GetModel();
    const auto& rows = model.GetResultRows();
    const bool listed = std::any_of(rows.begin(), rows.end(),
                                    [&](const PresetResultRow& row) { return row.mFilePath == path; });
    if (model.mListMode == ePresetListAll || !listed)
    {
        controller->ClearFilters(true);
        // The GUI brings the browser back to the list that holds the choice.
        mPresetSelectedInToolbar();
        if (result > mPresetMenu.GetAllPresetsItemCount())
        {
            // Chosen in a type's submenu: the browser shows that type.
            controller->GetTypesFilter().SetSelectedNames({id.mType}, false);
            const bool bySubtype = mShowSubtype || std::find(mSubtypeTypes.begin(), mSubtypeTypes.end(),
                                                             id.mType) != mSubtypeTypes.end();
            if (bySubtype && !id.mSubtype.empty())
                controller->GetSubtypesFilter().SetSelectedNames({id.mSubtype}, false);
            controller->GetActiveFiltersModel().Refresh();
            controller->RefreshPresetList(true, true);
        }
    }
    if (path.empty())
    {
        model.ResetCurrentPreset();
        return;
    }
    if (id.mInstrumentId != 0)
        model.SetCurrentPreset(id, path, -1);
    ShowSelectedPresetAndArmReload(*controller);
}

void BrowserToolbarPreset::Listen(DeclarativeUI::SmartComponent* child)
{
    if (child != nullptr)
        child->AddListener(this);
}

void BrowserToolbarPreset::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    const std::optional<std::string>& size =
        QuenmarImageManager::GetInstance().GetDefaultContext().GetSizeName();
    ScanPresetInfoImages(size.value_or(""));
    // A slot toolbar only shows its part's name through its signals and loads into its part.
    if (mToolbarIndex != kMainToolbar)
        return;
    mNameLabel = FindChild(kNameLabel, true);
    mPrevious = FindChild(kPreviousButton, true);
    mNext = FindChild(kNextButton, true);
    mBrowserButton = FindChild(kBrowserButton, true);
    mFavorite = FindChild(kFavoriteButton, true);
    mSettings = FindChild(kSettingsButton, true);
    if (!IsMandatoryButtonsDefined())
        QUENMAR_THROW("Missing at least one mandatory button");
    for (DeclarativeUI::SmartComponent* child :
         {mNameLabel.getComponent(), mPrevious.getComponent(), mNext.getComponent(),
          mBrowserButton.getComponent(), mFavorite.getComponent(), mSettings.getComponent()})
        Listen(child);
    // A name wider than its button is drawn shortened, "..." at its end.
    if (DeclarativeUI::SmartComponent* name = mNameLabel.getComponent();
        name != nullptr && !name->GetTextPart().GetEllipsize())
    {
        name->GetTextPart().SetEllipsize(true);
        name->repaint();
    }
    if (mPresetManager != nullptr)
    {
        if (PresetBrowserController* controller = mPresetManager->GetPresetBrowserController())
            controller->SetToolbarBrowser(this);
    }
    UpdateBanner();
    ShowCurrentPreset();
}

bool BrowserToolbarPreset::IsMandatoryButtonsDefined() const
{
    for (const DeclarativeUI::SmartComponent* button :
         {mNameLabel.getComponent(), mSettings.getComponent(), mPrevious.getComponent(), mNext.getComponent(),
          mFavorite.getComponent()})
    {
        if (button == nullptr)
        {
            QUENMAR_LOG_LOCATED(kInternalCategory, LogLevel::Error, "Missing mandatory button in toolbar. ");
            return false;
        }
    }
    return true;
}

void BrowserToolbarPreset::UpdateBanner()
{
    if (DeclarativeUI::SmartComponent* banner = FindChild(kBanner, true))
        banner->SetText(GetInstrumentName(kProductInstrumentId, false));
}

void BrowserToolbarPreset::InitAfterAllGUILoaded()
{
    SmartComponent::InitAfterAllGUILoaded();
    const DeclarativeUI::SShared* registry = GetSharedRegistry();
    if (registry != nullptr)
    {
        const auto found = registry->GetComponents().find(kPresetInfoImageName);
        if (found != registry->GetComponents().end())
            mPresetInfoImage = dynamic_cast<DeclarativeUI::SmartComponent*>(found->second);
    }
    if (mToolbarIndex == kMainToolbar)
    {
        if (registry != nullptr)
            FindPopups(*registry);
        // A GUI whose pop-ups are plain children of the panel, not registered
        // as shared, still has them: they are then found by name.
        if (mMessagePopup == nullptr)
            mMessagePopup = dynamic_cast<MessagePopup*>(FindInGui(kMessagePopupName));
        if (mTextInputPopup == nullptr)
            mTextInputPopup = dynamic_cast<TextInputPopup*>(FindInGui(kTextInputPopupName));
        mPopups = MakeBrowserPopups(GetMessagePopup(), GetTextInputPopup());
        FindBrowser();
        FindPopupContainer();
        FindSavePopup();
        if (auto* button = dynamic_cast<Button*>(mBrowserButton.getComponent()))
            button->SetToggleState(IsBrowserShowing());
    }
    // What the GUI connected to the toolbar learns the preset it opens with,
    // as after any change: its name, kind, playlist mark and picture.
    PresetManagerChanged();
    // The GUI shows what only the stand-alone application offers, or hides it.
    mIsStandaloneSignal(mIsStandalone ? 1 : 0);
}

void BrowserToolbarPreset::FindPopupContainer()
{
    if (const DeclarativeUI::SShared* shared = GetSharedRegistry())
    {
        const auto found = shared->GetComponents().find(kPopupContainerName);
        if (found != shared->GetComponents().end())
            mPopupContainer = dynamic_cast<ATopLevelComponent*>(found->second);
    }
    if (mPopupContainer == nullptr)
        mPopupContainer = dynamic_cast<ATopLevelComponent*>(FindInGui(kPopupContainerName));
}

void BrowserToolbarPreset::FindSavePopup()
{
    if (const DeclarativeUI::SShared* shared = GetSharedRegistry())
    {
        const auto found = shared->GetComponents().find(kSavePopupName);
        if (found != shared->GetComponents().end())
            mSavePopup = dynamic_cast<PresetSavePopup*>(found->second);
    }
    if (mSavePopup == nullptr)
        mSavePopup = dynamic_cast<PresetSavePopup*>(FindInGui(kSavePopupName));
}

PresetSavePopup* BrowserToolbarPreset::GetSavePopup() const
{
    return dynamic_cast<PresetSavePopup*>(mSavePopup.getComponent());
}

bool BrowserToolbarPreset::IsSavePopupShowing() const
{
    const PresetSavePopup* popup = GetSavePopup();
    if (popup == nullptr)
        return false;
    const MessagePopup* question = popup->GetMessagePopup();
    return popup->isVisible() || (question != nullptr && question->isVisible());
}

void BrowserToolbarPreset::HidePopupContainer()
{
    if (ATopLevelComponent* container = mPopupContainer.getComponent())
        container->Hide();
}

bool BrowserToolbarPreset::IsPresetListShown() const
{
    const ATopLevelComponent* container = mPopupContainer.getComponent();
    return mPresetMenuShown || (container != nullptr && container->isShowing());
}

namespace
{
/// Selects the row in every result list at or below `root` that is on screen.
void FollowStepIn(juce::Component& root, int row)
{
    if (auto* list = dynamic_cast<PresetBrowserResultList*>(&root))
    {
        if (list->isShowing())
            list->SetSelectedRow(row, true);
        return;
    }
    for (juce::Component* child : root.getChildren())
        FollowStepIn(*child, row);
}
} // namespace

void BrowserToolbarPreset::OnPresetStepped(int row)
{
    FollowStepIn(*this, row);
    if (ATopLevelComponent* container = mPopupContainer.getComponent())
        FollowStepIn(*container, row);
}

DeclarativeUI::SmartComponent* BrowserToolbarPreset::FindBrowser()
{
    if (mBrowser == nullptr)
        mBrowser = FindInGui(mBrowserName);
    return mBrowser.getComponent();
}

DeclarativeUI::SmartComponent* BrowserToolbarPreset::FindInGui(const std::string& name)
{
    // The panel and the pop-ups lie elsewhere in the GUI: searched from the top of the tree.
    DeclarativeUI::SmartComponent* top = this;
    while (DeclarativeUI::SmartComponent* above = top->FindSmartAncestor())
        top = above;
    return top->FindChild(name, true);
}

void BrowserToolbarPreset::onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                                   const juce::MouseEvent& event)
{
    (void)event;
    if (component == mPrevious.getComponent())
        LoadRelativePreset(-1);
    else if (component == mNext.getComponent())
        LoadRelativePreset(1);
    else if (component == mBrowserButton.getComponent())
        ToggleBrowser();
    else if (component == mFavorite.getComponent())
    {
        // The button has toggled itself: the preset follows it.
        if (auto* button = dynamic_cast<Button*>(component))
            SetFavorite(button->GetToggleState());
    }
    else if (component == mSettings.getComponent())
        ShowMainMenu();
    else if (component == mNameLabel.getComponent())
        OnPresetNameClicked();
}

bool BrowserToolbarPreset::keyPressed(const juce::KeyPress& key)
{
    const juce::ModifierKeys mods = key.getModifiers();
    const bool ctrlOnly = mods.isCtrlDown() && !mods.isAltDown();
    const juce::juce_wchar character = key.getTextCharacter();
    if (key.getKeyCode() == juce::KeyPress::downKey)
    {
        LoadNextPreset();
        return true;
    }
    if (key.getKeyCode() == juce::KeyPress::upKey)
    {
        LoadPreviousPreset();
        return true;
    }
    const int code = key.getKeyCode();
    if (ctrlOnly && (code == 'L' || code == 'l' || character == 'L' || character == 'l'))
    {
        // The same as a click on the heart: the mark flips and the preset follows it.
        if (auto* button = dynamic_cast<Button*>(mFavorite.getComponent()))
        {
            button->SetToggleState(!button->GetToggleState());
            SetFavorite(button->GetToggleState());
        }
        return true;
    }
    if (ctrlOnly && code >= '1' && code <= '9')
    {
        // The tag shortcuts belong to the result list: the panel around it has no use for them.
        if (auto* panel = dynamic_cast<PresetBrowser*>(FindBrowser()))
            if (PresetBrowserResultList* list = panel->GetResultList())
                list->keyPressed(key);
        return true;
    }
    return SmartComponent::keyPressed(key);
}

void BrowserToolbarPreset::LoadRelativePreset(int steps)
{
    // A step would change the preset the open save pop-up, or its question, is about.
    if (IsSavePopupShowing())
        return;
    PresetBrowserController* controller = GetConnectedController();
    if (controller == nullptr)
        return;
    const bool next = steps >= 0;
    CLog::GetInstance().Log("preset", LogLevel::Notice,
                            next ? "Load Next Preset - val:" : "Load Previous Preset - val:", 1);
    // Stepping walks the result list: a browser never shown has not filled it yet.
    controller->ActivateList();
    const int row = next ? controller->SelectNextPreset(true) : controller->SelectPreviousPreset(true);
    // Nothing to select, or a playlist, which steps and loads by itself.
    if (row < 0)
        return;
    ShowSelectedPresetAndArmReload(*controller);
}

void BrowserToolbarPreset::ShowModelsCurrentPreset()
{
    // The view that chose the preset loads it: nothing is armed here.
    const PresetBrowserController* controller = GetConnectedController();
    if (controller != nullptr && !controller->GetModel().GetCurrentPresetPath().empty())
        ShowSelectedPreset(*controller);
}

void BrowserToolbarPreset::ShowSelectedPreset(const PresetBrowserController& controller)
{
    const PresetBrowserModel& model = controller.GetModel();
    const PresetDataId& selected = model.GetCurrentPreset();
    mPendingPresetPath = model.GetCurrentPresetPath();
    CLog::GetInstance().Log("preset", LogLevel::Notice, "PreviousNextReloadTimer Selected : ", selected.mPack,
                            ",", selected.mName);
    if (DeclarativeUI::SmartComponent* label = mNameLabel.getComponent())
    {
        // The name follows every step at once; the load waits for the last one.
        label->SetText(selected.mName);
        label->setTitle(selected.mName);
        if (juce::AccessibilityHandler* handler = label->getAccessibilityHandler())
        {
            if (label->hasKeyboardFocus(false))
                handler->notifyAccessibilityEvent(juce::AccessibilityEvent::titleChanged);
            else
                AnnounceForAccessibility(selected.mName);
            mSkipNextTitleNotice = true;
        }
        label->repaint();
    }
}

void BrowserToolbarPreset::ShowSelectedPresetAndArmReload(PresetBrowserController& controller)
{
    ShowSelectedPreset(controller);
    const PresetBrowserModel& model = controller.GetModel();
    if (IPresetBrowserPanel* panel = controller.GetBrowserPanel())
        panel->SelectRow(model.GetCurrentRow(), true);
    stopTimer(kReloadTimer);
    startTimer(kReloadTimer, mPresetLoadDelay);
}

void BrowserToolbarPreset::timerCallback(int timerId)
{
    if (timerId != kReloadTimer)
        return;
    stopTimer(kReloadTimer);
    if (PresetBrowserController* controller = GetConnectedController())
    {
        UpdatePresetInfoImage(controller->GetPresetInfoByPath(mPendingPresetPath));
        controller->LoadPresetFromPath(kAsynchronousLoad, kWholePreset, mPendingPresetPath,
                                       kMenuLoadReadFlags, false);
    }
}

void BrowserToolbarPreset::LoadPresetFromSlotToolbar(const std::string& path, int part)
{
    int target = part;
    if (part == kWholePreset && mToolbarIndex != kMainToolbar)
    {
        // A slot toolbar's load of the whole preset goes to its own part.
        if (path.empty())
            return;
        CLog::GetInstance().Log(
            "preset", LogLevel::Notice,
            "Loading preset on a slot toolbar (solvane or ostral), transfert to the main browser");
        target = mToolbarIndex;
    }
    // The main toolbar's load of the whole preset without a file is no load.
    if (target == kWholePreset && path.empty())
        return;
    PresetBrowserController* controller = GetConnectedController();
    if (controller == nullptr)
        return;
    if (target == kWholePreset)
    {
        controller->LoadPresetFromPath(kAsynchronousLoad, kWholePreset, path, kMenuLoadReadFlags, false);
        return;
    }
    controller->LoadPresetIntoPart(kAsynchronousLoad, static_cast<unsigned>(target), path,
                                   kMenuLoadReadFlags);
}

void BrowserToolbarPreset::OnPresetLoadResult(int code)
{
    if (code == ePresetLoaded)
    {
        for (DeclarativeUI::SmartComponent* step : {mPrevious.getComponent(), mNext.getComponent()})
            if (auto* button = dynamic_cast<Button*>(step))
                button->SetToggleState(false);
        mStartLoadPreset();
        return;
    }
    // A superseded load has nothing to say; a hidden toolbar says nothing.
    if (code == ePresetLoadSkipped || !isVisible())
        return;
    ShowRefusal("", code == ePresetFileMissing
                        ? std::string(kPresetMissingText)
                        : "This preset can't be opened in this version of " + GetProductDisplayName() +
                              ".\nPlease update to the latest version.");
}

void BrowserToolbarPreset::RequestSave()
{
    // A GUI that connects no save of its own gets the toolbar's: the item never does nothing.
    if (mSave.empty())
        SavePreset(false);
    else
        mSave(1);
}

void BrowserToolbarPreset::ToggleBrowser()
{
    DeclarativeUI::SmartComponent* browser = FindBrowser();
    if (browser == nullptr)
        return;
    const bool show = !browser->isVisible();
    if (show)
        browser->Show();
    else
        browser->Hide();
    if (auto* button = dynamic_cast<Button*>(mBrowserButton.getComponent()))
        button->SetToggleState(IsBrowserShowing());
}

bool BrowserToolbarPreset::IsBrowserShowing() const
{
    const DeclarativeUI::SmartComponent* browser = mBrowser.getComponent();
    return browser != nullptr && browser->isVisible();
}

std::string BrowserToolbarPreset::GetShownPresetName() const
{
    const DeclarativeUI::SmartComponent* label = mNameLabel.getComponent();
    return label != nullptr ? label->GetText() : std::string();
}

void BrowserToolbarPreset::PresetManagerChanged()
{
    // What the manager offers changed: the toolbar shows its preset afresh.
    UpdateBanner();
    ShowPresetChange();
}

void BrowserToolbarPreset::CurrentPresetChanged()
{
    mNameRefresh.Request();
}

void BrowserToolbarPreset::PresetLoadingFinished()
{
    // A load ends on the thread that applied it: the GUI hears of it on the message thread.
    if (juce::MessageManager::existsAndIsCurrentThread())
        mPresetLoadedAllDone();
    else
        mLoadFinishedRelay.Request();
}

PresetDataId BrowserToolbarPreset::GetDisplayedPresetId() const
{
    if (mPresetManager == nullptr)
        return {};
    const PresetData& current = mPresetManager->GetCurrentPreset();
    if (mToolbarIndex > kMainToolbar && static_cast<std::size_t>(mToolbarIndex) <= current.mChildren.size())
        return current.mChildren[static_cast<std::size_t>(mToolbarIndex - 1)];
    return current.mId;
}

std::string BrowserToolbarPreset::FitPresetNameToButton(const std::string& name,
                                                        const std::string& mark) const
{
    const DeclarativeUI::SmartComponent* label = mNameLabel.getComponent();
    if (name.empty() || label == nullptr)
        return name.empty() ? std::string() : name + mark;
    const juce::Font font = label->GetTextPart().GetScaledFont();
    const int width = label->getWidth();
    const auto fits = [&font, width](const std::string& text)
    { return std::ceil(font.getStringWidthFloat(juce::String::fromUTF8(text.c_str()))) <= width; };
    std::string fitted = name + mark;
    if (fits(fitted))
        return fitted;
    // Whole characters come off the end until the text fits, "..." at the least.
    const juce::String whole = juce::String::fromUTF8(name.c_str());
    const int length = whole.length();
    for (int kept = length - 2; kept >= 0; --kept)
    {
        fitted = whole.substring(0, kept).toStdString() + kEllipsis + mark;
        if (fits(fitted))
            break;
    }
    return fitted;
}

void BrowserToolbarPreset::PartPresetChanged(const PresetDataId& id, unsigned part, int child)
{
    // A part changing while a preset loads is the load's own step: its end shows the preset.
    if (mPresetManager == nullptr || mPresetManager->IsPresetLoadInProgress())
        return;
    DeclarativeUI::SmartComponent* label = mNameLabel.getComponent();
    // An edit changes the name and its mark, not the preset: the load signals stay quiet.
    if (label == nullptr)
    {
        EmitCurrentPresetName();
        return;
    }
    const PresetDataId shown = part != 0 || child != -1 ? GetDisplayedPresetId() : id;
    const std::string text = FitPresetNameToButton(shown.mName, mPresetManager->GetEditedMark());
    if (text == label->GetText())
        return;
    label->SetText(text);
    juce::Component& titled = TitleHolder(*label);
    titled.setTitle(juce::String::fromUTF8(shown.mName.c_str()));
    if (juce::AccessibilityHandler* handler = titled.getAccessibilityHandler())
        handler->notifyAccessibilityEvent(juce::AccessibilityEvent::titleChanged);
    label->repaint();
    EmitCurrentPresetName();
}

void BrowserToolbarPreset::EmitCurrentPresetSignals()
{
    if (mPresetManager == nullptr)
        return;
    const PresetDataId id = GetDisplayedPresetId();
    const bool multi = id.mMode != 0;
    mStopLoadPreset();
    if (multi)
        mLoadPresetMulti();
    else
        mLoadPreset();
    mLoadAnyPreset();
    EmitCurrentPresetName();
    mIsPlaylistPreset(id.mPlaylistPreset != 0 ? 1 : 0);
    UpdatePresetInfoImage(mPresetManager->GetCurrentPreset().mId);
}

void BrowserToolbarPreset::EmitCurrentPresetName()
{
    if (mPresetManager == nullptr)
        return;
    const PresetDataId id = GetDisplayedPresetId();
    // A slot toolbar has no name child: its text is its part's name and mark.
    const std::string text =
        mNameLabel != nullptr ? GetShownPresetName() : id.mName + mPresetManager->GetEditedMark();
    if (id.mMode != 0)
        mChangeCurrentPresetMultiName(text);
    else
        mChangeCurrentPresetName(text);
}

void BrowserToolbarPreset::ShowPresetChange()
{
    ShowCurrentPreset();
    EmitCurrentPresetSignals();
    for (DeclarativeUI::SmartComponent* step : {mNext.getComponent(), mPrevious.getComponent()})
        if (step != nullptr)
            step->setEnabled(true);
    setEnabled(true);
}

void BrowserToolbarPreset::ShowCurrentPreset()
{
    ShowPresetName();
    ShowFavorite();
}

void BrowserToolbarPreset::ShowPresetName()
{
    DeclarativeUI::SmartComponent* label = mNameLabel.getComponent();
    if (label == nullptr || mPresetManager == nullptr)
        return;
    const PresetDataId id = GetDisplayedPresetId();
    std::string name = id.mName;
    if (name.empty() || PresetManager::IsUnnamedState(id))
    {
        // Before any preset was loaded (and in a host state saved then) the
        // instrument plays its default patch.
        const PresetBrowserController* controller = mPresetManager->GetPresetBrowserController();
        name = controller != nullptr ? controller->GetDefaultPresetName() : kDefaultPresetName;
    }
    label->SetText(name + mPresetManager->GetEditedMark());
    juce::Component& titled = TitleHolder(*label);
    titled.setTitle(juce::String::fromUTF8(name.c_str()));
    // A step has told the name already.
    if (!std::exchange(mSkipNextTitleNotice, false))
        if (juce::AccessibilityHandler* handler = titled.getAccessibilityHandler())
            handler->notifyAccessibilityEvent(juce::AccessibilityEvent::titleChanged);
    label->repaint();
}

juce::Component& BrowserToolbarPreset::TitleHolder(DeclarativeUI::SmartComponent& label)
{
    // A name that takes no mouse is left out by screen readers: the toolbar carries its title.
    if (label.IsDisabled() && !label.GetReactToMouseWhenDisabled())
        return *this;
    return label;
}

} // namespace Quenmar::JuceQuenmarLib

namespace Quenmar::JuceQuenmarLib
{

void BrowserToolbarPreset::ScanPresetInfoImages(const std::string& sizeFolder)
{
    for (const std::string& root : Resources::GetInstance().GetSearchPaths())
    {
        const boost::filesystem::path folder =
            boost::filesystem::path(root) / kPresetInfoImagesFolder / sizeFolder / kPresetInfoSubfolder;
        boost::system::error_code error;
        if (!boost::filesystem::is_directory(folder, error))
            continue;
        for (boost::filesystem::directory_iterator type(folder, error), end; !error && type != end;
             type.increment(error))
        {
            if (!boost::filesystem::is_directory(type->status()))
                continue;
            int count = 0;
            boost::system::error_code inner;
            for (boost::filesystem::directory_iterator each(type->path(), inner); !inner && each != end;
                 each.increment(inner))
                if (boost::filesystem::is_directory(each->status()))
                    ++count;
            mPresetInfoFolderCounts.emplace(type->path().filename().string(), count);
        }
        return;
    }
}

std::string BrowserToolbarPreset::PickPresetInfoImage(const PresetDataId& id) const
{
    const auto found = mPresetInfoFolderCounts.find(id.mType);
    if (found == mPresetInfoFolderCounts.end() || found->second <= 0)
        return kDefaultPresetInfoFolder;
    // The same name always picks the same picture.
    const std::uint64_t number = Fnv1a64(id.mName) % static_cast<std::uint64_t>(found->second) + 1;
    return id.mType + "/" + std::to_string(number) + "/";
}

void BrowserToolbarPreset::UpdatePresetInfoImage(const PresetDataId& id)
{
    DeclarativeUI::SmartComponent* picture = mPresetInfoImage.getComponent();
    if (picture == nullptr)
        return;
    const std::string path = std::string(kPresetInfoImagesFolder) + kSizeMacro + "/" + kPresetInfoSubfolder +
                             "/" + PickPresetInfoImage(id) + kPresetInfoFile;
    if (picture->SetImagePath("bg-image", path, 0))
        picture->SetImagePath("bg-image-hover", path, 0);
    picture->repaint();
}

} // namespace Quenmar::JuceQuenmarLib
