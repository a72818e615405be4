#include "ThreadName.h"

#include <pthread.h>

namespace Quenmar::Platform
{

std::string CutUtf8(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
    {
        return std::string(text);
    }
    std::size_t end = maxBytes;
    // Step back over continuation bytes (10xxxxxx) so the cut lands before
    // the lead byte of the character that does not fit.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0u) == 0x80u)
    {
        --end;
    }
    return std::string(text.substr(0, end));
}

bool SetCurrentThreadName(std::string_view name)
{
    const std::string cut = CutUtf8(name, kMaxThreadNameBytes);
    return ::pthread_setname_np(::pthread_self(), cut.c_str()) == 0;
}

std::string GetCurrentThreadName()
{
    char buffer[kMaxThreadNameBytes + 1] = {};
    if (::pthread_getname_np(::pthread_self(), buffer, sizeof(buffer)) != 0)
    {
        return {};
    }
    return buffer;
}

} // namespace Quenmar::Platform
