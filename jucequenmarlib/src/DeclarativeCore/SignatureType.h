#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The call signatures that named signals and slots can have. Text arguments
/// are passed as const std::string&. The enumerator names are the display
/// names of the signatures in messages.
enum SignatureType : int
{
    e_void_void = 0,
    e_void_int = 1,
    e_void_int_int = 2,
    e_void_int_int_int = 3,
    e_void_int_float = 4,
    e_void_string = 5,
    e_void_string_string = 6,
    e_void_string_int = 7,
    e_void_string_int_int = 8,
    e_void_double = 9,
    e_void_double_double = 10,
    e_void_double_int = 11,
    e_void_string_double = 12,
    /// Reserved: has a display name and nothing else; never connectable.
    e_void_bytes = 13,
};

/// Codes 0 .. kConnectableSignatureCount - 1 have a signature and can be connected.
constexpr int kConnectableSignatureCount = 13;

/// The enumerator name of a code; "unknown signature" outside 0 to 13.
std::string_view SignatureDisplayName(int code);

/// The argument types of one signature.
template <class... Args> struct Signature
{
    static constexpr std::size_t kArity = sizeof...(Args);
    using ArgsTuple = std::tuple<Args...>;
};

/// The signatures of codes 0 to 12, in code order.
using SignatureTable =
    std::tuple<Signature<>, Signature<int>, Signature<int, int>, Signature<int, int, int>,
               Signature<int, float>, Signature<const std::string&>,
               Signature<const std::string&, const std::string&>, Signature<const std::string&, int>,
               Signature<const std::string&, int, int>, Signature<double>, Signature<double, double>,
               Signature<double, int>, Signature<const std::string&, double>>;

static_assert(std::tuple_size_v<SignatureTable> == kConnectableSignatureCount);

template <int Code> using SignatureOfCode = std::tuple_element_t<Code, SignatureTable>;

namespace Detail
{

template <class Wanted, std::size_t... I> constexpr int FindSignatureCode(std::index_sequence<I...>)
{
    int code = -1;
    ((std::is_same_v<Wanted, std::tuple_element_t<I, SignatureTable>> ? (code = static_cast<int>(I)) : 0),
     ...);
    return code;
}

} // namespace Detail

/// The code of the signature void(Args...); a signature outside the table
/// does not compile.
template <class... Args> constexpr SignatureType SignatureCodeOf()
{
    constexpr int code =
        Detail::FindSignatureCode<Signature<Args...>>(std::make_index_sequence<kConnectableSignatureCount>());
    static_assert(code >= 0, "this argument list is not a signal or slot signature");
    return static_cast<SignatureType>(code);
}

namespace Detail
{

template <class Visitor, class Result, std::size_t... I>
bool VisitSignatureCode(int code, Visitor& visitor, Result& result, std::index_sequence<I...>)
{
    return (
        (code == static_cast<int>(I) ? (result = visitor(std::integral_constant<int, I>()), true) : false) ||
        ...);
}

} // namespace Detail

/// Calls visitor(std::integral_constant<int, Code>) for a run-time code in 0 to
/// 12 and stores its result in result. False, with result untouched, for any
/// other code.
template <class Visitor, class Result> bool VisitSignatureCode(int code, Visitor&& visitor, Result& result)
{
    return Detail::VisitSignatureCode(code, visitor, result,
                                      std::make_index_sequence<kConnectableSignatureCount>());
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
