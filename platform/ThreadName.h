#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Quenmar::Platform
{

/// The longest thread name the system keeps, in bytes (without the NUL).
constexpr std::size_t kMaxThreadNameBytes = 15;

/// The longest prefix of a UTF-8 text that fits in maxBytes without cutting a
/// multi-byte character in two.
std::string CutUtf8(std::string_view text, std::size_t maxBytes);

/// Names the calling thread (shown by debuggers and `top -H`); a longer name is
/// cut to kMaxThreadNameBytes at a character boundary. Returns false when the
/// system refused the name.
bool SetCurrentThreadName(std::string_view name);

/// The calling thread's name as the system knows it (empty on failure).
std::string GetCurrentThreadName();

} // namespace Quenmar::Platform
