#pragma once

// Fixture of the node builder's tests: the build fixture and a node builder
// of the editor's composed tags.

#include <string>

#include "NodeBuildFixture.h"
#include "Editor/Tags/ComposedTags.h"
#include "Editor/Builder/Nodes/NodeBuilder.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
{

class NodeBuilderTest : public NodeBuildFixture
{
protected:
    void BuildComponents(const std::string& text) { mBuilder.BuildComponentsNode(Parse(text), *mRoot, 0); }
    void BuildActions(const std::string& text) { mBuilder.BuildActionsNode(Parse(text)); }

    NodeBuilder mBuilder{mRegistry, ComposedTagTable()};
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
