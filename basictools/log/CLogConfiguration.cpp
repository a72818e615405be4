// Reading and applying a log configuration file, and opening the log file.

#include "log/CLog.h"

#include "ProcessId.h"
#include "log/LogFileNames.h"
#include "stlutils/NumberText.h"
#include "stlutils/PathUtils.h"
#include "stlutils/utils.h"

#include <atomic>
#include <ctime>
#include <iostream>
#include <locale>
#include <vector>

namespace Quenmar
{

namespace
{

constexpr std::size_t kMaxConfLineLength = 255;
/// What separates the words of a configuration line.
constexpr const char* kBlankChars = " \t";

/// The time-stamped log files this process has named, whichever log opened them.
std::atomic<int> gTimeStampedFiles{0};

/// Reads the next line, keeping at most maxLength + 1 characters so that an
/// over-long line is recognised without holding all of it. Line feeds end the
/// line; carriage returns are dropped wherever they are. False at the end.
bool ReadBoundedLine(std::istream& in, std::string& line, std::size_t maxLength)
{
    line.clear();
    bool readAny = false;
    std::istream::int_type c;
    while ((c = in.get()) != std::istream::traits_type::eof())
    {
        readAny = true;
        const char ch = static_cast<char>(c);
        if (ch == '\n')
        {
            break;
        }
        if (ch != '\r' && line.size() <= maxLength)
        {
            line += ch;
        }
    }
    return readAny;
}

std::vector<std::string> SplitOnBlanks(const std::string& line)
{
    return stlutils::Split(line, kBlankChars);
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

void Echo(const char* label, const std::string& value)
{
    std::cout << label << value << "\n";
}

/// The AAX library's OutputFile: one "${...}" folder placeholder replaced
/// (an unknown one, or a folder that cannot be found, leaves the value as it
/// is), then the desktop put before a bare name.
std::string ExpandOutputFile(const std::string& value, const std::string& confPath)
{
    std::string result = value;
    const std::size_t open = result.find("${");
    const std::size_t close = open == std::string::npos ? open : result.find('}', open + 2);
    if (close != std::string::npos)
    {
        const std::string name = result.substr(open + 2, close - open - 2);
        std::string folder;
        bool found = false;
        if (name == "DESKTOP_DIR")
        {
            found = GetKnownFolderPath(Platform::KnownFolder::Desktop, folder);
        }
        else if (name == "DOWNLOADS_DIR")
        {
            found = GetKnownFolderPath(Platform::KnownFolder::Downloads, folder);
        }
        else if (name == "USER_DIR")
        {
            found = GetKnownFolderPath(Platform::KnownFolder::Home, folder);
        }
        else if (name == "CONF_DIR")
        {
            folder = GetFolderFromPath(confPath);
            found = !folder.empty();
        }
        if (found)
        {
            result.replace(open, close - open + 1, folder);
        }
    }
    if (!result.empty() && result.find_first_of("/\\") == std::string::npos)
    {
        std::string desktop;
        GetKnownFolderPath(Platform::KnownFolder::Desktop, desktop);
        result = desktop + "/" + result;
    }
    return result;
}

} // namespace

LogConf CLog::ReadConfFile(const std::string& path, ConfFlavour flavour)
{
    LogConf conf;
    long debugAll = 0;
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        return conf;
    }
    std::string line;
    while (ReadBoundedLine(file, line, kMaxConfLineLength))
    {
        const std::vector<std::string> tokens = SplitOnBlanks(line);
        if (tokens.empty() || StartsWith(line, "//") || StartsWith(line, "#"))
        {
            continue;
        }
        if (tokens.size() != 2 || line.size() > kMaxConfLineLength)
        {
            if (!StartsWith(tokens.front(), "PERF_"))
            {
                std::cout << "## WARNING : this line is ignored as not well-formed "
                          << line.substr(0, kMaxConfLineLength) << "\n";
            }
            continue;
        }
        const std::string& key = tokens[0];
        const std::string& value = tokens[1];
        if (StartsWith(key, "PERF_"))
        {
            continue;
        }
        if (key == "OutputFile")
        {
            Echo("## OutputFile : ", value);
            conf.mOutputFile = flavour == ConfFlavour::AaxShim ? ExpandOutputFile(value, path) : value;
        }
        else if (key == "ExtendedFilename")
        {
            Echo("## ExtendedFilename : ", value);
            if (conf.mLogRotate == 0)
            {
                conf.mExtendedFilename = ParseLeadingInt(value) > 0;
            }
        }
        else if (key == "LogRotate")
        {
            Echo("## LogRotate : ", value);
            conf.mLogRotate = ParseLeadingInt(value);
            if (conf.mLogRotate > 0)
            {
                conf.mExtendedFilename = false;
            }
        }
        else if (key == "LogInRelease")
        {
            Echo("## LogInRelease : ", value);
            conf.mLogInRelease = ParseLeadingInt(value) > 0;
        }
        else if (key == "LogOutputColors")
        {
            Echo("## LogOutputColors : ", value);
            conf.mLogOutputColors = ParseLeadingInt(value) > 0;
        }
        else if (key == "DebugAllFlag")
        {
            Echo("## DebugAllFlag : ", value);
            debugAll = ParseLeadingLong(value).value_or(0);
        }
        else if (key == "CsvFormat")
        {
            Echo("## CsvFormat : ", value);
            conf.mCsvFormat = ParseLeadingInt(value) > 0;
        }
        else
        {
            const int level = debugAll > 0 ? static_cast<int>(LogLevel::Debug) : ParseLevel(value);
            conf.mCategories.emplace(key, level);
        }
    }
    return conf;
}

void CLog::LoadConfiguration(const std::string& path, const std::string& outputFileOverride,
                             bool reportMissing, ConfFlavour flavour)
{
    if (path.empty())
    {
        std::cout << "#### Log conf file empty."
                  << "\n";
    }
    else if (!std::ifstream(path, std::ios::binary))
    {
        if (reportMissing)
        {
            std::cout << "Conf file " << path << " not found."
                      << "\n";
        }
    }
    else
    {
        LogConf conf = ReadConfFile(path, flavour);
        CloseOutputFile();
        mConf = std::move(conf);
        mCsvFormat.store(mConf.mCsvFormat);
        mOutputColors.store(mConf.mLogOutputColors);
        mConsoleOutput.store(mConf.mLogInRelease);
        if (mConf.mLogInRelease && !mConsoleAttached)
        {
            SetUpConsole();
        }
    }
    if (!outputFileOverride.empty())
    {
        mConf.mOutputFile = outputFileOverride;
    }
    OpenOutputFile(mConf.mOutputFile, mConf.mExtendedFilename, mConf.mLogRotate);
}

bool CLog::OpenOutputFile(const std::string& name, bool extendedFileName, int rotationCount)
{
    // No name means no file; a file still open stays in use.
    if (name.empty() || mFile.is_open())
    {
        return false;
    }
    std::string fileName = name;
    if (fileName.find_first_of("/\\") == std::string::npos)
    {
        std::string desktop;
        GetKnownFolderPath(Platform::KnownFolder::Desktop, desktop);
        fileName = desktop + "/" + fileName;
    }

    if (rotationCount > 0)
    {
        const std::string counterFile = InsertLogNumber(fileName, "_N");
        if (!IsReplaceableCounterFile(counterFile))
        {
            std::cout << "#### Log counter file " << counterFile << " is not a log counter: no log file."
                      << "\n";
            return false;
        }
        long long number = 0;
        {
            std::ifstream in(counterFile);
            in.imbue(std::locale::classic());
            long long previous = 0;
            if (in >> previous)
            {
                number = ((previous % rotationCount) + 1 + rotationCount) % rotationCount;
            }
        }
        {
            std::ofstream out(counterFile, std::ios::trunc);
            out.imbue(std::locale::classic());
            out << number;
        }
        fileName = InsertLogNumber(fileName, "_" + std::to_string(number));
    }
    else if (extendedFileName)
    {
        const std::time_t seconds = static_cast<std::time_t>(mStartTime / 10000000);
        std::tm local{};
        localtime_r(&seconds, &local);
        fileName += LogTimeStampSuffix(local) +
                    LogInstanceSuffix(Platform::GetCurrentProcessId(), ++gTimeStampedFiles);
    }

    // Replacing whatever happens to bear the name (a document, a device) would
    // lose someone's data: only our own earlier logs are overwritten.
    if (!IsReplaceableLogFile(fileName))
    {
        std::cout << "#### Log file " << fileName << " exists and is not a log: left untouched."
                  << "\n";
        return false;
    }
    mFile.open(fileName, std::ios::out | std::ios::trunc);
    if (!mFile.is_open())
    {
        mFile.clear();
        return false;
    }
    mRedirected.store(true);
    mFilePath = fileName;
    std::cout << "#### Redirect stdout to file " << fileName << "\n";
    std::cout.flush();
    // What the standard output wrote into when we took it over, not when this
    // log was made: by then it may have been an earlier log's file, gone since.
    mSavedStdout = std::cout.rdbuf(mFile.rdbuf());
    std::cout << "#### Stdout redirected to file " << fileName << "\n";
    std::cout.flush();
    return true;
}

} // namespace Quenmar
