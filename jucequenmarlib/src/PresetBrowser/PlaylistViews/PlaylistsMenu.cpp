#include "PresetBrowser/PlaylistViews/PlaylistsMenu.h"
#include "widgets/panels/OkCancelQuestion.h"
#include "PresetBrowser/PlaylistViews/PlaylistComponent.h"
#include "PresetBrowser/PlaylistViews/PlaylistViewController.h"

#include "DeclarativeCore/SShared.h"
#include "Preset/IPresetManager.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "UserPresets/PlaylistController.h"
#include "Utils/XMLUtils.h"
#include "widgets/panels/MessagePopup.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr const char* kExportError = "An error occurred while exporting the bank.";

} // namespace

PlaylistsMenu::PlaylistsMenu(const std::string& name, IPresetManager* manager, PlaylistController* controller)
    : UserPresetsViewBase(name), mController(controller), mPresetManager(manager)
{
    mDrawSeparators = false;
    RegisterSignal<>("OpenPlaylistsView", &mOpenPlaylistsViewSignal);
    RegisterSignal<>("OpenAllSoundsView", &mOpenAllSoundsViewSignal);
    const auto current = [this] { return mController->GetPlaylist(mController->GetCurrentPlaylistName()); };
    RegisterSlot<>("ExitPlaylists", std::function<void()>(
                                        [this]
                                        {
                                            if (mController != nullptr)
                                                mController->LeaveOpenPlaylist(false);
                                        }));
    RegisterSlot<>("RenameCurrentPlaylist", std::function<void()>(
                                                [this, current]
                                                {
                                                    if (mController != nullptr)
                                                        ShowRenamePopup(current());
                                                }));
    RegisterSlot<>("DeleteCurrentPlaylist",
                   std::function<void()>(
                       [this]
                       {
                           if (mController != nullptr)
                               ShowDeleteConfirmation(mController->GetCurrentPlaylistName());
                       }));
    RegisterSlot<>("ExportCurrentPlaylist", std::function<void()>(
                                                [this, current]
                                                {
                                                    if (mController != nullptr)
                                                        ExportPlaylist(current());
                                                }));
    RegisterSlot<>("DragEnded", std::function<void()>(
                                    [this]
                                    {
                                        mDraggingLine.setVisible(false);
                                        EndDragHover();
                                        RefreshItemStates();
                                    }));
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
    stopTimer();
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
    menu->InitFromXML(node, shared);
    if (Button::HasIconFlag(node, shared.GetPredefinedStyleNode(&node), shared))
    {
        menu->mItemIconAttributes = Button::GetIconAttribute(node, shared);
        menu->mHasIconAttributes = true;
    }
    menu->SetSharedRegistry(&shared);
    return menu;
}

// ---- The list ---------------------------------------------------------------------------------------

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
                item->GetTextPart().SetEllipsize(true);
                if (mHasIconAttributes)
                    item->SetIconAttributes(mItemIconAttributes);
                AddItem(std::move(item));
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
    UserPresetsViewBase::InitAfterAllGUILoaded();
    setVisible(true);
    if (mController == nullptr)
        return;
    UpdatePlaylists(true);
    if (mController->IsPlaylistOpened())
    {
        mOpenPlaylistsViewSignal();
        // The views show the selected entry again.
        mController->SelectEntry(mController->GetHighlightedEntryIndex(), false);
    }
}

void PlaylistsMenu::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    const float scale = GetScale();
    const int height = static_cast<int>(scale * static_cast<float>(mItemHeight));
    int y = 0;
    for (std::size_t i = 0; i < mItems.size(); ++i)
    {
        Button& item = *mItems[i];
        if (!item.isVisible())
            continue;
        item.GetTextPart().SetFont(GetTextPart().GetFont());
        item.GetTextPart().SetFontSize(GetTextPart().GetScaledFontSize());
        item.setBounds(0, y, getWidth(), height);
        item.repaint();
        y += height;
        if (i + 1 < mItems.size())
            y += static_cast<int>(scale * mItemSpacing);
    }
    const int total = std::max(y, height);
    if (total != getHeight() && total > 0)
        setSize(getWidth(), total);
    RefreshItemStates();
    repaint();
}

bool PlaylistsMenu::IsItemSelected(int index) const
{
    if (mHighlightedIndex >= 0)
        return index == mHighlightedIndex;
    if (mDragHovering)
        return index == mDragHoverIndex;
    if (mController == nullptr || !mController->IsPlaylistOpened() ||
        mController->GetCurrentPlaylistName().empty())
        return false;
    return index >= 0 && static_cast<std::size_t>(index) < mItems.size() &&
           GetItem(static_cast<std::size_t>(index))->mPlaylist.mName == mController->GetCurrentPlaylistName();
}

// ---- Clicks --------------------------------------------------------------------------------------------

void PlaylistsMenu::onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                            const juce::MouseEvent& event)
{
    auto* item = dynamic_cast<Button*>(component);
    if (item == nullptr)
        return;
    const int index = IndexOfItem(item);
    mHighlightedIndex = -1;
    if (event.mods.isRightButtonDown())
    {
        OnItemRightClicked(item);
        item->mouseExit(event.getEventRelativeTo(item));
    }
    else if (!event.mouseWasDraggedSinceMouseDown() && index >= 0)
    {
        OnItemClicked(index);
    }
    RefreshItemStates();
    // A connected controller keyboard shows what the click changed.
    if (mController != nullptr)
        mController->ForwardToBrowser(0, 0, 0);
}

void PlaylistsMenu::OnItemClicked(int index)
{
    if (mController != nullptr && index >= 0 && static_cast<std::size_t>(index) < mItems.size())
    {
        const std::string name = GetItem(static_cast<std::size_t>(index))->mPlaylist.mName;
        if (!name.empty())
            mController->SetCurrentPlaylist(name);
    }
    LayoutChildren();
}

void PlaylistsMenu::OnItemRightClicked(Button* item)
{
    auto* playlistItem = dynamic_cast<PlaylistDetailComponent*>(item);
    if (playlistItem == nullptr)
        return;
    juce::PopupMenu menu;
    menu.addItem(kRename, "Rename");
    menu.addItem(kDuplicate, "Duplicate");
    menu.addItem(kDelete, "Delete");
    if (CanExport())
        menu.addItem(kExport, "Export");
    // The menu runs on the message loop, never nested: the menu may be gone when it answers.
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(playlistItem),
                       [self = juce::Component::SafePointer<juce::Component>(this),
                        playlist = playlistItem->mPlaylist](int result)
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
    case kExport:
        ExportPlaylist(playlist);
        break;
    default:
        RefreshItemStates();
        break;
    }
}

// ---- Renaming, duplicating and deleting -------------------------------------------------------------

void PlaylistsMenu::AskForName(const std::string& title, const std::string& text,
                               std::function<void(const std::string&)> confirm)
{
    // The pop-up is shared and outlives the menu: the callback checks that the menu is still there.
    ShowNameInput(title, kEditIcon, text,
                  [self = juce::Component::SafePointer<juce::Component>(this),
                   confirm = std::move(confirm)](const std::string& typed)
                  {
                      if (self != nullptr)
                          confirm(typed);
                      return true;
                  });
}

void PlaylistsMenu::ShowRenamePopup(const PlaylistRef& playlist)
{
    if (playlist.mName.empty())
        return;
    AskForName("Rename " + PlaylistController::GetPlaylistWord(false), playlist.mName,
               [this, name = playlist.mName](const std::string& typed) { RenamePlaylist(name, typed); });
}

void PlaylistsMenu::ShowDuplicatePopup(const PlaylistRef& playlist)
{
    if (playlist.mName.empty() || mController == nullptr)
        return;
    AskForName("Duplicate " + PlaylistController::GetPlaylistWord(false), playlist.mName,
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
    AskOkCancel(mMessagePopup, *this, "", "Are you sure you want to delete " + name + " ?",
                [this, name]
                {
                    DeletePlaylist(name);
                    return true;
                });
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

// ---- Export -----------------------------------------------------------------------------------------------

void PlaylistsMenu::ShowExportMessage(const PlaylistRef& playlist)
{
    (void)playlist;
    if (mMessagePopup != nullptr)
        ShowPopupProgress(*mMessagePopup, IMessagePopup::kInfo,
                          "Export " + PlaylistController::GetPlaylistWord(false),
                          "Exporting, please wait . . .");
}

void PlaylistsMenu::ExportPlaylist(const PlaylistRef& playlist)
{
    if (mController == nullptr || playlist.mName.empty())
        return;
    const juce::File initial = juce::File::getSpecialLocation(juce::File::userDocumentsDirectory)
                                   .getChildFile(juce::String::fromUTF8(playlist.mName.c_str()));
    ShowExportMessage(playlist);
    const std::string word = PlaylistController::GetPlaylistWord(false);
    mExportChooser = std::make_unique<juce::FileChooser>(
        juce::String::fromUTF8(("Export " + word + " " + playlist.mName).c_str()), initial,
        juce::String("*") + PlaylistController::GetArchiveExtension());
    // Asynchronous: a host runs no nested dialog loop; the menu may be gone when it answers.
    mExportChooser->launchAsync(
        juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles |
            juce::FileBrowserComponent::warnAboutOverwriting,
        [self = juce::Component::SafePointer<juce::Component>(this),
         playlist](const juce::FileChooser& chooser)
        {
            auto* owner = dynamic_cast<PlaylistsMenu*>(self.getComponent());
            if (owner == nullptr)
                return;
            const juce::Array<juce::File> files = chooser.getResults();
            owner->FinishExport(playlist,
                                files.isEmpty() ? std::string() : files[0].getFullPathName().toStdString());
        });
}

void PlaylistsMenu::FinishExport(const PlaylistRef& playlist, const std::string& path)
{
    if (path.empty() || mController == nullptr)
    {
        if (mMessagePopup != nullptr)
            mMessagePopup->Hide();
        return;
    }
    if (mController->Export(playlist.mName, path, playlist.mName))
    {
        if (mMessagePopup != nullptr)
            mMessagePopup->Hide();
        return;
    }
    if (mMessagePopup == nullptr)
        return;
    mMessagePopup->SetType(IMessagePopup::kError);
    mMessagePopup->SetMessage(kExportError);
    mMessagePopup->Show();
}

// ---- Drag and drop ----------------------------------------------------------------------------------------

void PlaylistsMenu::onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component,
                                              const juce::MouseEvent& event)
{
    if (event.getDistanceFromDragStart() < kDragThreshold)
        return;
    const int index = IndexOfItem(component);
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor(this);
    if (index < 0 || container == nullptr || container->isDragAndDropActive())
        return;
    mSelectedIndexes = {index};
    mLastSelectedIndex = index;
    RefreshItemStates();
    Button& item = *mItems[static_cast<std::size_t>(index)];
    juce::Image image(juce::Image::ARGB, std::max(1, item.getWidth()), std::max(1, item.getHeight()), true);
    {
        juce::Graphics g(image);
        item.PaintBackground(g);
    }
    image.multiplyAllAlphas(kDragImageAlpha);
    const juce::Point<int> pressed = event.getEventRelativeTo(&item).getMouseDownPosition();
    // The image is drawn one item height above the pressed row.
    const juce::Point<int> offset(-pressed.x, -item.getHeight() - pressed.y);
    container->startDragging(kDragPlaylistsInMenu, this, juce::ScaledImage(image), false, &offset);
}

int PlaylistsMenu::GetDropIndex(juce::Point<int> position) const
{
    if (mItems.empty())
        return kNoDrop;
    int previousBottom = -1;
    const Button* last = nullptr;
    for (std::size_t i = 0; i < mItems.size(); ++i)
    {
        const Button& item = *mItems[i];
        if (!item.isVisible())
            continue;
        last = &item;
        const int top = previousBottom < 0 ? item.getY() : previousBottom;
        previousBottom = item.getBottom();
        if (position.x < item.getX() || position.x >= item.getRight() || position.y < top ||
            position.y >= item.getBottom())
            continue;
        const auto index = static_cast<int>(i);
        return position.y < item.getY() + item.getHeight() / 2 ? index - 1 : index;
    }
    if (position.y >= getHeight() || (last != nullptr && position.y >= last->getBottom()))
        return static_cast<int>(mItems.size()) - 1;
    return kNoDrop;
}

bool PlaylistsMenu::isInterestedInDragSource(const SourceDetails& details)
{
    if (details.sourceComponent.get() == this)
        return true;
    const auto* source = dynamic_cast<IPresetDragSource*>(details.sourceComponent.get());
    return source != nullptr && source->CountDraggedPresets() > 0;
}

void PlaylistsMenu::itemDragEnter(const SourceDetails& details)
{
    (void)details;
    mDragHovering = false;
    mDragHoverIndex = 0;
    RefreshItemStates();
}

void PlaylistsMenu::itemDragMove(const SourceDetails& details)
{
    if (details.sourceComponent.get() == this)
    {
        const int index = GetDropIndex(details.localPosition);
        if (index >= static_cast<int>(mItems.size()))
            mDraggingLine.setVisible(false);
        else if (index < 0)
            ShowDraggingLine(0);
        else
            ShowDraggingLine(mItems[static_cast<std::size_t>(index)]->getBottom());
        return;
    }
    int hovered = -1;
    for (std::size_t i = 0; i < mItems.size() && hovered < 0; ++i)
        if (dynamic_cast<PlaylistDetailComponent*>(mItems[i].get()) != nullptr &&
            mItems[i]->getBounds().contains(details.localPosition))
            hovered = static_cast<int>(i);
    if (hovered < 0)
    {
        stopTimer();
        mDragHovering = false;
        RefreshItemStates();
        return;
    }
    const bool alreadyOpened = mHoverOpened && mHoverOpenedIndex == hovered;
    if (alreadyOpened && mDragHovering && mDragHoverIndex == hovered)
        return;
    mDragHoverIndex = hovered;
    mDragHovering = true;
    RefreshItemStates();
    mPresetDragSource = dynamic_cast<IPresetDragSource*>(details.sourceComponent.get());
    // Every move over the item starts the count again. Back over the playlist
    // the count already opened, the pointer takes it as the drop target again
    // and the count started over another one stops: neither opens then.
    if (alreadyOpened)
        stopTimer();
    else
        startTimer(kHoverOpenMs);
    if (juce::Component* source = details.sourceComponent.get())
        source->setMouseCursor(juce::MouseCursor::CopyingCursor);
}

void PlaylistsMenu::timerCallback()
{
    stopTimer();
    if (!mDragHovering || mPresetDragSource == nullptr)
        return;
    mHoverOpenedIndex = mDragHoverIndex;
    mHoverOpened = true;
    OnItemClicked(mDragHoverIndex);
}

void PlaylistsMenu::EndDragHover()
{
    stopTimer();
    mDragHovering = false;
    mDragHoverIndex = 0;
    mHoverOpened = false;
    mHoverOpenedIndex = 0;
}

void PlaylistsMenu::itemDragExit(const SourceDetails& details)
{
    stopTimer();
    if (juce::Component* source = details.sourceComponent.get())
        source->setMouseCursor(juce::MouseCursor::NormalCursor);
    mDraggingLine.setVisible(false);
    EndDragHover();
    RefreshItemStates();
}

void PlaylistsMenu::itemDropped(const SourceDetails& details)
{
    stopTimer();
    if (juce::Component* source = details.sourceComponent.get())
        source->setMouseCursor(juce::MouseCursor::NormalCursor);
    mHoverOpened = false;
    if (details.sourceComponent.get() == this)
    {
        mDraggingLine.setVisible(false);
        // The controller refuses "nowhere" and rebuilds the menu after a move.
        if (mController != nullptr)
            mController->MovePlaylist(mLastSelectedIndex, GetDropIndex(details.localPosition));
        return;
    }
    if (mDragHovering && mPresetDragSource != nullptr)
        DropPresets(details);
    mDragHovering = false;
    RefreshItemStates();
}

void PlaylistsMenu::DropPresets(const SourceDetails& details)
{
    if (mController == nullptr || mDragHoverIndex < 0 ||
        static_cast<std::size_t>(mDragHoverIndex) >= mItems.size())
        return;
    auto* item =
        dynamic_cast<PlaylistDetailComponent*>(mItems[static_cast<std::size_t>(mDragHoverIndex)].get());
    if (item == nullptr)
        return;
    const PlaylistRef playlist = item->mPlaylist;
    const std::string description = details.description.toString().toStdString();
    if (description == kDragPresetsFromPlaylists)
    {
        if (dynamic_cast<PlaylistComponent*>(details.sourceComponent.get()) == nullptr ||
            mController->UsesFixedSlots())
            return;
        std::vector<PlaylistSongEntry> songs;
        mController->GetSongs(playlist.mName, songs);
        if (songs.empty())
        {
            std::string song = mController->GetUniqueSongName(playlist.mName);
            std::string error;
            if (!mController->AddSong(playlist.mName, song, error, true))
                ShowMessagePopup("Error", error);
        }
        mController->PasteCopiedElements(-2, playlist.mName);
        if (playlist.mName == mController->GetCurrentPlaylistName())
            mController->PlaylistChanged(playlist.mName);
    }
    else if (description == kRowPresetDrag)
    {
        std::vector<std::string> paths;
        for (const DraggedPreset& preset : mPresetDragSource->TakeDraggedPresets())
        {
            if (mPresetManager != nullptr)
                mPresetManager->AddUsageEventWithContent("Preset", "DropInPlaylist",
                                                         preset.mPreset.mId.ToJson(), 1);
            paths.push_back(preset.mPath);
        }
        mController->AddPresets(paths, playlist.mName, -1);
    }
}

} // namespace Quenmar::JuceQuenmarLib
