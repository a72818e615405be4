#include "PresetBrowser/TagsModel.h"

#include "Preset/PresetNameValidity.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "PresetBrowser/TagFile.h"

#include <algorithm>

namespace Quenmar::JuceQuenmarLib
{

void TagsModel::Reload()
{
    mTags = mModel.GetTags(!mShowAll);
}

void TagsModel::RefreshListView()
{
    if (mListView != nullptr)
        mListView->ShowTags(mTags, mCurrentTagName);
}

void TagsModel::ReloadAndShow()
{
    Reload();
    RefreshListView();
}

void TagsModel::RefreshTagList()
{
    if (mController != nullptr && mController->GetBrowserMode() == ePresetListTag)
        mController->RefreshPresetList(true, true);
}

std::optional<std::size_t> TagsModel::FindTag(const std::string& name) const
{
    const auto found = std::find_if(mTags.begin(), mTags.end(),
                                    [&name](const TagListEntry& tag) { return tag.mName == name; });
    if (found == mTags.end())
        return std::nullopt;
    return static_cast<std::size_t>(found - mTags.begin());
}

std::string TagsModel::GetCurrentTagDisplayName() const
{
    if (mCurrentTagName == kLikedTagName)
        return kLikedTagName;
    if (mCurrentTagName.empty())
        return {};
    const std::optional<std::size_t> found = FindTag(mCurrentTagName);
    return found ? mTags[*found].mDisplayName : std::string();
}

void TagsModel::AddPresetsToTag(const std::vector<std::string>& paths, const TagListEntry& tag)
{
    if (mController == nullptr)
        return;
    TagFile file(tag.mName, *mController);
    const bool wasShown = file.GetData().mShowInMenu;
    for (const std::string& path : paths)
        file.AddPreset(path);
    if (file.SyncDatabase())
        file.Save(false);
    // The first preset of a hidden tag brings it into the list and the favourites.
    if (!wasShown && file.GetData().mShowInMenu)
    {
        ReloadAndShow();
        mController->RefreshFavoritesFilter();
    }
    RefreshTagList();
}

void TagsModel::RemovePresetsFromTag(const std::vector<std::string>& paths, const TagListEntry& tag)
{
    if (mController == nullptr)
        return;
    TagFile file(tag.mName, *mController);
    for (const std::string& path : paths)
        file.RemovePreset(path);
    if (file.SyncDatabase())
        file.Save(false);
    RefreshTagList();
}

void TagsModel::ReplacePresetInTag(const std::string& oldPath, const std::string& newPath,
                                   const TagListEntry& tag)
{
    if (mController == nullptr)
        return;
    TagFile file(tag.mName, *mController);
    file.ReplacePreset(oldPath, newPath);
    if (file.SyncDatabase())
        file.Save(false);
}

void TagsModel::SetTagShownInMenu(const std::string& name, bool shown)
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

bool TagsModel::RenameTag(const TagListEntry& tag, const std::string& oldDisplayName,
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
