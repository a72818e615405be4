#include "log/QuotedPath.h"

namespace Quenmar
{

std::string QuotedPath(std::string_view path)
{
    std::string quoted = "\"";
    for (const char c : path)
    {
        if (c == '"' || c == '&')
            quoted += '&';
        quoted += c;
    }
    return quoted + '"';
}

} // namespace Quenmar
