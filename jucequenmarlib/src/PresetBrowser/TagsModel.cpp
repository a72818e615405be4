#include "PresetBrowser/TagsModel.h"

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

} // namespace Quenmar::JuceQuenmarLib
