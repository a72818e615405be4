#include "Samples/UnreadableSampleFiles.h"

#include <filesystem>
#include <system_error>

namespace Quenmar::JuceQuenmarLib
{

UnreadableSampleFiles::UnreadableSampleFiles(std::size_t capacity) : mCapacity(capacity) {}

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
    return found->second.mError;
}

void UnreadableSampleFiles::Remember(const std::string& path, const Stamp& stamp, const std::string& error)
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mFailures.insert_or_assign(path, Failure{stamp, error}).second)
        return; // already in the order
    mOrder.push_back(path);
    if (mOrder.size() > mCapacity)
    {
        mFailures.erase(mOrder.front());
        mOrder.pop_front();
    }
}

UnreadableSampleFiles& UnreadableSampleFiles::Shared()
{
    static UnreadableSampleFiles shared;
    return shared;
}

} // namespace Quenmar::JuceQuenmarLib
