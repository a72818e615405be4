#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "DeclarativeCore/SharedComponentMakers.h"
#include "DeclarativeCore/TagRows.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The component and action tag factories of one node builder: the rows of
/// the spans it was given, joined in their order, and found by tag hash.
///
/// A tag is looked up by its hash alone, as descriptions have always been
/// read; a component row is also found by its known hash, if it has one.
/// Two rows whose keys share a hash would make the later one unreachable,
/// which the tag tests rule out for the composed table.
class TagTable
{
public:
    explicit TagTable(const std::vector<TagSpans>& spans);
    TagTable(const TagTable&) = delete;
    TagTable& operator=(const TagTable&) = delete;

    /// Every tag, one row per tag, in the spans' order.
    const std::vector<ComponentTagRow>& GetComponentRows() const { return mComponentRows; }
    const std::vector<ActionTagRow>& GetActionRows() const { return mActionRows; }
    /// The row whose tag, or known hash, is the hash of tag; null when none
    /// (and for the empty tag).
    const ComponentTagRow* FindComponentRow(std::string_view tag) const;
    /// The row whose tag, or known hash, is hash; null when none.
    const ComponentTagRow* FindComponentRowByHash(std::uint64_t hash) const;
    const ActionTagRow* FindActionRow(std::string_view tag) const;
    /// Offers a tag no row names to the spans' fallbacks in order; false when
    /// none takes it.
    bool CreateFallbackComponent(std::unique_ptr<SmartComponent>& widget, ITagBuildContext& context,
                                 const rapidxml::xml_node<>& element, const std::string& tag,
                                 const std::string& name, std::set<std::string>* usedNames) const;
    /// The spans' makers of the shared objects, each kind from the first
    /// span that offers it.
    const SharedComponentMakers& GetSharedComponentMakers() const { return mSharedComponents; }

private:
    std::vector<ComponentTagRow> mComponentRows;
    std::vector<ActionTagRow> mActionRows;
    std::vector<FallbackComponentCreator> mFallbacks;
    SharedComponentMakers mSharedComponents;
    std::unordered_map<std::uint64_t, const ComponentTagRow*> mComponentIndex;
    std::unordered_map<std::uint64_t, const ActionTagRow*> mActionIndex;
};

/// Runs the row's construction (a stand-in when the row has none) and
/// applies the row's flags to the build-children flag.
std::unique_ptr<SmartComponent> CreateFromRow(const ComponentCreation& creation);
/// Runs the row's construction, a stand-in when the row has none.
std::unique_ptr<ISmartComponentListener> CreateActionFromRow(const ActionCreation& creation);

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
