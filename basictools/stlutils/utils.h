#pragma once

// Small text helpers shared by every subsystem: splitting, joining,
// replacing, and a few converters.

#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "math/ExpressionConstants.h"

namespace Quenmar
{
namespace stlutils
{

/// Appends the tokens of text to out.
/// wholeDelimiter false: delimiter is a set of characters; tokens are the
///   maximal runs of other characters (never empty). An empty set gives the
///   whole text as one token; an empty text gives none.
/// wholeDelimiter true: delimiter is one text; a leading delimiter is skipped,
///   then every piece before the next delimiter is a token (empty pieces kept)
///   and the rest after the last one is always a token, even when empty. An
///   empty delimiter gives the whole text as one token.
void Split(std::string_view text, std::vector<std::string>& out, std::string_view delimiter,
           bool wholeDelimiter = false);

/// The character-set mode of Split as a returned list: the maximal runs of
/// characters outside delimiters, never an empty piece.
std::vector<std::string> Split(std::string_view text, std::string_view delimiters);
/// The same with one separator character.
std::vector<std::string> Split(std::string_view text, char separator);

/// The character-set mode of Split, appending views into text (which must
/// outlive them) instead of copies.
void SplitToViews(std::string_view text, std::vector<std::string_view>& out, std::string_view delimiters);

/// The elements from first to last with the separator between them; an empty
/// range gives the empty text. With random-access iterators a range whose end
/// lies before its start throws std::invalid_argument.
template <class Iterator> std::string join(std::string_view separator, Iterator first, Iterator last)
{
    using Category = typename std::iterator_traits<Iterator>::iterator_category;
    if constexpr (std::is_base_of_v<std::random_access_iterator_tag, Category>)
    {
        if (last < first)
        {
            throw std::invalid_argument("stlutils::join : end must be reachable from begin");
        }
    }
    std::size_t size = 0;
    std::size_t count = 0;
    for (Iterator it = first; it != last; ++it, ++count)
    {
        size += std::string_view(*it).size();
    }
    std::string result;
    if (count == 0)
    {
        return result;
    }
    result.reserve(size + separator.size() * (count - 1));
    for (Iterator it = first; it != last; ++it)
    {
        if (it != first)
        {
            result += separator;
        }
        result += std::string_view(*it);
    }
    return result;
}

/// join over elements that toText turns into text first (no range check).
template <class Iterator, class ToText>
std::string join(std::string_view separator, Iterator first, Iterator last, ToText toText)
{
    std::string result;
    for (Iterator it = first; it != last; ++it)
    {
        if (it != first)
        {
            result += separator;
        }
        result += toText(*it);
    }
    return result;
}

/// A copy of text with every occurrence of from replaced by to; the search
/// goes on after each inserted text, which is never searched again. An empty
/// from changes nothing.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to);

/// The same in place; true when at least one occurrence was replaced.
bool ReplaceAllInPlace(std::string& text, std::string_view from, std::string_view to);

} // namespace stlutils

/// A copy of text in which every name of the table (unless excluded) is
/// replaced by its number written like a default text stream writes a double
/// (0.5, 100, 1.23457e+06), whatever the process locale. Names are replaced in
/// the table's iteration order.
std::string ReplaceNumericConstants(std::string text, const ExpressionHashConstants& constants,
                                    const std::vector<std::string>& excluded);

/// The text with every '%' replaced by a random character of
/// "0123456789abcdef".
std::string RandomizeHexPlaceholders(std::string text);

/// The bytes of a text of hexadecimal pairs ("4142" gives "AB"); an odd length
/// gives the empty text; a pair that does not begin with a hex digit gives 0.
std::string HexToBytes(std::string_view text);

/// True when the whole text reads as a float, with no blank before or after.
bool IsFloatString(const std::string& text);

/// The natural order of file names: letters case-insensitively, runs of
/// digits by their number at the first difference (file2 before file10).
bool NaturalLess(std::string_view a, std::string_view b);

} // namespace Quenmar
