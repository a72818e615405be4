#pragma once

#include "MultiColumnBrowser/MCBTreeNode.h"

namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
{

/// A file or folder on disk. Paths are joined with "/" whatever the origin
/// of the text, so that what is stored and compared is one form.
class MCBFileBrowserTreeNode : public MCBTreeNode
{
public:
    using MCBTreeNode::MCBTreeNode;

    /// The last path component without its extension (".cfg" shows as empty).
    std::string_view GetDisplayName() const override;
    /// A complete path part (or the root's) as it is; otherwise the parent's
    /// full path, "/" and the path part. The folder-only form stops at the "/".
    std::string GetFullPath(bool folderOnly = false) const override;
    /// Where it lies on disk: the path of a folder above the source, joined
    /// on, would name another file once the node is complete by itself.
    std::filesystem::path PathPartMovedFrom(const MCBTreeNode& source, bool joined) const override;

    bool mInUserFolder = false;
    /// A row that tells why the listing of its folder stopped: no file, so
    /// choosing it chooses nothing and it cannot be removed.
    bool mIsNotice = false;
};

/// Whether the node is a file browser's notice row.
bool IsNotice(const MCBTreeNode& node);

} // namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
