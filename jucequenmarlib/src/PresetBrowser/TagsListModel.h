#pragma once

#include "PresetBrowser/PresetBrowserModel.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

class PresetBrowserController;
class TagFile;

/// The liked presets' pseudo tag, which the browser filters by like a tag.
inline constexpr const char* kLikedTagName = "Liked";

/// What the tags model asks of the list that shows its tags.
class ITagsListView
{
public:
    virtual ~ITagsListView() = default;
    /// Shows these tags, the one named `current` highlighted (empty: none).
    virtual void ShowTags(const std::vector<TagListEntry>& tags, const std::string& current) = 0;
    /// Highlights the tag of that name (empty: none), leaving the list as it is.
    virtual void HighlightTag(const std::string& name) { (void)name; }
};

/// The tags of the tag menu, as the preset database holds them: the list,
/// whether tags hidden from the menu are shown too, and the current tag.
/// Message thread only.
class TagsListModel
{
public:
    /// Without a controller the tags can be listed but not changed.
    explicit TagsListModel(PresetBrowserModel& model, PresetBrowserController* controller = nullptr)
        : mModel(model), mController(controller)
    {
    }

    /// Re-reads the tags from the database.
    void ReloadTags();
    /// Shows the tags in the list view (nothing without one).
    void RefreshListView();

    const std::vector<TagListEntry>& GetTags() const { return mTags; }
    void SetEditMode(bool showAll) { mEditMode = showAll; }
    bool GetEditMode() const { return mEditMode; }
    void SetCurrentTagName(const std::string& name) { mCurrentTag = name; }
    const std::string& GetCurrentTagName() const { return mCurrentTag; }
    /// The list view (null: none; not owned; cleared before it goes).
    void SetListView(ITagsListView* view) { mView = view; }
    ITagsListView* GetListView() const { return mView; }
    /// Has the list view highlight the tag of that name (empty: none).
    void HighlightTag(const std::string& name)
    {
        if (mView != nullptr)
            mView->HighlightTag(name);
    }

    static std::string GetTagWord() { return "Tag"; }
    /// The place of the first tag with that key name.
    std::optional<std::size_t> FindTag(const std::string& name) const;
    /// "Liked" for the liked presets, else the current tag's display name (empty when none).
    std::string GetCurrentTagDisplayName() const;
    /// Tag or untag preset files (full paths); the file is written only when its rows were.
    /// A tag whose file does not read keeps it as it is: the change is dropped and logged.
    void AddPresetsToTag(const std::vector<std::string>& paths, const TagListEntry& tag);
    void RemovePresetsFromTag(const std::vector<std::string>& paths, const TagListEntry& tag);
    /// A tagged preset file got a new name or folder.
    void ReplacePresetInTag(const std::string& oldPath, const std::string& newPath, const TagListEntry& tag);
    /// Shows the tag in the menus or hides it: its file, its row and the listed entry.
    void SetTagShownInMenu(const std::string& name, bool shown);
    /// Gives the tag a new display name; false with the text to show when refused.
    bool RenameTag(const TagListEntry& tag, const std::string& oldDisplayName,
                   const std::string& newDisplayName, std::string& error);

private:
    /// The list changed: read it again and show it.
    void ReloadAndShow();
    /// The browser lists a tag's presets: list them again.
    void RefreshTagList();
    /// Writes the rows and then the file of a tag whose presets were edited.
    static void SaveEditedPresets(TagFile& file);

    PresetBrowserModel& mModel;
    PresetBrowserController* mController;
    std::vector<TagListEntry> mTags;
    bool mEditMode = false;
    std::string mCurrentTag;
    ITagsListView* mView = nullptr;
};

} // namespace Quenmar::JuceQuenmarLib
