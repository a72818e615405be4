#pragma once

#include <map>
#include <string>

namespace Quenmar
{

/// The log's settings, as a configuration file fills them. The log owns one
/// and replaces it as a whole when a configuration is loaded.
struct LogConf
{
    /// Category name -> level; categories are compared bytewise.
    std::map<std::string, int, std::less<>> mCategories;
    /// Name of the log file; empty means no file. A bare name goes to the desktop.
    std::string mOutputFile;
    /// Numbered files 0 .. mLogRotate-1 when above 0.
    int mLogRotate = 0;
    /// Start date and time appended to the file name.
    bool mExtendedFilename = true;
    /// Lines on the console (standard output).
    bool mLogInRelease = false;
    /// Warning and error lines coloured on the console.
    bool mLogOutputColors = true;
    /// Lines in CSV form instead of the text form.
    bool mCsvFormat = false;
};

} // namespace Quenmar
