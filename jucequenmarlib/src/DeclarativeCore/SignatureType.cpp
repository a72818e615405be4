#include "DeclarativeCore/SignatureType.h"

#include <array>

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

constexpr std::array<std::string_view, kConnectableSignatureCount + 1> kDisplayNames = {
    "e_void_void",           "e_void_int",    "e_void_int_int",       "e_void_int_int_int",
    "e_void_int_float",      "e_void_string", "e_void_string_string", "e_void_string_int",
    "e_void_string_int_int", "e_void_double", "e_void_double_double", "e_void_double_int",
    "e_void_string_double",  "e_void_bytes"};

} // namespace

std::string_view SignatureDisplayName(int code)
{
    if (code < 0 || code >= static_cast<int>(kDisplayNames.size()))
        return "unknown signature";
    return kDisplayNames[static_cast<std::size_t>(code)];
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
