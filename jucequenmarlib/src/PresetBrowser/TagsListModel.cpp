#include "PresetBrowser/TagsListModel.h"

#include "Preset/PresetLog.h"
#include "Preset/PresetNameValidity.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "PresetBrowser/TagFile.h"

#include <algorithm>

namespace Quenmar::JuceQuenmarLib
{

void TagsListModel::ReloadTags()
{
    mTags = mModel.GetTags(!mEditMode);
}

void TagsListModel::RefreshListView()
{
    if (mView != nullptr)
        mView->ShowTags(mTags, mCurrentTag);
}

void TagsListModel::ReloadAndShow()
{
    ReloadTags();
    RefreshListView();
}

void TagsListModel::RefreshTagList()
{
    if (mController != nullptr && mController->GetBrowserMode() == ePresetListTag)
        mController->RefreshPresetList(true, true);
}

void TagsListModel::SaveEditedPresets(TagFile& file)
{
    if (file.IsUnreadable())
    {
        // The damaged file is kept for the user to mend: nothing is written over it.
        PresetLog::Log("preset", LogLevel::Error, "The presets of tag ", file.GetData().mDisplayName,
                       " were not changed: its file ", file.GetPath(),
                       " could not be read and is kept as it is");
        return;
    }
    if (file.SyncDatabase())
        file.Save(false);
}

std::optional<std::size_t> TagsListModel::FindTag(const std::string& name) const
{
    const auto found = std::find_if(mTags.begin(), mTags.end(),
                                    [&name](const TagListEntry& tag) { return tag.mName == name; });
    if (found == mTags.end())
        return std::nullopt;
    return static_cast<std::size_t>(found - mTags.begin());
}

std::string TagsListModel::GetCurrentTagDisplayName() const
{
    if (mCurrentTag == kLikedTagName)
        return kLikedTagName;
    if (mCurrentTag.empty())
        return {};
    const std::optional<std::size_t> found = FindTag(mCurrentTag);
    return found ? mTags[*found].mDisplayName : std::string();
}

void TagsListModel::AddPresetsToTag(const std::vector<std::string>& paths, const TagListEntry& tag)
{
    if (mController == nullptr)
        return;
    TagFile file(tag.mName, *mController);
    const bool wasShown = file.GetData().mShowInMenu;
    for (const std::string& path : paths)
        file.AddPreset(path);
    SaveEditedPresets(file);
    // The first preset of a hidden tag brings it into the list and the favourites.
    if (!wasShown && file.GetData().mShowInMenu)
    {
        ReloadAndShow();
        mController->RefreshFavoritesFilter();
    }
    RefreshTagList();
}

void TagsListModel::RemovePresetsFromTag(const std::vector<std::string>& paths, const TagListEntry& tag)
{
    if (mController == nullptr)
        return;
    TagFile file(tag.mName, *mController);
    for (const std::string& path : paths)
        file.RemovePreset(path);
    SaveEditedPresets(file);
    RefreshTagList();
}

void TagsListModel::ReplacePresetInTag(const std::string& oldPath, const std::string& newPath,
                                       const TagListEntry& tag)
{
    if (mController == nullptr)
        return;
    TagFile file(tag.mName, *mController);
    file.ReplacePreset(oldPath, newPath);
    SaveEditedPresets(file);
}

void TagsListModel::SetTagShownInMenu(const std::string& name, bool shown)
{
    if (mController == nullptr)
        return;
    TagFile file(name, *mController);
    file.SetShowInMenu(shown);
    file.Save(false);
    for (TagListEntry& tag : mTags)
        if (tag.mName == name)
            tag.mShowInMenu = shown;
}

bool TagsListModel::RenameTag(const TagListEntry& tag, const std::string& oldDisplayName,
                              const std::string& newDisplayName, std::string& error)
{
    if (newDisplayName == oldDisplayName)
        return true;
    if (mModel.GetTagName(oldDisplayName).empty())
    {
        error = "This tag does not exist";
        return false;
    }
    if (!mModel.GetTagName(newDisplayName).empty())
    {
        error = "This tag already exists";
        return false;
    }
    const NameValidity validity = ValidateName(newDisplayName);
    if (validity != eNameValid)
    {
        error = GetNameValidityMessage(GetTagWord(), static_cast<int>(validity));
        return false;
    }
    if (mController == nullptr)
        return false;
    TagFile file(tag.mName, *mController);
    file.SetDisplayName(newDisplayName);
    file.Save(false);
    ReloadAndShow();
    mController->RefreshFavoritesFilter();
    return true;
}

} // namespace Quenmar::JuceQuenmarLib
