#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <rapidxml/rapidxml.hpp>

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

class ISmartComponentListener;
class NodeBuilder;
struct ActionTagRow;

/// What an action construction receives.
struct ActionCreation
{
    NodeBuilder& mBuilder;
    const rapidxml::xml_node<>& mElement;
    const std::string& mTag;
    const std::string& mTitle;
    const ActionTagRow& mRow;
};

using ActionCreator = std::unique_ptr<ISmartComponentListener> (*)(const ActionCreation&);

/// One tag of the action tag factory. A row without a creator names an
/// action class this build does not have: the tag makes a stand-in action
/// (no signals, no slots) and logs that the class is not available.
struct ActionTagRow
{
    const char* mTag;
    const char* mClassName;
    ActionCreator mCreate;
};

/// Every action tag, one row per tag.
const std::vector<ActionTagRow>& GetActionTagRows();
/// The row whose tag hashes like tag; null when none (and for the empty tag).
const ActionTagRow* FindActionTagRow(std::string_view tag);
/// Runs the row's construction, a stand-in when the row has none.
std::unique_ptr<ISmartComponentListener> CreateActionFromRow(const ActionCreation& creation);

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
