#include "MultiColumnBrowser/MCBDispatcherModel.h"

namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
{

MCBDispatcherModel::MCBDispatcherModel(std::string name, std::vector<Browser> browsers, Host& host)
    : mName(std::move(name)), mBrowsers(std::move(browsers)), mHost(host)
{
}

void MCBDispatcherModel::SetActiveBrowser(std::size_t index)
{
    if (mActive == index)
        return;
    mActive = index;
    for (std::size_t i = 0; i < mBrowsers.size(); ++i)
    {
        if (i == index)
            mHost.ShowBrowser(i);
        else
            mHost.HideBrowser(i);
    }
    mHost.ActiveBrowserChanged(index);
}

void MCBDispatcherModel::SetActiveBrowserByName(const std::string& name)
{
    for (std::size_t i = 0; i < mBrowsers.size(); ++i)
        if (mBrowsers[i].mName == name)
            SetActiveBrowser(i);
}

std::optional<std::size_t> MCBDispatcherModel::GetActiveBrowser() const
{
    if (mActive && *mActive < mBrowsers.size())
        return mActive;
    if (!mBrowsers.empty())
        mHost.Error(mName + " has no active browser.");
    return std::nullopt;
}

void MCBDispatcherModel::OnBrowserSignal(std::size_t browser, const std::string& signal,
                                         const std::string& text)
{
    if (mActive != browser)
        return;
    static const char* const kForwarded[] = {
        MCBBrowserModel::kItemNameChanged, MCBBrowserModel::kParentItemNameChanged,
        MCBBrowserModel::kFirstColumnItemNameChanged, MCBBrowserModel::kItemPathChanged};
    for (const char* forwarded : kForwarded)
    {
        if (signal == forwarded)
        {
            mHost.EmitSignal(signal, text);
            return;
        }
    }
    mHost.Error("Signal not found for browser " + mName + " : " + signal);
}

void MCBDispatcherModel::OnBrowserActivated(std::size_t browser)
{
    if (mActive != browser && browser < mBrowsers.size())
        SetActiveBrowserByName(mBrowsers[browser].mName);
}

void MCBDispatcherModel::OnSelectedPathChanged(const std::string& path)
{
    if (path.empty())
        return;
    for (std::size_t i = 0; i < mBrowsers.size(); ++i)
    {
        const MCBTreeNode* root = mBrowsers[i].mRoot ? mBrowsers[i].mRoot() : nullptr;
        if (root &&
            root->AnyDescendant([&path](const MCBTreeNode& node) { return node.GetFullPath() == path; }))
        {
            SetActiveBrowser(i);
            return;
        }
    }
}

} // namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
