#pragma once

#include <functional>
#include <string_view>

#include <rapidxml/rapidxml.hpp>

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

class SShared;

/// The child walker of the description readers. It visits the children of an
/// element in document order and hands the ordinary ones to a callback; the
/// directive children repeat or parameterise their own children first:
///   "for"       repeats its children for each value of its loop variables,
///               bound as string (and numeric: double) constants;
///   "if"        walks its children when its "constant" expression holds;
///   "with"      binds string and double constants for its children;
///   "message"   writes a debug line (category "gui", level notice);
///   "attribute" is skipped;
///   "template:<id>" expands the component template of that id, its
///               attributes bound as constants for the body (nesting capped).
/// Array expansion ("array", "replace", "group") belongs to the GUI builder;
/// this walker refuses it with the message of the no-arrays flag.
/// Every failure is a CException that leaves the walk. One thread at a time,
/// the one that owns the registry.
namespace UIBuilderUtils
{

using Node = rapidxml::xml_node<>;
using ChildCallback = std::function<void(Node&)>;

/// Walk flags.
enum : int
{
    /// Numeric loop values are also bound as double constants.
    kExpandNumericAliases = 1,
    /// Titled "for" expansions are timed and logged.
    kExpandTiming = 2,
    /// "array", "replace" and "group" are refused.
    kExpandNoArrays = 4,
};

/// Visits the children of element; with a non-empty filter only ordinary
/// children of exactly that name reach the callback (directives are expanded
/// whatever the filter).
void ForEachChildExpanded(const Node& element, SShared& registry, std::string_view filter,
                          const ChildCallback& callback, int flags);

/// ForEachChildExpanded with an empty filter.
void ForEachChild(const Node& element, SShared& registry, const ChildCallback& callback, int flags);

} // namespace UIBuilderUtils

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
