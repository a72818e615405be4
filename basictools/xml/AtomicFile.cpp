#include "xml/xml_tools.h"

#include "stlutils/FileReplacement.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace Quenmar::xml_tools
{

namespace
{

namespace fs = std::filesystem;

/// True when the file at path holds exactly content.
bool HoldsContent(const fs::path& path, std::string_view content)
{
    std::error_code error;
    if (!fs::is_regular_file(path, error) || fs::file_size(path, error) != content.size() || error)
        return false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    std::string held(content.size(), '\0');
    const bool read = std::fread(held.data(), 1, held.size(), file) == held.size();
    std::fclose(file);
    return read && held == content;
}

/// The error of the last failed C library call.
std::error_code LastError()
{
    return std::error_code(errno != 0 ? errno : EIO, std::generic_category());
}

} // namespace

bool WriteFileAtomically(const std::string& path, std::string_view content)
{
    std::error_code error;
    return WriteFileAtomically(path, content, error);
}

bool WriteFileAtomically(const std::string& path, std::string_view content, std::error_code& error)
{
    error.clear();
    fs::path target;
    if (!ReplaceableTarget(fs::path(path), target, error))
        return false;
    fs::path temporary;
    errno = 0;
    std::FILE* file = CreateTemporaryBeside(target, temporary);
    if (file == nullptr)
    {
        error = LastError();
        return false;
    }
    errno = 0;
    const bool written =
        content.empty() || std::fwrite(content.data(), 1, content.size(), file) == content.size();
    const bool flushed = written && std::fflush(file) == 0;
    if (!(written && flushed))
        error = LastError();
    const bool closed = std::fclose(file) == 0;
    if (!closed && !error)
        error = LastError();
    if (!(written && flushed && closed))
    {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return false;
    }
    // Keep the permissions of the file being replaced.
    std::error_code ignored;
    const fs::file_status previous = fs::status(target, ignored);
    if (!ignored && fs::exists(previous))
        fs::permissions(temporary, previous.permissions(), fs::perm_options::replace, ignored);
    fs::rename(temporary, target, error);
    if (error)
    {
        fs::remove(temporary, ignored);
        return false;
    }
    return true;
}

bool WriteFileAtomicallyIfChanged(const std::string& path, std::string_view content, std::error_code& error)
{
    error.clear();
    if (HoldsContent(fs::path(path), content))
        return true;
    return WriteFileAtomically(path, content, error);
}

} // namespace Quenmar::xml_tools
