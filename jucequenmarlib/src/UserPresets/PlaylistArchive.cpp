#include "UserPresets/PlaylistArchive.h"

#include "ZipFile.h"

#include "stlutils/utils.h"

#include <boost/filesystem/fstream.hpp>
#include <boost/filesystem/operations.hpp>

#include <exception>
#include <fstream>
#include <set>
#include <sstream>

namespace Quenmar::JuceQuenmarLib
{

namespace fs = boost::filesystem;

namespace
{

/// Tries at making a unique folder before giving up (a clash of random names
/// is already unlikely at the first).
constexpr int kUniqueFolderAttempts = 16;

bool IsFolderEntry(const std::string& name)
{
    return !name.empty() && (name.back() == '/' || name.back() == '\\');
}

/// The components of an entry name, "\" counting as a separator; the
/// trailing separator of a folder entry gives no component.
std::vector<std::string> Components(const std::string& name)
{
    std::vector<std::string> parts;
    std::string part;
    for (const char c : name)
    {
        if (c == '/' || c == '\\')
        {
            parts.push_back(part);
            part.clear();
        }
        else
            part += c;
    }
    if (!part.empty() || !IsFolderEntry(name))
        parts.push_back(part);
    return parts;
}

fs::path EntryPath(const fs::path& target, const std::string& name)
{
    fs::path path = target;
    for (const std::string& part : Components(name))
        path /= part;
    return path;
}

} // namespace

bool PlaylistArchive::IsSafeEntryName(const std::string& name)
{
    if (name.empty() || name.find('\0') != std::string::npos || zip::IsUnsafeEntryName(name))
        return false;
    if (name.front() == '/' || name.front() == '\\' || (name.size() >= 2 && name[1] == ':'))
        return false;
    for (const std::string& part : Components(name))
        if (part.empty() || part == "." || part == ".." || part.find(':') != std::string::npos)
            return false;
    return true;
}

bool PlaylistArchive::IsInside(const fs::path& folder, const fs::path& path)
{
    boost::system::error_code error;
    const fs::path base = fs::weakly_canonical(folder, error);
    if (error)
        return false;
    const fs::path resolved = fs::weakly_canonical(path, error);
    if (error)
        return false;
    auto b = base.begin();
    auto r = resolved.begin();
    for (; b != base.end(); ++b, ++r)
        if (r == resolved.end() || *b != *r)
            return false;
    // The folder itself is not inside it.
    return r != resolved.end();
}

fs::path PlaylistArchive::MakeUniqueFolder(const fs::path& parent, const std::string& prefix)
{
    boost::system::error_code error;
    fs::create_directories(parent, error);
    for (int attempt = 0; attempt < kUniqueFolderAttempts; ++attempt)
    {
        const fs::path candidate = parent / (prefix + RandomizeHexPlaceholders("%%%%%%%%%%%%%%%%"));
        // create_directory reports false for a folder that was there already.
        if (fs::create_directory(candidate, error) && !error)
            return candidate;
    }
    return {};
}

bool PlaylistArchive::PackFolder(const fs::path& folder, const std::string& rootName,
                                 const fs::path& archivePath, std::string& error)
{
    try
    {
        zip::ZipFile archive;
        std::set<std::string> names;
        for (fs::recursive_directory_iterator it(folder), end; it != end; ++it)
        {
            // Links are neither followed nor packed: an archive holds only the folder's own files.
            if (fs::is_symlink(it->symlink_status()))
            {
                if (fs::is_directory(it->symlink_status()))
                    it.disable_recursion_pending();
                continue;
            }
            if (!fs::is_regular_file(it->status()))
                continue;
            const std::string relative = fs::relative(it->path(), folder).generic_string();
            names.insert(rootName + "/" + relative);
        }
        for (const std::string& name : names)
        {
            const fs::path source = folder / fs::path(name.substr(rootName.size() + 1));
            fs::ifstream in(source, std::ios::binary);
            // Each file keeps its own modification time in the archive.
            if (!in || !archive.AddFile(name, in, fs::last_write_time(source)))
            {
                error = "cannot add " + source.generic_string();
                return false;
            }
        }
        fs::ofstream out(archivePath, std::ios::binary | std::ios::trunc);
        if (!out)
        {
            error = "cannot create the archive";
            return false;
        }
        out << archive;
        out.close();
        if (!out)
        {
            error = "cannot write the archive";
            return false;
        }
        return true;
    }
    catch (const std::exception& failure)
    {
        error = failure.what();
        return false;
    }
}

bool PlaylistArchive::Unpack(const fs::path& archivePath, const fs::path& target, const ArchiveLimits& limits,
                             std::vector<std::string>& entries, std::string& error)
{
    entries.clear();
    try
    {
        boost::system::error_code status;
        const std::uint64_t size = fs::file_size(archivePath, status);
        if (status)
        {
            error = "cannot read the archive: " + status.message();
            return false;
        }
        if (size > limits.mMaxArchiveBytes)
        {
            error = "the archive is larger than " + std::to_string(limits.mMaxArchiveBytes) + " bytes";
            return false;
        }
        fs::ifstream in(archivePath, std::ios::binary);
        if (!in)
        {
            error = "cannot open the archive";
            return false;
        }
        zip::ZipReadLimits readLimits;
        readLimits.mMaxEntries = limits.mMaxEntries;
        readLimits.mMaxTotalSize = limits.mMaxTotalBytes;
        const zip::ZipFile archive(in, readLimits);
        if (archive.mDirectoryEntries.empty())
        {
            error = "not a zip archive, or an empty one";
            return false;
        }
        // Every entry is checked before the first one is written.
        fs::create_directories(target);
        for (const zip::ZipDirectoryEntry& entry : archive.mDirectoryEntries)
        {
            if (!IsSafeEntryName(entry.mFileName))
            {
                error = "refused entry name \"" + entry.mFileName + "\"";
                return false;
            }
            if (entry.mUncompressedSize > limits.mMaxEntryBytes)
            {
                error = "the entry " + entry.mFileName + " is larger than " +
                        std::to_string(limits.mMaxEntryBytes) + " bytes";
                return false;
            }
            if (!IsInside(target, EntryPath(target, entry.mFileName)))
            {
                error = "the entry " + entry.mFileName + " leads outside " + target.generic_string();
                return false;
            }
        }
        for (const zip::ZipDirectoryEntry& entry : archive.mDirectoryEntries)
        {
            const fs::path destination = EntryPath(target, entry.mFileName);
            entries.push_back(entry.mFileName);
            if (IsFolderEntry(entry.mFileName))
            {
                fs::create_directories(destination);
                continue;
            }
            fs::create_directories(destination.parent_path());
            // Folders made for earlier entries may not have turned the path outward.
            if (!IsInside(target, destination) || fs::exists(fs::symlink_status(destination)))
            {
                error = "the entry " + entry.mFileName + " clashes with what is unpacked already";
                return false;
            }
            const auto found = archive.mDataMap.find(entry.mFileName);
            fs::ofstream out(destination, std::ios::binary | std::ios::trunc);
            if (found != archive.mDataMap.end())
                out.write(found->second.data(), static_cast<std::streamsize>(found->second.size()));
            out.close();
            if (!out)
            {
                error = "cannot write " + destination.generic_string();
                return false;
            }
        }
        return true;
    }
    catch (const std::exception& failure)
    {
        error = failure.what();
        return false;
    }
}

} // namespace Quenmar::JuceQuenmarLib
