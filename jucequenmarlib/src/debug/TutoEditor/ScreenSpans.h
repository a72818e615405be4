#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace Quenmar::JuceQuenmarLib::TutoEditor
{

/// Where one `screen` element lies in a tutorial file's text: from its "<"
/// up to just after its end tag, or after the "/>" of an empty element.
struct ScreenSpan
{
    std::size_t begin = 0;
    std::size_t end = 0;
};

/// The `screen` elements of a tutorial's text, in document order, so that the
/// n-th span is the screen of the step with id n. Comments, CDATA sections,
/// processing instructions and quoted attribute values are skipped, so that a
/// "<screen" or "</screen>" in them counts for nothing. A screen without its
/// end tag gives no span.
std::vector<ScreenSpan> FindScreenSpans(std::string_view text);

} // namespace Quenmar::JuceQuenmarLib::TutoEditor
