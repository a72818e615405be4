#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// One entry of a context menu the browser offers to a view.
struct ContextMenuItem
{
    std::string mText;
    bool mEnabled = true;
    bool mTicked = false;
    /// Run when the entry is chosen (empty: nothing).
    std::function<void()> mAction;
};

/// A context menu the browser describes and a view shows: a title, entries,
/// and sub-menus by title, which the view merges into its own menu.
struct ContextMenuDescription
{
    std::string mTitle;
    std::vector<ContextMenuItem> mItems;
    std::map<std::string, std::vector<ContextMenuItem>> mSubMenus;
    bool mFlag = false;
};

} // namespace Quenmar::JuceQuenmarLib
