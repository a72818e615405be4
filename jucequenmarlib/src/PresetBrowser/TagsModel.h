#pragma once

#include "PresetBrowser/PresetBrowserModel.h"

#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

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
class TagsModel
{
public:
    explicit TagsModel(PresetBrowserModel& model) : mModel(model) {}

    /// Re-reads the tags from the database.
    void Reload();
    /// Shows the tags in the list view (nothing without one).
    void RefreshListView();

    const std::vector<TagListEntry>& GetTags() const { return mTags; }
    void SetShowAll(bool showAll) { mShowAll = showAll; }
    bool GetShowAll() const { return mShowAll; }
    void SetCurrentTagName(const std::string& name) { mCurrentTagName = name; }
    const std::string& GetCurrentTagName() const { return mCurrentTagName; }
    /// The list view (null: none; not owned; cleared before it goes).
    void SetListView(ITagsListView* view) { mListView = view; }
    ITagsListView* GetListView() const { return mListView; }
    /// Has the list view highlight the tag of that name (empty: none).
    void HighlightTag(const std::string& name)
    {
        if (mListView != nullptr)
            mListView->HighlightTag(name);
    }

private:
    PresetBrowserModel& mModel;
    std::vector<TagListEntry> mTags;
    bool mShowAll = false;
    std::string mCurrentTagName;
    ITagsListView* mListView = nullptr;
};

} // namespace Quenmar::JuceQuenmarLib
