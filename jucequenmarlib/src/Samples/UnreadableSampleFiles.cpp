#include "Samples/UnreadableSampleFiles.h"

#include <filesystem>
#include <system_error>

namespace Quenmar::JuceQuenmarLib
{

std::optional<UnreadableSampleFiles::Stamp> UnreadableSampleFiles::StampOf(const std::string& path)
{
    const std::filesystem::path file = std::filesystem::u8path(path);
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error)
        return std::nullopt;
    const std::filesystem::file_time_type modified = std::filesystem::last_write_time(file, error);
    if (error)
        return std::nullopt;
    return Stamp{size, static_cast<std::int64_t>(modified.time_since_epoch().count())};
}

std::optional<std::string> UnreadableSampleFiles::Find(const std::string& path, const Stamp& stamp) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    const auto found = mFailures.find(path);
    if (found == mFailures.end() || !(found->second.mStamp == stamp))
        return std::nullopt;
    return *found->second.mError;
}

void UnreadableSampleFiles::Remember(const std::string& path, const Stamp& stamp, const std::string& error)
{
    std::lock_guard<std::mutex> lock(mMutex);
    const std::string* text = &*mErrors.insert(error).first;
    mFailures.insert_or_assign(path, Failure{stamp, text});
}

void UnreadableSampleFiles::Forget(const std::string& path)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mFailures.erase(path);
}

UnreadableSampleFiles& UnreadableSampleFiles::Shared()
{
    static UnreadableSampleFiles shared;
    return shared;
}

} // namespace Quenmar::JuceQuenmarLib
