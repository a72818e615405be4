#include "stlutils/UnreadableCopy.h"

#include <filesystem>

namespace Quenmar
{

std::string KeepUnreadableCopy(const std::string& path, std::error_code& error)
{
    namespace fs = std::filesystem;
    error.clear();
    for (int number = 0; number <= kMaxUnreadableCopies; ++number)
    {
        const std::string copy =
            path + ".unreadable" + (number == 0 ? std::string() : "-" + std::to_string(number));
        if (fs::exists(copy, error))
            continue;
        if (error)
            return {};
        // Never over an existing file, even one that appeared meanwhile.
        if (fs::copy_file(path, copy, fs::copy_options::none, error))
            return copy;
        return {};
    }
    error = std::make_error_code(std::errc::file_exists);
    return {};
}

} // namespace Quenmar
