#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <rapidxml/rapidxml.hpp>

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

class NodeBuilder;
class SmartComponent;
struct ComponentTagRow;

/// What a component construction receives.
struct ComponentCreation
{
    NodeBuilder& mBuilder;
    const rapidxml::xml_node<>& mElement;
    const std::string& mTag;
    const std::string& mName;
    /// Cleared by widgets that read their child elements themselves.
    std::uint8_t& mBuildChildren;
    const ComponentTagRow& mRow;
};

/// Makes the widget of one tag (null when the construction gives none).
using ComponentCreator = std::unique_ptr<SmartComponent> (*)(const ComponentCreation&);

/// One tag of the component tag factory. A row without a creator names a
/// widget class this build does not have: the tag makes a plain stand-in
/// component and logs that the class is not available.
struct ComponentTagRow
{
    const char* mTag;
    /// The widget class the tag makes.
    const char* mClassName;
    ComponentCreator mCreate;
    std::uint32_t mFlags;
};

namespace ComponentTagFlags
{
/// The widget reads its child elements itself: they are not built as components.
constexpr std::uint32_t kClearsChildren = 1u;
/// The widget is one of the window-resizer buttons the builder keeps.
constexpr std::uint32_t kWindowResizer = 2u;
} // namespace ComponentTagFlags

/// Every tag of the factory, one row per tag.
const std::vector<ComponentTagRow>& GetComponentTagRows();
/// The row whose tag hashes like tag (only the hash is compared); null when none.
const ComponentTagRow* FindComponentTagRow(std::string_view tag);
/// Runs the row's construction (a stand-in when the row has none) and
/// applies the row's flags to the build-children flag.
std::unique_ptr<SmartComponent> CreateFromRow(const ComponentCreation& creation);

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
