// The playlist panel's editing: deleting, copying, pasting and duplicating
// the selected rows, rows dragged inside the panel or out of it as presets,
// and presets dropped in from other components.
#include "PresetBrowser/PlaylistViews/PlaylistComponent.h"

#include "Preset/PresetLog.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "UserPresets/PlaylistController.h"
#include "widgets/panels/OkCancelQuestion.h"
#include "PresetBrowser/PlaylistViews/PlaylistViewController.h"
#include "widgets/viewport/ZoomableComponent.h"

#include <algorithm>

namespace Quenmar::JuceQuenmarLib
{

// ---- Deleting, copying, pasting
// ------------------------------------------------------------------------------

std::set<int> PlaylistComponent::ActedOnRows() const
{
    if (mSelectedIndexes.count(mLastSelectedIndex) != 0)
        return mSelectedIndexes;
    return {mLastSelectedIndex};
}

void PlaylistComponent::ShowDeleteConfirmation()
{
    if (mMessagePopup == nullptr || mSelectedIndexes.empty() || mController == nullptr)
        return;
    const int count =
        mSelectedIndexes.count(mLastSelectedIndex) != 0 ? static_cast<int>(mSelectedIndexes.size()) : 1;
    const std::string word = mSelectionKind == kPresets ? PlaylistController::GetPresetWord(count > 1)
                                                        : PlaylistController::GetSongWord(count > 1);
    const std::string question =
        "Are you sure you want to delete " + std::to_string(count) + " " + word + " ?\n";
    AskOkCancel(mMessagePopup, *this, "", question,
                [this, count]
                {
                    DeleteSelection(count);
                    return true;
                });
}

bool PlaylistComponent::DeleteSelection(int count)
{
    if (mController == nullptr)
        return true;
    const std::set<int> rows = count > 1 ? mSelectedIndexes : std::set<int>{mLastSelectedIndex};
    const std::string playlist = mController->GetCurrentPlaylistName();
    if (mSelectionKind == kPresets)
    {
        mController->DeleteEntries(rows);
    }
    else
    {
        std::vector<std::string> names;
        for (const PlaylistSongEntry& song : mController->GetSongsOfEntries(rows))
            names.push_back(song.mName);
        mController->RemoveSongs(playlist, names);
        // The songs' copies took their rows with them: entries only they used go too.
        if (const DeclarativeUI::SShared* shared = GetSharedRegistry())
            if (PresetBrowserController* browser = FindPresetBrowserController(*shared))
                browser->CleanUnusedEntries(true);
    }
    mController->RefreshCurrentPlaylist();
    return true;
}

void PlaylistComponent::CopySelection()
{
    if (mController != nullptr)
        mController->CopyEntries(ActedOnRows());
}

void PlaylistComponent::PasteAt(int index)
{
    if (index < -1 || mController == nullptr)
        return;
    juce::MessageManager::callAsync(
        [self = juce::Component::SafePointer<PlaylistComponent>(this), index]
        {
            if (self != nullptr && self->mController->PasteCopiedElements(index, {}))
                self->mController->RefreshCurrentPlaylist();
        });
}

void PlaylistComponent::DuplicateSelection()
{
    if (mController == nullptr || mSelectedIndexes.empty())
        return;
    CopySelection();
    if (mController->PasteCopiedElements(*mSelectedIndexes.rbegin(), {}))
        mController->RefreshCurrentPlaylist();
}

// ---- Dragging rows out
// ---------------------------------------------------------------------------------------

void PlaylistComponent::onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component,
                                                  const juce::MouseEvent& event)
{
    const int row = IndexOfItem(component);
    if (row < 0 || mController == nullptr || event.getDistanceFromDragStart() < kDragThreshold)
        return;
    StartDrag(row, event);
}

void PlaylistComponent::onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* component,
                                                   const juce::MouseEvent& event)
{
    (void)event;
    if (dynamic_cast<SongDetailComponent*>(component) != nullptr && IndexOfItem(component) >= 0)
        EmitNewTooltipMessage(kSongRowHint);
}

void PlaylistComponent::onSmartComponentMouseExit(DeclarativeUI::SmartComponent* component,
                                                  const juce::MouseEvent& event)
{
    (void)event;
    if (dynamic_cast<SongDetailComponent*>(component) != nullptr && IndexOfItem(component) >= 0)
        EmitNewTooltipMessage({});
}

void PlaylistComponent::StartDrag(int row, const juce::MouseEvent& event)
{
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor(this);
    if (container == nullptr || container->isDragAndDropActive())
        return;
    if (mSelectedIndexes.count(row) == 0)
    {
        if (!event.mods.isCtrlDown())
            mSelectedIndexes.clear();
        mSelectedIndexes.insert(row);
        mLastSelectedIndex = row;
        mSelectionKind = KindOfRow(row);
        RefreshItemStates();
    }
    mController->CopyEntries(mSelectedIndexes);
    mDragSourcePlaylist = mController->GetCurrentPlaylistName();
    // The image: the selected rows stacked, a little transparent.
    Button& dragged = *mItems[static_cast<std::size_t>(row)];
    int height = 0;
    int above = 0;
    for (const int index : mSelectedIndexes)
    {
        if (index < row)
            above += mItems[static_cast<std::size_t>(index)]->getHeight();
        height += mItems[static_cast<std::size_t>(index)]->getHeight();
    }
    juce::Image image(juce::Image::ARGB, std::max(1, dragged.getWidth()), std::max(1, height), true);
    {
        juce::Graphics g(image);
        int y = 0;
        for (const int index : mSelectedIndexes)
        {
            Button& selected = *mItems[static_cast<std::size_t>(index)];
            g.drawImageAt(selected.createComponentSnapshot(selected.getLocalBounds()), 0, y);
            y += selected.getHeight();
        }
    }
    image.multiplyAllAlphas(kDragImageAlpha);
    // The pointer's place in the row as the drag begins: the picture starts over the rows.
    const juce::Point<int> inRow = event.getEventRelativeTo(&dragged).getPosition();
    const juce::Point<int> offset(-inRow.x, -(above + inRow.y));
    container->startDragging(kDragPresetsFromPlaylists, this, juce::ScaledImage(image), false, &offset);
}

int PlaylistComponent::GetDraggedPresetCount() const
{
    return mSelectionKind == kPresets && mController != nullptr
               ? static_cast<int>(mController->GetClipboard().size())
               : 0;
}

std::vector<DraggedPreset> PlaylistComponent::GetDraggedPresets() const
{
    std::vector<DraggedPreset> presets;
    if (mSelectionKind != kPresets || mController == nullptr)
        return presets;
    const std::vector<PlaylistEntry>& entries = mController->GetEntries();
    for (const int index : mSelectedIndexes)
    {
        if (index <= 0 || static_cast<std::size_t>(index) >= entries.size())
            continue;
        const std::string& path = entries[static_cast<std::size_t>(index)].mPath;
        DraggedPreset preset{{}, path};
        if (PresetData::ReadPresetFile(path, preset.mPreset, PresetData::eReadDefault))
            presets.push_back(std::move(preset));
        else
            PRESET_LOG_LOCATED("playlists", LogLevel::Error, "Preset ", path, " could not be read");
    }
    return presets;
}

std::string PlaylistComponent::GetFirstDraggedPresetPath() const
{
    if (GetDraggedPresetCount() == 0 || mSelectedIndexes.empty())
        return {};
    const int first = *mSelectedIndexes.begin();
    const std::vector<PlaylistEntry>& entries = mController->GetEntries();
    if (first <= 0 || static_cast<std::size_t>(first) >= entries.size())
        return {};
    return entries[static_cast<std::size_t>(first)].mPath;
}

// ---- Drops
// ---------------------------------------------------------------------------------------------------

bool PlaylistComponent::isInterestedInDragSource(const SourceDetails& details)
{
    if (details.sourceComponent.get() == this)
        return true;
    // Rows of another playlist panel are not dropped here.
    return dynamic_cast<IPresetDragSource*>(details.sourceComponent.get()) != nullptr &&
           details.description.toString().toStdString() != kDragPresetsFromPlaylists;
}

bool PlaylistComponent::MovesOwnSongs(const SourceDetails& details) const
{
    // Songs selected here say nothing about presets dragged in from elsewhere.
    return mSelectionKind == kSongs && details.sourceComponent.get() == this;
}

int PlaylistComponent::GetDropIndexAt(const SourceDetails& details, bool forDrop) const
{
    if (mItems.empty())
        return kNoDrop;
    const juce::Point<int> at = details.localPosition;
    int previousBottom = -1;
    for (std::size_t i = 0; i < mItems.size(); ++i)
    {
        const Button& row = *mItems[i];
        if (!row.isVisible())
            continue;
        const int top = previousBottom < 0 ? row.getY() : previousBottom;
        previousBottom = row.getBottom();
        if (at.y < top || at.y >= row.getBottom() || at.x < row.getX() || at.x >= row.getRight())
            continue;
        const auto r = static_cast<int>(i);
        int result = at.y < row.getY() + row.getHeight() / 2 && r > 0 ? r - 1 : r;
        if (forDrop && MovesOwnSongs(details) && at.y < row.getHeight() / 2)
            --result;
        return result;
    }
    const int last = static_cast<int>(mItems.size()) - 1;
    if (at.y >= getHeight() || at.y >= mItems.back()->getBottom())
        return last;
    return kNoDrop;
}

int PlaylistComponent::HeaderRowOfEntry(int index) const
{
    if (mController == nullptr || index < 0)
        return -1;
    const int song = mController->GetSongOfEntry(index).mIdx;
    const std::vector<PlaylistEntry>& entries = mController->GetEntries();
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].mIsSong && entries[i].mSong.mIdx == song)
            return static_cast<int>(i);
    return -1;
}

int PlaylistComponent::GetDropIndexForDetails(const SourceDetails& details) const
{
    const int index = GetDropIndexAt(details, true);
    if (index < -1)
        return kNoDrop;
    const int last = static_cast<int>(mItems.size()) - 1;
    if (!MovesOwnSongs(details) || !mDropFlag || index == last)
        return index;
    // Songs land on a song boundary: before this song or before the next.
    const std::vector<PlaylistEntry>& entries = mController->GetEntries();
    int header = HeaderRowOfEntry(index);
    if (header < 0)
    {
        const auto first =
            std::find_if(entries.begin(), entries.end(), [](const PlaylistEntry& e) { return e.mIsSong; });
        header = first == entries.end() ? 0 : static_cast<int>(first - entries.begin());
    }
    int next = header;
    for (int i = header + 1; i < static_cast<int>(entries.size()); ++i)
        if (entries[static_cast<std::size_t>(i)].mIsSong)
        {
            next = i;
            break;
        }
    const int y = details.localPosition.y;
    const int headerTop = mItems[static_cast<std::size_t>(header)]->getY();
    const int nextTop = mItems[static_cast<std::size_t>(next)]->getY();
    return y - headerTop < nextTop - y ? header - 1 : next - 1;
}

void PlaylistComponent::itemDragMove(const SourceDetails& details)
{
    mDropFlag = true;
    if (details.sourceComponent.get() != this)
    {
        const int index = GetDropIndexAt(details, true);
        mDropTargetIndex = index >= 0 ? HeaderRowOfEntry(index) : -1;
        RefreshItemStates();
        if (index < 0)
        {
            mDropTargetIndex = -1;
            mDraggingLine.setVisible(false);
        }
        else if (static_cast<std::size_t>(index) + 1 < mItems.size())
            ShowDraggingLine(mItems[static_cast<std::size_t>(index) + 1]->getY());
        else
            ShowDraggingLine(mItems.back()->getBottom());
        repaint();
        AutoScrollZoomable(details.localPosition);
        return;
    }
    const int index = GetDropIndexForDetails(details);
    if (index < -1)
        mDraggingLine.setVisible(false);
    else if (index == -1)
        ShowDraggingLine(0);
    else
        ShowDraggingLine(mItems[static_cast<std::size_t>(index)]->getBottom());
    AutoScrollZoomable(details.localPosition);
}

void PlaylistComponent::AutoScrollZoomable(juce::Point<int> position)
{
    if (mZoomable != nullptr)
        mZoomable->ChildDraggedY(mZoomable->getLocalPoint(this, position).y);
}

void PlaylistComponent::itemDragExit(const SourceDetails& details)
{
    (void)details;
    // The pointer left the panel, and with it the zoomable's edge zones.
    if (mZoomable != nullptr && mZoomable->GetAutoScrollStep() != 0)
        mZoomable->ChildDraggedY(mZoomable->getHeight() / 2);
    mDropTargetIndex = -1;
    RefreshItemStates();
    mDraggingLine.setVisible(false);
    mDropFlag = false;
    repaint();
}

void PlaylistComponent::itemDropped(const SourceDetails& details)
{
    mDropInProgress = true;
    mItemDropped();
    if (details.sourceComponent.get() == this)
    {
        const int index = GetDropIndexForDetails(details);
        if (index >= -1)
            MoveClipboardTo(index);
    }
    else if (auto* source = dynamic_cast<IPresetDragSource*>(details.sourceComponent.get()))
    {
        DropPresetsFrom(details, *source);
    }
    itemDragExit(details);
    setMouseCursor(juce::MouseCursor::NormalCursor);
    mDropInProgress = false;
}

void PlaylistComponent::MoveClipboardTo(int index)
{
    if (index < -1 || mController == nullptr)
        return;
    const std::string playlist = mController->GetCurrentPlaylistName();
    if (mSelectionKind == kPresets)
    {
        if (playlist != mDragSourcePlaylist)
        {
            mController->PasteCopiedElements(index, {});
        }
        else
        {
            std::vector<std::string> uuids;
            for (const PlaylistEntry& entry : mController->GetClipboard())
                if (!entry.mIsSong)
                    uuids.push_back(entry.mUuid);
            std::vector<PlaylistEntry> entries = mController->GetEntries();
            mController->OrderPresets(playlist, entries, uuids, index);
        }
    }
    else
    {
        std::vector<std::string> names;
        for (const PlaylistSongEntry& song : mController->GetSongsOfEntries(mSelectedIndexes))
            names.push_back(song.mName);
        mController->OrderSongs(playlist, names, mController->GetSongOfEntry(index).mIdx);
    }
    mController->RefreshCurrentPlaylist();
}

void PlaylistComponent::DropPresetsFrom(const SourceDetails& details, IPresetDragSource& source)
{
    const int index = GetDropIndexForDetails(details);
    if (index < -1 || mController == nullptr)
        return;
    std::vector<std::string> paths;
    for (const DraggedPreset& preset : source.TakeDraggedPresets())
        paths.push_back(preset.mPath);
    const std::string playlist = mController->GetCurrentPlaylistName();
    // Only the copies the drop made move: a preset that could not be copied
    // adds no entry, and moving as many entries as were dropped would carry
    // the last song's own presets along.
    const int added = mController->AddPresets(paths, playlist, -1);
    if (added > 0)
        mController->MoveLastEntries(playlist, added, index);
}

} // namespace Quenmar::JuceQuenmarLib
