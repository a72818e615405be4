#pragma once

#include <string_view>

namespace Quenmar::JuceQuenmarLib::TextArchiveFormat
{

/// The signature string that opens every archive (written in string form:
/// its length, a blank, the text).
inline constexpr std::string_view kSignature = "serialization::archive";

/// The archive library version written into the header. Readers accept this
/// version and every older one.
inline constexpr unsigned kLibraryVersion = 10;

/// The first characters of every archive this program writes.
inline constexpr std::string_view kHeaderText = "22 serialization::archive 10";

/// Up to this library version collections carry no item version.
inline constexpr unsigned kLastVersionWithoutItemVersion = 3;

} // namespace Quenmar::JuceQuenmarLib::TextArchiveFormat
