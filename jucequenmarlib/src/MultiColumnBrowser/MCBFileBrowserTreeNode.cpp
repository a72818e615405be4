#include "MultiColumnBrowser/MCBFileBrowserTreeNode.h"

namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
{

bool IsNotice(const MCBTreeNode& node)
{
    const auto* file = dynamic_cast<const MCBFileBrowserTreeNode*>(&node);
    return file != nullptr && file->mIsNotice;
}

std::string_view MCBFileBrowserTreeNode::GetDisplayName() const
{
    std::string_view name = GetName();
    if (mIsNotice)
        return name;
    const std::size_t separator = name.find_last_of("/\\");
    if (separator != std::string_view::npos)
        name.remove_prefix(separator + 1);
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? name : name.substr(0, dot);
}

std::string MCBFileBrowserTreeNode::GetFullPath(bool folderOnly) const
{
    if (mHasCompletePath || !GetParent())
        return folderOnly ? std::string() : GetPathPart().generic_string();
    return GetParent()->GetFullPath(false) + "/" +
           (folderOnly ? std::string() : GetPathPart().generic_string());
}

std::filesystem::path MCBFileBrowserTreeNode::PathPartMovedFrom(const MCBTreeNode& /*source*/,
                                                                bool /*joined*/) const
{
    return std::filesystem::u8path(GetFullPath());
}

} // namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
