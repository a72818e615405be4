#include "ZipFile.h"

#include "error/CException.h"
#include "log/LogHelpers.h"
#include "LocalTime.h"
#include "ZipFormat.h"

#include <boost/crc.hpp>

#include <ctime>

namespace Quenmar::zip
{

namespace detail
{

void Fail(const std::string& message)
{
    QUENMAR_LOG("common", LogLevel::Error, message);
    throw CException(message, __FILE__, __LINE__);
}

} // namespace detail

uint32_t ComputeZipCrc32(const std::string& bytes)
{
    boost::crc_32_type crc;
    crc.process_bytes(bytes.data(), bytes.size());
    return crc.checksum();
}

bool IsUnsafeEntryName(const std::string& name)
{
    if (name.empty())
    {
        return false;
    }
    if (name[0] == '/' || name[0] == '\\' || (name.size() >= 2 && name[1] == ':'))
    {
        return true;
    }
    size_t start = 0;
    while (start <= name.size())
    {
        const size_t end = name.find_first_of("/\\", start);
        const size_t stop = end == std::string::npos ? name.size() : end;
        if (name.compare(start, stop - start, "..") == 0)
        {
            return true;
        }
        if (end == std::string::npos)
        {
            break;
        }
        start = end + 1;
    }
    return false;
}

namespace
{

bool Refuse(const std::string& name, const char* reason)
{
    QUENMAR_LOG("common", LogLevel::Error, "This file ", name, " cannot be added to the ZipFile: ", reason);
    return false;
}

} // namespace

bool ZipFile::AddFile(const std::string& name, std::istream& in)
{
    return AddFile(name, in, std::time(nullptr));
}

bool ZipFile::AddFile(const std::string& name, std::istream& in, std::time_t modified)
{
    using namespace detail;

    if (mDataMap.count(name) != 0)
    {
        QUENMAR_LOG("common", LogLevel::Warning, "This file ", name, " is already in the ZipFile");
        return false;
    }
    if (mDirectoryEntries.size() >= kMaxEntries)
    {
        return Refuse(name, "the archive already holds 65535 entries");
    }
    if (name.size() > 0xFFFF)
    {
        return Refuse(name, "its name is longer than 65535 bytes");
    }

    // The whole stream, whatever its current position.
    in.clear();
    in.seekg(0, std::ios::end);
    const std::streamoff end = in.tellg();
    if (!in || end < 0)
    {
        return Refuse(name, "its stream cannot be measured");
    }
    const uint64_t size = static_cast<uint64_t>(end);
    if (size > kMaxSize)
    {
        return Refuse(name, "its contents are 4 GiB or more");
    }

    // Where its local header goes, and whether the archive still fits its 32-bit offsets and sizes.
    uint64_t offset = 0;
    uint64_t directorySize = kCentralRecordSize + name.size();
    for (const ZipDirectoryEntry& entry : mDirectoryEntries)
    {
        const auto found = mDataMap.find(entry.mFileName);
        if (found == mDataMap.end())
        {
            QUENMAR_LOG("common", LogLevel::Warning, "This file ", entry.mFileName,
                        " is in the directories entry but not in the data map");
            return false;
        }
        offset += kLocalHeaderSize + entry.mFileName.size() + found->second.size();
        directorySize += kCentralRecordSize + entry.mFileName.size() + entry.mExtraField.size() +
                         entry.mFileComment.size();
    }
    if (offset + kLocalHeaderSize + name.size() + size > kMaxSize || directorySize > kMaxSize)
    {
        return Refuse(name, "the archive would pass 4 GiB");
    }

    std::string contents(static_cast<size_t>(size), '\0');
    in.seekg(0, std::ios::beg);
    if (size > 0 && !in.read(contents.data(), static_cast<std::streamsize>(size)))
    {
        return Refuse(name, "its stream cannot be read");
    }

    std::tm local{};
    if (!Platform::ToLocalTime(modified, local))
    {
        QUENMAR_LOG("internal", LogLevel::Error, "error retrieving localtime ", QUENMAR_HERE);
        return false;
    }
    // MS-DOS dates count years 1980 to 2107.
    constexpr int kFirstYear = 1980 - 1900;
    constexpr int kLastYear = 2107 - 1900;
    if (local.tm_year < kFirstYear)
    {
        local = std::tm{};
        local.tm_year = kFirstYear;
        local.tm_mday = 1;
    }
    else if (local.tm_year > kLastYear)
    {
        local = std::tm{};
        local.tm_year = kLastYear;
        local.tm_mon = 11;
        local.tm_mday = 31;
        local.tm_hour = 23;
        local.tm_min = 59;
        local.tm_sec = 58;
    }

    ZipDirectoryEntry entry;
    entry.mLastModTime = static_cast<uint16_t>(local.tm_hour * 2048 + local.tm_min * 32 + local.tm_sec / 2);
    entry.mLastModDate =
        static_cast<uint16_t>((local.tm_year + 1900 - 1980) * 512 + (local.tm_mon + 1) * 32 + local.tm_mday);
    entry.mCrc32 = ComputeZipCrc32(contents);
    entry.mCompressedSize = static_cast<uint32_t>(size);
    entry.mUncompressedSize = static_cast<uint32_t>(size);
    entry.mLocalHeaderOffset = static_cast<uint32_t>(offset);
    entry.mFileName = name;

    mDataMap.emplace(name, std::move(contents));
    mDirectoryEntries.push_back(std::move(entry));
    return true;
}

} // namespace Quenmar::zip
