#include "UserPresets/Views/PlaylistsMenu.h"
#include "UserPresets/Views/PlaylistViewController.h"

#include "DeclarativeCore/SShared.h"
#include "Preset/IPresetManager.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "UserPresets/PlaylistController.h"
#include "Utils/XMLUtils.h"
#include "dialogs/TextInputPopup.h"
#include "widgets/panels/MessagePopup.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

const juce::Colour kItemBackground{0xFF2A2A30};
const juce::Colour kItemOpenBackground{0xFF3A6EA5};
const juce::Colour kItemText{0xFFE8E8E8};

} // namespace

PlaylistsMenu::PlaylistsMenu(const std::string& name, IPresetManager* manager, PlaylistController* controller)
    : SmartComponent(name), ISmartComponentListener(name + "_Listener"), mPresetManager(manager),
      mController(controller)
{
    RegisterSignal<>("OpenPlaylistsView", &mOpenPlaylistsViewSignal);
    RegisterSignal<>("OpenAllSoundsView", &mOpenAllSoundsViewSignal);
    RegisterSignal<int>("IsEmpty", &mIsEmptySignal);
    RegisterSlot<>("ExitPlaylists", std::function<void()>(
                                        [this]
                                        {
                                            if (mController == nullptr)
                                                return;
                                            mController->SetPlaylistOpened(false);
                                            UpdatePlaylists(false);
                                        }));
    RegisterSlot<>("RenameCurrentPlaylist", std::function<void()>(
                                                [this]
                                                {
                                                    if (mController != nullptr)
                                                        ShowRenamePopup(mController->GetPlaylist(
                                                            mController->GetCurrentPlaylistName()));
                                                }));
    RegisterSlot<>("DeleteCurrentPlaylist",
                   std::function<void()>(
                       [this]
                       {
                           if (mController != nullptr)
                               ShowDeleteConfirmation(mController->GetCurrentPlaylistName());
                       }));
    RegisterSlot<>("DragEnded", std::function<void()>([this] { RefreshItemStates(); }));
    if (mController == nullptr)
        return;
    mController->SetMenu(this);
    if (!mController->GetCurrentPlaylistName().empty())
    {
        PlaylistOpened();
        mController->SetPlaylistOpened(true);
    }
    mController->RefreshPlaylists();
}

PlaylistsMenu::~PlaylistsMenu()
{
    if (mController != nullptr && mController->GetMenu() == this)
        mController->SetMenu(nullptr);
}

std::unique_ptr<PlaylistsMenu> PlaylistsMenu::Create(const Node& node, const std::string& name,
                                                     DeclarativeUI::SShared& shared)
{
    const std::optional<PlaylistController*> controller = FindPlaylistController(shared);
    if (!controller)
        return nullptr;
    auto menu = std::make_unique<PlaylistsMenu>(name, shared.GetPresetManager(), *controller);
    const Node* style = shared.GetPredefinedStyleNode(&node);
    menu->mItemHeight = XMLUtils::GetIntAttributeWithMax("item-h", &node, style, kDefaultItemHeight,
                                                         shared.GetDoubleConstants(), kMaxItemHeight);
    menu->mItemSpacing = XMLUtils::GetFloatAttributeWithMax(
        "item-spacing", &node, style, 0.0f, shared.GetDoubleConstants(), static_cast<float>(kMaxItemHeight));
    menu->SetSharedRegistry(&shared);
    return menu;
}

// ---- The list ---------------------------------------------------------------------------------------

void PlaylistsMenu::ClearItems()
{
    for (const auto& item : mItems)
        removeChildComponent(item.get());
    mItems.clear();
    repaint();
    mIsEmptySignal(1);
}

void PlaylistsMenu::UpdatePlaylists(bool listChanged)
{
    if (listChanged)
    {
        ClearItems();
        mHighlightedIndex = -1;
        if (mController != nullptr)
        {
            for (const PlaylistRef& playlist : mController->GetPlaylists())
            {
                auto item = std::make_unique<PlaylistDetailComponent>(
                    getName().toStdString() + "_Item_" + std::to_string(mItems.size()), playlist);
                item->SetText(playlist.mName);
                item->SetBackgroundColourInactive(kItemBackground);
                item->SetActiveBackgroundColour(kItemOpenBackground);
                item->SetOffTextColour(kItemText);
                item->SetOnTextColour(kItemText);
                item->AddListener(this);
                addAndMakeVisible(item.get());
                mItems.push_back(std::move(item));
                mIsEmptySignal(0);
            }
        }
    }
    LayoutChildren();
}

void PlaylistsMenu::SetHighlightedPlaylist(int index)
{
    if (index == mHighlightedIndex)
        return;
    mHighlightedIndex = index;
    RefreshItemStates();
}

void PlaylistsMenu::PlaylistOpened()
{
    mOpenPlaylistsViewSignal();
}

void PlaylistsMenu::InitAfterAllGUILoaded()
{
    SmartComponent::InitAfterAllGUILoaded();
    if (const DeclarativeUI::SShared* shared = GetSharedRegistry())
        FindPopups(*shared);
    setVisible(true);
    if (mController == nullptr)
        return;
    UpdatePlaylists(true);
    if (mController->IsPlaylistOpened())
        mOpenPlaylistsViewSignal();
}

void PlaylistsMenu::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    int y = 0;
    for (std::size_t i = 0; i < mItems.size(); ++i)
    {
        PlaylistDetailComponent& item = *mItems[i];
        if (!item.isVisible())
            continue;
        item.setBounds(0, y, getWidth(), mItemHeight);
        y += mItemHeight;
        if (i + 1 < mItems.size())
            y += static_cast<int>(mItemSpacing);
    }
    const int total = std::max(y, mItemHeight);
    if (total != getHeight() && total > 0)
        setSize(getWidth(), total);
    RefreshItemStates();
    repaint();
}

bool PlaylistsMenu::IsItemSelected(int index) const
{
    if (mHighlightedIndex >= 0)
        return index == mHighlightedIndex;
    if (mController == nullptr || !mController->IsPlaylistOpened() ||
        mController->GetCurrentPlaylistName().empty())
        return false;
    return index >= 0 && static_cast<std::size_t>(index) < mItems.size() &&
           mItems[static_cast<std::size_t>(index)]->mPlaylist.mName == mController->GetCurrentPlaylistName();
}

void PlaylistsMenu::RefreshItemStates()
{
    for (std::size_t i = 0; i < mItems.size(); ++i)
        if (mItems[i] != nullptr)
            mItems[i]->SetToggleState(IsItemSelected(static_cast<int>(i)));
}

// ---- Clicks --------------------------------------------------------------------------------------------

void PlaylistsMenu::onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                            const juce::MouseEvent& event)
{
    auto* item = dynamic_cast<PlaylistDetailComponent*>(component);
    if (item == nullptr)
        return;
    int index = -1;
    for (std::size_t i = 0; i < mItems.size(); ++i)
        if (mItems[i].get() == item)
            index = static_cast<int>(i);
    mHighlightedIndex = -1;
    if (event.mods.isRightButtonDown())
        OnItemRightClicked(*item);
    else if (!event.mouseWasDraggedSinceMouseDown() && index >= 0)
        OnItemClicked(index);
    RefreshItemStates();
}

void PlaylistsMenu::OnItemClicked(int index)
{
    if (mController != nullptr && index >= 0 && static_cast<std::size_t>(index) < mItems.size())
    {
        const std::string name = mItems[static_cast<std::size_t>(index)]->mPlaylist.mName;
        if (!name.empty())
            mController->SetCurrentPlaylist(name);
    }
    LayoutChildren();
}

void PlaylistsMenu::OnItemRightClicked(PlaylistDetailComponent& item)
{
    juce::PopupMenu menu;
    menu.addItem(kRename, "Rename");
    menu.addItem(kDuplicate, "Duplicate");
    menu.addItem(kDelete, "Delete");
    // The menu runs on the message loop, never nested: the menu may be gone when it answers.
    menu.showMenuAsync(
        juce::PopupMenu::Options().withTargetComponent(&item),
        [self = juce::Component::SafePointer<juce::Component>(this), playlist = item.mPlaylist](int result)
        {
            if (auto* owner = dynamic_cast<PlaylistsMenu*>(self.getComponent()))
                owner->OnItemMenuResult(playlist, result);
        });
}

void PlaylistsMenu::OnItemMenuResult(const PlaylistRef& playlist, int result)
{
    switch (result)
    {
    case kRename:
        ShowRenamePopup(playlist);
        break;
    case kDuplicate:
        ShowDuplicatePopup(playlist);
        break;
    case kDelete:
        ShowDeleteConfirmation(playlist.mName);
        break;
    default:
        RefreshItemStates();
        break;
    }
}

// ---- Renaming, duplicating and deleting -------------------------------------------------------------

void PlaylistsMenu::ShowNameInput(const std::string& title, const std::string& text,
                                  std::function<void(const std::string&)> confirm)
{
    if (mTextInputPopup == nullptr)
        return;
    mTextInputPopup->SetTitle(title, kEditIcon);
    mTextInputPopup->SetInputText(text);
    mTextInputPopup->SetInputRestrictions(kMaxNameLength, kNameCharacters);
    // The pop-up is shared and outlives the menu: the callback checks that the menu is still there.
    mTextInputPopup->SetValidateCallback(
        [self = juce::Component::SafePointer<juce::Component>(this),
         confirm = std::move(confirm)](const std::string& typed)
        {
            if (self != nullptr)
                confirm(typed);
            return true;
        });
    mTextInputPopup->SetCancelCallback({});
    mTextInputPopup->ShowInput();
}

void PlaylistsMenu::ShowRenamePopup(const PlaylistRef& playlist)
{
    if (playlist.mName.empty())
        return;
    ShowNameInput("Rename " + PlaylistController::GetPlaylistWord(false), playlist.mName,
                  [this, name = playlist.mName](const std::string& typed) { RenamePlaylist(name, typed); });
}

void PlaylistsMenu::ShowDuplicatePopup(const PlaylistRef& playlist)
{
    if (playlist.mName.empty() || mController == nullptr)
        return;
    ShowNameInput("Duplicate " + PlaylistController::GetPlaylistWord(false), playlist.mName,
                  [this, name = playlist.mName](const std::string& typed)
                  {
                      std::string error;
                      if (!mController->DuplicatePlaylist(name, typed, error))
                          ShowMessagePopup("Error", error);
                  });
}

void PlaylistsMenu::ShowDeleteConfirmation(const std::string& name)
{
    if (mMessagePopup == nullptr || name.empty())
        return;
    mMessagePopup->SetType(IMessagePopup::kDelete);
    const std::string question = "Are you sure you want to delete " + name + " ?";
    if (DeclarativeUI::SmartComponent* messagePart = mMessagePopup->GetMessagePart())
    {
        messagePart->setVisible(true);
        messagePart->SetText(question);
    }
    mMessagePopup->SetMessageText(question);
    IMessagePopup::ButtonSlot& ok = mMessagePopup->GetButtonSlot(0);
    if (ok.mButton != nullptr)
    {
        ok.mButton->SetText("Ok");
        ok.mButton->setVisible(true);
    }
    ok.mCloses = true;
    ok.mCallback = [self = juce::Component::SafePointer<juce::Component>(this), name]
    {
        if (auto* owner = dynamic_cast<PlaylistsMenu*>(self.getComponent()))
            owner->DeletePlaylist(name);
        return true;
    };
    IMessagePopup::ButtonSlot& cancel = mMessagePopup->GetButtonSlot(1);
    if (cancel.mButton != nullptr)
    {
        cancel.mButton->SetText("Cancel");
        cancel.mButton->setVisible(true);
    }
    cancel.mCloses = true;
    cancel.mCallback = [] { return true; };
    mMessagePopup->Show();
}

void PlaylistsMenu::DeletePlaylist(const std::string& name)
{
    if (mController == nullptr)
        return;
    const std::string current = mController->GetCurrentPlaylistName();
    mController->DeletePlaylist(name);
    if (name == current)
        mOpenAllSoundsViewSignal();
}

void PlaylistsMenu::RenamePlaylist(const std::string& oldName, const std::string& newName)
{
    if (mController == nullptr)
        return;
    std::string error;
    if (!mController->RenamePlaylist(oldName, newName, error))
        ShowMessagePopup("Error", error);
}

} // namespace Quenmar::JuceQuenmarLib
