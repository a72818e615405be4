#pragma once

// The log of one part of the code: the library's CLog, plus an optional
// observer that sees every message of that part whatever the log's filter
// says (tests install one to check what was reported).

#include "log/CLog.h"
#include "stlutils/PathUtils.h"

#include <atomic>
#include <locale>
#include <sstream>
#include <string>
#include <string_view>

namespace Quenmar
{

/// Receives every message of an observed log. Not owned.
class ILogObserver
{
public:
    virtual ~ILogObserver() = default;
    virtual void OnMessage(std::string_view category, int level, const std::string& message) = 0;
};

/// One part of the code, named by a tag type: each tag has its own observer.
/// Never call it on the audio thread.
template <class Tag> class ObservedLog
{
public:
    /// Installs or removes (nullptr) the observer. Install it before the code
    /// under observation runs and remove it afterwards.
    static void SetObserver(ILogObserver* observer) { sObserver.store(observer); }
    static ILogObserver* GetObserver() { return sObserver.load(); }

    /// Writes the parts as one message in `category` at `level` when the log
    /// (or the observer) wants it; builds no text otherwise. Numbers are
    /// written in the C locale.
    template <class... Parts> static void Log(std::string_view category, int level, const Parts&... parts)
    {
        if (!IsEnabled(category, level))
        {
            return;
        }
        std::ostringstream stream;
        stream.imbue(std::locale::classic());
        (void)(stream << ... << parts);
        LogText(category, level, stream.str());
    }

    /// The located form: source file name, ":", line, " [", function, "] ",
    /// then the parts.
    template <class... Parts>
    static void LogLocated(std::string_view category, int level, const char* file, int line,
                           const char* function, const Parts&... parts)
    {
        Log(category, level, StripDirectoryFromPath(file), ":", line, " [", function, "] ", parts...);
    }

    /// Writes a ready-made message: to the observer, and to the log when its
    /// filter lets it pass.
    static void LogText(std::string_view category, int level, const std::string& text)
    {
        if (ILogObserver* observer = GetObserver())
        {
            observer->OnMessage(category, level, text);
        }
        CLog& log = CLog::GetInstance();
        if (log.IsEnabled(category, level))
        {
            log.Write(category, level, std::string_view(text));
        }
    }

    /// Whether a message of that category and level would go anywhere.
    static bool IsEnabled(std::string_view category, int level)
    {
        return GetObserver() != nullptr || CLog::GetInstance().IsEnabled(category, level);
    }

private:
    static inline std::atomic<ILogObserver*> sObserver{nullptr};
};

} // namespace Quenmar
