#pragma once

#include <cstddef>
#include <string_view>

namespace Quenmar::xml_tools
{

/// The deepest element nesting a text may have to be parsed. The parser
/// recurses once per level, so a text nested without end would exhaust the
/// thread's stack (a host's or a loader's). Real files nest far less (the
/// description and GUI files, the deepest, about ten levels); this leaves them
/// ample room while the parse stays well inside any thread's stack, also in
/// the sanitizer builds.
inline constexpr int kMaxXmlNesting = 128;

/// How far the elements of a text nest, as the parser would read it.
struct NestingScan
{
    enum class Outcome
    {
        /// Read to the end with no element deeper than the limit.
        Within,
        /// An element opens one level beyond the limit (at mStop).
        TooDeep,
        /// The parser would stop with an error at mStop (an unterminated
        /// comment, an attribute without quotes, a missing ">", ...); no
        /// element before it is deeper than the limit.
        Malformed,
    };

    Outcome mOutcome = Outcome::Within;
    /// The deepest level reached up to mStop.
    int mDeepest = 0;
    /// Offset in the text where the scan stopped.
    std::size_t mStop = 0;
};

/// Follows the text the way the parser does with those parse flags (the
/// rapidxml flags given to the parse), without recursion and in one pass: an
/// XML declaration "<?xml ...?>" and processing instructions end at "?>", a
/// comment at "-->", CDATA at "]]>", a DOCTYPE at the ">" after its bracketed
/// internal subset, an element's tag at the ">" after its quoted attribute
/// values, and text ends at the first NUL. Nothing inside those counts as
/// nesting. An unterminated construct stops the scan as Malformed.
/// Following the parser's own reading (rather than a reading of its own) is
/// what makes the check safe: any text where they differed could hide deep
/// nesting from the check while the parser recursed into it.
NestingScan ScanNesting(std::string_view text, int maxDepth, int parseFlags);

} // namespace Quenmar::xml_tools
