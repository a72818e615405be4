#pragma once

#include "MultiColumnBrowser/MCBTreeNode.h"

#include <memory>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser::Testing
{

/// A node description: a leaf, or a folder with children.
struct Spec
{
    std::string mName;
    bool mLeaf = true;
    std::vector<Spec> mChildren;
};

inline Spec L(std::string name)
{
    return {std::move(name), true, {}};
}

inline Spec F(std::string name, std::vector<Spec> children = {})
{
    return {std::move(name), false, std::move(children)};
}

inline std::unique_ptr<MCBTreeNode> Make(const Spec& spec)
{
    auto node = std::make_unique<MCBTreeNode>(spec.mName, spec.mLeaf);
    for (const Spec& child : spec.mChildren)
        node->AddChild(Make(child));
    return node;
}

/// A root of depth -1 holding the given top-level nodes.
inline std::unique_ptr<MCBTreeNode> MakeRoot(const std::vector<Spec>& top)
{
    auto root = std::make_unique<MCBTreeNode>("", false);
    root->SetDepth(-1);
    for (const Spec& child : top)
        root->AddChild(Make(child));
    return root;
}

/// "A{a1,a2},b": the tree as text, children in slot order, empty slots skipped.
inline std::string Dump(const MCBTreeNode& node)
{
    std::string text;
    for (const auto& child : node.GetChildren())
    {
        if (!child)
            continue;
        if (!text.empty())
            text += ",";
        text += std::string(child->GetName());
        if (!child->IsLeaf())
            text += "{" + Dump(*child) + "}";
    }
    return text;
}

} // namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser::Testing
