#include "log/LogFileNames.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace Quenmar
{

namespace
{

constexpr std::string_view kRedirectBanner = "#### Stdout redirected to file ";
constexpr std::uintmax_t kMaxCounterFileSize = 64;

/// A regular file of at most maxSize bytes (or no file at all), read whole.
bool ReadSmallFile(const std::string& path, std::uintmax_t maxSize, bool& exists, std::string& content)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    exists = fs::exists(status);
    if (!exists)
    {
        return true;
    }
    if (!fs::is_regular_file(fs::status(path, error)))
    {
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        return false;
    }
    content.resize(static_cast<std::size_t>(maxSize));
    in.read(content.data(), static_cast<std::streamsize>(content.size()));
    content.resize(static_cast<std::size_t>(in.gcount()));
    return true;
}

} // namespace

std::size_t LogNumberInsertionPoint(std::string_view name)
{
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos)
    {
        return name.size();
    }
    if (name.find_first_of("/\\", dot) != std::string_view::npos)
    {
        return name.size();
    }
    return dot;
}

std::string InsertLogNumber(std::string_view name, std::string_view text)
{
    const std::size_t at = LogNumberInsertionPoint(name);
    std::string result(name.substr(0, at));
    result += text;
    result += name.substr(at);
    return result;
}

std::string LogTimeStampSuffix(const std::tm& localTime)
{
    // The C library's 24-character date form, with English names whatever the
    // process locale is.
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const int day = localTime.tm_wday >= 0 && localTime.tm_wday < 7 ? localTime.tm_wday : 0;
    const int month = localTime.tm_mon >= 0 && localTime.tm_mon < 12 ? localTime.tm_mon : 0;
    char date[64];
    std::snprintf(date, sizeof(date), "%.3s %.3s%3d %.2d:%.2d:%.2d %d\n", kDays[day], kMonths[month],
                  localTime.tm_mday, localTime.tm_hour, localTime.tm_min, localTime.tm_sec,
                  1900 + localTime.tm_year);

    std::string text;
    for (const char* c = date; *c != '\0'; ++c)
    {
        if (*c == '\n')
        {
            continue;
        }
        text += *c == ' ' ? '_' : (*c == ':' ? '-' : *c);
    }
    const std::size_t lastUnderscore = text.rfind('_');
    const std::string year = text.substr(lastUnderscore + 1);
    const std::string rest = text.size() > 5 ? text.substr(0, text.size() - 5) : std::string();
    const std::size_t firstUnderscore = rest.find('_');
    const std::string datePart =
        firstUnderscore == std::string::npos ? std::string() : rest.substr(firstUnderscore);
    return "_" + year + datePart;
}

std::string LogInstanceSuffix(int processId, int fileNumber)
{
    std::string suffix = "_" + std::to_string(processId);
    if (fileNumber > 1)
    {
        suffix += "_" + std::to_string(fileNumber);
    }
    return suffix;
}

bool IsReplaceableLogFile(const std::string& path)
{
    bool exists = false;
    std::string head;
    if (!ReadSmallFile(path, kRedirectBanner.size(), exists, head))
    {
        return false;
    }
    return !exists || head.empty() || head == kRedirectBanner;
}

bool IsReplaceableCounterFile(const std::string& path)
{
    bool exists = false;
    std::string content;
    if (!ReadSmallFile(path, kMaxCounterFileSize + 1, exists, content))
    {
        return false;
    }
    if (!exists)
    {
        return true;
    }
    if (content.size() > kMaxCounterFileSize)
    {
        return false;
    }
    for (char c : content)
    {
        const bool digit = c >= '0' && c <= '9';
        const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
        if (!digit && !blank && c != '-' && c != '+')
        {
            return false;
        }
    }
    return true;
}

} // namespace Quenmar
