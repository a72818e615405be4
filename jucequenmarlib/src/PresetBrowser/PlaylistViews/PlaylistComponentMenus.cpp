// The playlist panel's menus and name pop-ups: the playlist menu, the row
// menu, the new-song, rename and save-as inputs, and the deletion of the
// current preset's entry.
#include "PresetBrowser/PlaylistViews/PlaylistComponent.h"

#include "UserPresets/PlaylistController.h"

namespace Quenmar::JuceQuenmarLib
{

void PlaylistComponent::RegisterSignalsAndSlots()
{
    RegisterSignal<>("ItemDropped", &mItemDropped);
    RegisterSignal<const std::string&>("RenamePresetDone", &mRenamePresetDone);
    RegisterSignal<>("RenamePlaylist", &mRenamePlaylist);
    RegisterSignal<>("DeletePlaylist", &mDeletePlaylist);
    RegisterSignal<>("ExportPlaylist", &mExportPlaylist);
    RegisterSlot<>("DeleteSelectedPresets", std::function<void()>([this] { DeletePendingPreset(); }));
    RegisterSlot<>("CreateNewSong", std::function<void()>([this] { ShowNewSongPopup(); }));
    RegisterSlot<>("PlaylistMenuClicked", std::function<void()>([this] { ShowPlaylistMenu(); }));
}

// ---- The playlist menu -----------------------------------------------------------------------------------

void PlaylistComponent::ShowPlaylistMenu()
{
    const std::string word = PlaylistController::GetPlaylistWord(false);
    juce::PopupMenu menu;
    menu.addItem(kRenamePlaylist, "Rename " + word);
    menu.addItem(kSavePlaylistAs, "Save " + word + " As");
    menu.addItem(kExportPlaylist, "Export " + word);
    menu.addItem(kDeletePlaylist, "Delete " + word);
    menu.showMenuAsync(juce::PopupMenu::Options(),
                       [self = juce::Component::SafePointer<PlaylistComponent>(this)](int result)
                       {
                           if (self != nullptr)
                               self->OnPlaylistMenuResult(result);
                       });
}

void PlaylistComponent::OnPlaylistMenuResult(int result)
{
    switch (result)
    {
    case kRenamePlaylist:
        mRenamePlaylist();
        break;
    case kSavePlaylistAs:
        ShowSaveAsPopup();
        break;
    case kExportPlaylist:
        mExportPlaylist();
        break;
    case kDeletePlaylist:
        mDeletePlaylist();
        break;
    default:
        break;
    }
}

// ---- Name pop-ups ----------------------------------------------------------------------------------------

void PlaylistComponent::AskForName(const std::string& title, const char* icon, const std::string& text,
                                   std::function<bool(const std::string& typed, std::string& error)> confirm)
{
    // The pop-up is shared and may outlive the panel.
    ShowNameInput(title, icon, text,
                  [self = juce::Component::SafePointer<PlaylistComponent>(this),
                   confirm = std::move(confirm)](const std::string& typed)
                  {
                      std::string error;
                      if (self != nullptr && self->mController != nullptr && !confirm(typed, error))
                          self->ShowMessagePopup("Error", error);
                      return true;
                  });
}

void PlaylistComponent::ShowSaveAsPopup()
{
    if (mController == nullptr)
        return;
    const std::string playlist = mController->GetCurrentPlaylistName();
    AskForName("Save " + PlaylistController::GetPlaylistWord(false) + " As", kNewIcon, playlist,
               [this, playlist](const std::string& typed, std::string& error)
               { return mController->DuplicatePlaylist(playlist, typed, error); });
}

void PlaylistComponent::ShowNewSongPopup()
{
    if (mController == nullptr || mController->GetCurrentPlaylistName().empty())
        return;
    const std::string playlist = mController->GetCurrentPlaylistName();
    AskForName("New " + PlaylistController::GetSongWord(false), kNewIcon,
               mController->GetUniqueSongName(playlist),
               [this, playlist](const std::string& typed, std::string& error)
               {
                   std::string name = typed;
                   return mController->AddSong(playlist, name, error, true);
               });
}

void PlaylistComponent::ShowRenameSongPopup(const std::string& song)
{
    if (mController == nullptr)
        return;
    AskForName("Rename " + PlaylistController::GetSongWord(false), kRenameIcon, song,
               [this, song](const std::string& typed, std::string& error) {
                   return mController->RenameSong(mController->GetCurrentPlaylistName(), song, typed, error);
               });
}

void PlaylistComponent::ShowRenamePresetPopup(const PlaylistPresetEntry& preset)
{
    if (mController == nullptr)
        return;
    AskForName(
        "Rename " + PlaylistController::GetPresetWord(false), kRenameIcon, preset.mName,
        [this, old = preset.mName, uuid = preset.mUuid](const std::string& typed, std::string& error)
        {
            if (!mController->RenamePreset(mController->GetCurrentPlaylistName(), old, uuid, typed, error))
                return false;
            const int current = mController->GetCurrentEntryIndex();
            const std::vector<PlaylistEntry>& entries = mController->GetEntries();
            if (current >= 0 && static_cast<std::size_t>(current) < entries.size() &&
                !entries[static_cast<std::size_t>(current)].mIsSong &&
                entries[static_cast<std::size_t>(current)].mUuid == uuid)
                mRenamePresetDone(typed);
            return true;
        });
}

void PlaylistComponent::onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent* component,
                                                      const juce::MouseEvent& event)
{
    (void)event;
    const int row = IndexOfItem(component);
    if (row < 0)
        return;
    juce::MessageManager::callAsync(
        [self = juce::Component::SafePointer<PlaylistComponent>(this), row]
        {
            if (self == nullptr || static_cast<std::size_t>(row) >= self->mItems.size())
                return;
            Button* item = self->mItems[static_cast<std::size_t>(row)].get();
            if (auto* song = dynamic_cast<SongDetailComponent*>(item))
                self->ShowRenameSongPopup(song->mSong.mName);
            else if (auto* preset = dynamic_cast<PresetsDetailComponent*>(item);
                     preset && !preset->mPreset.mPlaceholder)
                self->ShowRenamePresetPopup(preset->mPreset);
        });
}

// ---- The row menu ----------------------------------------------------------------------------------------

int PlaylistComponent::PastePositionForRow(int row) const
{
    if (mController == nullptr || mController->GetClipboard().empty() || row < 0 ||
        static_cast<std::size_t>(row) >= mItems.size())
        return kNoDrop;
    const Button& item = *mItems[static_cast<std::size_t>(row)];
    const SourceDetails details(juce::var(kDragPresetsFromPlaylists), const_cast<PlaylistComponent*>(this),
                                {item.getX(), item.getY() + item.getHeight() - 1});
    return GetDropIndexForDetails(details);
}

std::vector<std::pair<int, bool>> PlaylistComponent::GetRowMenuItems(int row) const
{
    std::vector<std::pair<int, bool>> items;
    if (row < 0 || static_cast<std::size_t>(row) >= mItems.size() || mController == nullptr)
        return items;
    const auto* preset =
        dynamic_cast<const PresetsDetailComponent*>(mItems[static_cast<std::size_t>(row)].get());
    const bool selection = !mSelectedIndexes.empty();
    if (preset == nullptr || !preset->mPreset.mPlaceholder)
        items.emplace_back(kRenameRow, mLastSelectedIndex >= 0);
    if (mSelectionKind == kPresets)
        items.emplace_back(kCopyRows, selection);
    items.emplace_back(kPasteRows, !mController->GetClipboard().empty() && PastePositionForRow(row) >= -1);
    items.emplace_back(kDeleteRows, selection);
    // A grid of fixed slots has no room for duplicates.
    if (mSelectionKind == kPresets && !mController->UsesFixedSlots())
        items.emplace_back(kDuplicateRows, selection);
    return items;
}

void PlaylistComponent::OnItemRightClicked(Button* item)
{
    const int row = IndexOfItem(item);
    if (row < 0)
        return;
    juce::PopupMenu menu;
    for (const auto& [id, enabled] : GetRowMenuItems(row))
    {
        static const char* const kTexts[] = {"", "Copy", "Rename", "Paste", "Delete", "Duplicate"};
        menu.addItem(id, kTexts[id], enabled);
    }
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(item),
                       [self = juce::Component::SafePointer<PlaylistComponent>(this), row](int result)
                       {
                           if (self != nullptr)
                               self->OnRowMenuResult(row, result);
                       });
}

void PlaylistComponent::OnRowMenuResult(int row, int result)
{
    if (row < 0 || static_cast<std::size_t>(row) >= mItems.size())
        return;
    Button* item = mItems[static_cast<std::size_t>(row)].get();
    switch (result)
    {
    case kCopyRows:
        CopySelection();
        break;
    case kRenameRow:
        if (auto* song = dynamic_cast<SongDetailComponent*>(item))
            ShowRenameSongPopup(song->mSong.mName);
        else if (auto* preset = dynamic_cast<PresetsDetailComponent*>(item))
            ShowRenamePresetPopup(preset->mPreset);
        break;
    case kPasteRows:
        PasteAt(PastePositionForRow(row));
        break;
    case kDeleteRows:
        ShowDeleteConfirmation();
        break;
    case kDuplicateRows:
        if (!mSelectedIndexes.empty())
            juce::MessageManager::callAsync(
                [self = juce::Component::SafePointer<PlaylistComponent>(this)]
                {
                    if (self != nullptr)
                        self->DuplicateSelection();
                });
        break;
    default:
        RefreshItemStates();
        break;
    }
}

void PlaylistComponent::DeletePendingPreset()
{
    if (mController == nullptr || mController->GetPendingUuid().empty())
        return;
    mSelectedIndexes.clear();
    mSelectionKind = kPresets;
    const std::vector<PlaylistEntry>& entries = mController->GetEntries();
    for (std::size_t i = 1; i < entries.size(); ++i)
    {
        if (!entries[i].mIsSong && entries[i].mUuid == mController->GetPendingUuid())
        {
            mSelectedIndexes.insert(static_cast<int>(i));
            mLastSelectedIndex = static_cast<int>(i);
            break;
        }
    }
    ShowDeleteConfirmation();
}

} // namespace Quenmar::JuceQuenmarLib
