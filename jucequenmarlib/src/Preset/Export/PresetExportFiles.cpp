#include "Preset/Export/PresetExportFiles.h"

#include "Preset/Archive/TextArchiveReader.h"
#include "Preset/Archive/TextArchiveWriter.h"
#include "Preset/PresetLog.h"
#include "Preset/PresetNameValidity.h"

#include <boost/filesystem/fstream.hpp>
#include <boost/filesystem/operations.hpp>

#include <stdexcept>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
const char* const kFileListType = "std::vector<FileToImport>";
const char* const kFileType = "FileToImport";
constexpr unsigned kCollectionVersion = 0;
constexpr std::size_t kReadChunk = 8192;
const char* const kCategory = "preset";

bool HasControlCharacter(const std::string& text)
{
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F)
            return true;
    return false;
}

bool IsWithin(const boost::filesystem::path& root, const boost::filesystem::path& path)
{
    auto rootIt = root.begin();
    auto pathIt = path.begin();
    for (; rootIt != root.end(); ++rootIt, ++pathIt)
        if (pathIt == path.end() || *rootIt != *pathIt)
            return false;
    return true;
}
} // namespace

std::string WriteFileListArchive(const std::vector<FileToImport>& files)
{
    TextArchiveWriter writer;
    writer.WriteClassPrefix(kFileListType, kCollectionVersion);
    writer.WriteCollectionHead(files.size(), kFileToImportClassVersion);
    for (const FileToImport& file : files)
    {
        writer.WriteClassPrefix(kFileType, kFileToImportClassVersion);
        writer.WriteString(file.mPath);
        writer.WriteString(file.mContents);
    }
    writer.Close();
    return writer.GetText();
}

std::vector<FileToImport> ReadFileListArchive(std::string_view text, std::size_t maxFiles)
{
    TextArchiveReader reader(text);
    reader.ReadClassVersion(kFileListType);
    const std::uint64_t count = reader.ReadCollectionHead();
    if (count > maxFiles)
        throw std::length_error("The file list holds " + std::to_string(count) + " files, more than " +
                                std::to_string(maxFiles));
    std::vector<FileToImport> files;
    files.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i)
    {
        reader.ReadClassVersion(kFileType);
        FileToImport file;
        file.mPath = reader.ReadString();
        file.mContents = reader.ReadString();
        files.push_back(std::move(file));
    }
    return files;
}

std::string ReadFileContents(std::istream& stream)
{
    stream.seekg(0, std::ios::end);
    const std::streamoff length = stream.tellg();
    stream.seekg(0, std::ios::beg);
    if (length < 0)
        throw std::runtime_error("Failed to read file.");
    std::string contents(static_cast<std::size_t>(length), '\0');
    std::size_t done = 0;
    while (stream.good() && done < contents.size())
    {
        const std::size_t chunk = std::min(kReadChunk, contents.size() - done);
        stream.read(&contents[done], static_cast<std::streamsize>(chunk));
        if (static_cast<std::size_t>(stream.gcount()) != chunk)
            throw std::runtime_error("Failed to read file.");
        done += chunk;
    }
    return contents;
}

void AddFilesToStream(std::ostream& stream, const std::vector<FileToExport>& files)
{
    std::vector<FileToImport> read;
    for (const FileToExport& file : files)
    {
        boost::system::error_code error;
        if (!boost::filesystem::exists(file.mSource, error))
            PRESET_LOG_LOCATED(kCategory, LogLevel::Error,
                               "Couldn't find file to export: ", file.mSource.generic_string());
        boost::filesystem::ifstream in(file.mSource, std::ios::binary);
        if (!in)
            continue;
        try
        {
            read.push_back({file.mArchivePath, ReadFileContents(in)});
        }
        catch (const std::runtime_error&)
        {
            PRESET_LOG_LOCATED(kCategory, LogLevel::Error,
                               "Failed to read file for export: ", file.mSource.generic_string());
        }
    }
    if (!read.empty())
        stream << WriteFileListArchive(read);
}

boost::filesystem::path ConfinedDestination(const boost::filesystem::path& root, const std::string& relative)
{
    if (root.empty() || relative.empty() || relative.find('\\') != std::string::npos || relative[0] == '/' ||
        HasControlCharacter(relative))
        return {};
    boost::filesystem::path destination;
    std::size_t start = 0;
    while (start <= relative.size())
    {
        const std::size_t end = relative.find('/', start);
        const std::string element = relative.substr(start, end == std::string::npos ? end : end - start);
        if (!IsSafePathElement(element) || element.find(':') != std::string::npos)
            return {};
        destination /= element;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    boost::system::error_code error;
    const boost::filesystem::path canonicalRoot = boost::filesystem::weakly_canonical(root, error);
    if (error)
        return {};
    const boost::filesystem::path resolved =
        boost::filesystem::weakly_canonical(canonicalRoot / destination, error);
    if (error || !IsWithin(canonicalRoot, resolved) || resolved == canonicalRoot)
        return {};
    return resolved;
}

} // namespace Quenmar::JuceQuenmarLib
