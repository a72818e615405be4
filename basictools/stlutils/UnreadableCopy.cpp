#include "stlutils/UnreadableCopy.h"

#include "stlutils/FileReplacement.h"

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
        {
            // A file that stays unreadable is kept once, not at every try.
            if (HoldSameBytes(path, copy))
                return copy;
            continue;
        }
        if (error)
            return {};
        // Never over an existing file, even one that appeared meanwhile.
        if (CopyFileSafely(path, copy, CopyMode::KeepExisting, error))
            return copy;
        return {};
    }
    error = std::make_error_code(std::errc::file_exists);
    return {};
}

} // namespace Quenmar
