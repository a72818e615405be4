#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include <string_view>
#include <utility>

#include <rapidxml/rapidxml.hpp>

#include "constants/ConstantSubstitution.h"
#include "xml/xml_tools.h"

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
/// Array expansion ("array", "replace", "group") belongs to the GUI builder,
/// which installs its expander in the registry; without one this walker
/// refuses arrays with the message of the no-arrays flag.
/// A "for" must step by 1 or more, and neither a loop nor an array may make
/// more than kMaxExpansionCount rounds or copies: a runaway description is
/// refused instead of hanging the build; every round, copy, template
/// instance and element handed on also spends the registry's
/// ExpansionBudget, which bounds them all together, nested or not.
/// Every failure is a CException that leaves the walk. One thread at a time,
/// the one that owns the registry.
namespace UIBuilderUtils
{

using Node = rapidxml::xml_node<>;
using ChildCallback = std::function<void(Node&)>;

/// Most rounds of one loop, or copies of one array.
inline constexpr long long kMaxExpansionCount = 100000;

/// Walk flags.
enum : int
{
    /// Numeric loop values are also bound as double constants.
    kExpandNumericAliases = 1,
    /// Titled "for" expansions are timed and logged.
    kExpandTiming = 2,
    /// "array", "replace" and "group" are refused.
    kExpandNoArrays = 4,
    /// Text and other non-element children reach an unfiltered callback too,
    /// for elements whose children are runs of text between tags.
    kExpandWithText = 8,
};

/// One loop variable of a "for" element, in declaration order.
class ForVariable
{
public:
    std::string mName;
    std::string mFrom;
    std::string mTo;
    std::string mCurrent;
    bool mDescending = false;
    bool mInclusive = true;
    int32_t mStep = 1;
    bool mNumeric = true;
    bool mIsList = false;
    bool mIsLetters = false;
    std::vector<std::string> mValues;
    size_t mIndex = 0;

    /// Advances and binds the next value (the first on the first call) as a
    /// string constant, and with defineDoubles a numeric one as a double
    /// constant; false, with the constants removed, once the values are done.
    bool Next(SShared& registry, bool defineDoubles);

private:
    bool Finish(SShared& registry, bool defineDoubles);
};

/// The loop variables of a "for" element (and its "index" counter last).
/// Errors are the "<for>: " CExceptions.
std::vector<ForVariable> BuildForVariables(const Node& loop, SShared& registry);

/// The bindings of a "with" element, each list in source order.
struct WithValues
{
    std::vector<std::pair<std::string, std::string>> mStrings;
    std::vector<std::pair<std::string, double>> mDoubles;
    /// ARGB, as the registry reads colours.
    std::vector<std::pair<std::string, std::uint32_t>> mColours;
};

/// Reads every binding of a "with" element ("src" with one of "string",
/// "double" or "color", then "src2" with "string2"... until the first absent
/// source) without binding any, so no value sees another of the same element.
/// Errors are the "<with>: " CExceptions.
WithValues ReadWithNode(const Node& with, SShared& registry);

/// Visits the children of element; with a non-empty filter only ordinary
/// children of exactly that name reach the callback (directives are expanded
/// whatever the filter).
void ForEachChildExpanded(const Node& element, SShared& registry, std::string_view filter,
                          const ChildCallback& callback, int flags);

/// ForEachChildExpanded with an empty filter.
void ForEachChild(const Node& element, SShared& registry, const ChildCallback& callback, int flags);

/// A deep copy of source (names and attributes, no texts) under parent, named
/// name, with the constants substituted in the braced or the plain notation.
Node* CopyElementWithConstants(xml_tools::Document& document, const std::string& name, Node* parent,
                               const Node& source, const StringConstants& constants, bool braced);

} // namespace UIBuilderUtils

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
