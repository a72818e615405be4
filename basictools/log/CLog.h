#pragma once

#include "log/LogConf.h"
#include "log/LogLevel.h"
#include "singleton/CSingleton.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <fstream>
#include <locale>
#include <map>
#include <mutex>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>

namespace Quenmar
{

/// The log of one loaded library (CSingleton<CLog>::GetInstance()).
///
/// Code never formats a line itself: it names a category, a level and the
/// message parts (Log). A message passes when console output or a log file is
/// active and its level reaches its category's level; an unknown category is
/// entered at "warning" on first use. A passing message becomes one text or
/// CSV line, goes to the log file or the console (standard output), and then
/// to the optional sink (the GUI's log view).
///
/// Threads: any thread may log, the audio thread included. While the log is
/// silent a message costs one test of two atomic flags and builds no text.
/// The log's lock guards the category table, the settings and the file; line
/// formatting happens outside it, and the sink is called after it is released.
class CLog : public CSingleton<CLog>
{
public:
    /// An in-process receiver of finished lines (the GUI's log view).
    class Output
    {
    public:
        /// One finished line, newline included. Called on the logging thread
        /// while no lock of the log is held, so several threads may call it
        /// at the same time. SetOutput waits for the calls already started on
        /// the sink it replaces: a sink whose AddLine waits for the thread that
        /// removes it (the GUI's view waits for the message thread) must give
        /// up waiting once its removal has begun.
        virtual void AddLine(const std::string& line) = 0;
        virtual ~Output() = default;
    };

    /// Wall-clock time in 100-nanosecond units (replaceable for tests).
    using TimeSource = std::int64_t (*)();
    /// The calling thread's id as written into lines (replaceable for tests).
    using ThreadIdSource = int (*)();

    /// Width of the category column; a longer category widens its own line.
    static constexpr int kCategoryWidth = 11;

    /// A silent log: default settings, no sink, the start time taken now.
    CLog();
    ~CLog() override;
    CLog(const CLog&) = delete;
    CLog& operator=(const CLog&) = delete;

    // ---- Messages ---------------------------------------------------------

    /// The filter. False at once while neither console output nor a log file
    /// is on (the category table is not touched); otherwise level >= the
    /// category's level, entering an unknown category at "warning".
    bool IsEnabled(std::string_view category, int level);

    /// Writes the parts one after the other (no separator, default stream
    /// formatting) as one message, when IsEnabled(category, level). Nothing is
    /// formatted when the message does not pass.
    template <class... Parts> void Log(std::string_view category, int level, const Parts&... parts)
    {
        if (!IsEnabled(category, level))
        {
            return;
        }
        std::ostringstream stream;
        stream.imbue(std::locale::classic());
        (void)(stream << ... << parts);
        Write(category, level, stream);
    }

    /// Sends one message to the outputs. Call only after IsEnabled returned
    /// true for the same category and level: it does not filter again.
    void Write(std::string_view category, int level, const std::ostringstream& message);
    void Write(std::string_view category, int level, std::string_view message);

    /// "| ms | Ttid | category | level | message\n", fields left-aligned.
    std::string FormatTextLine(std::string_view category, int level, std::string_view message) const;
    /// ms,tid,category,level,"message" with the message's quotes doubled.
    std::string FormatCsvLine(std::string_view category, int level, std::string_view message) const;

    // ---- Levels and sink ---------------------------------------------------

    /// Sets or adds one category's level; prints "[LOG] Setting category ..."
    /// to standard output.
    void SetCategoryLevel(std::string_view category, int level);
    /// The level of a category, or -1 when it is not in the table.
    int GetCategoryLevel(std::string_view category) const;
    /// The index of the level named exactly so; any other text prints
    /// "Log level <text> not existing." and gives "error".
    static int ParseLevel(std::string_view name);

    /// Installs the sink (not owned), replacing an earlier one; nullptr
    /// removes it. Waits until the lines that other threads are handing to
    /// the old sink have been delivered; lines logged afterwards go to the new
    /// one. Called from inside the old sink's AddLine, it does not wait for
    /// that call.
    void SetOutput(Output* sink);

    // ---- Assertions and soft checks (call only once the condition failed) --

    /// Logs the assertion report in "internal" at "error" when that passes;
    /// throws std::logic_error (the condition text) when "internal" passes
    /// "except"; otherwise returns whether "internal" passes "assert".
    bool AssertFailed(std::string_view condition, int line, const char* file, std::string_view message = {});
    /// Logs the soft-check report in the category at "error" when that
    /// passes, the message (if any) on the line after the check's place.
    /// Never throws.
    void ConditionFailed(std::string_view condition, int line, const char* file, const char* category,
                         std::string_view message = {}) noexcept;

    // ---- Configuration (see also InitLogForInstance) -----------------------

    /// The log's lock; hold it around LoadConfiguration.
    std::unique_lock<std::mutex> Lock() { return std::unique_lock<std::mutex>(mMutex); }

    /// How a configuration file names its log file.
    enum class ConfFlavour
    {
        /// A bare OutputFile name is placed on the desktop when the file opens.
        Plugin,
        /// The AAX library's reading: OutputFile may hold one folder
        /// placeholder ("${DESKTOP_DIR}", "${DOWNLOADS_DIR}", "${USER_DIR}",
        /// "${CONF_DIR}"), and a bare name gets the desktop folder as it is read.
        AaxShim,
    };

    /// Reads and applies a configuration file. The caller holds Lock().
    /// An empty override keeps the file's OutputFile.
    void LoadConfiguration(const std::string& path, const std::string& outputFileOverride, bool reportMissing,
                           ConfFlavour flavour = ConfFlavour::Plugin);

    /// The settings of a configuration file, starting from the defaults; a
    /// file that cannot be opened gives the defaults. Touches no shared state.
    static LogConf ReadConfFile(const std::string& path, ConfFlavour flavour = ConfFlavour::Plugin);

    /// Builds the final file name (desktop for a bare name, numbering or the
    /// time stamp) and redirects standard output into it. The caller holds
    /// Lock(). False when no file was opened.
    bool OpenOutputFile(const std::string& name, bool extendedFileName, int rotationCount);

    /// A copy of the current settings (categories included).
    LogConf GetConf() const;
    /// The path of the open log file, empty when none is open.
    std::string GetOutputFilePath() const;
    bool IsConsoleOutputOn() const { return mConsoleOutput.load(std::memory_order_relaxed); }
    bool IsRedirected() const { return mRedirected.load(std::memory_order_relaxed); }

    // ---- Clock and thread id ----------------------------------------------

    /// Replaces the wall clock (nullptr: the system clock) and takes the start
    /// time again from it.
    void SetTimeSource(TimeSource now);
    /// Replaces the thread id source (nullptr: the system's thread id).
    void SetThreadIdSource(ThreadIdSource threadId);
    /// The start time, in 100-nanosecond units of the time source.
    std::int64_t GetStartTime() const { return mStartTime; }

private:
    void CloseOutputFile();
    void SetUpConsole();
    std::string FormatLine(std::string_view category, int level, std::string_view message) const;
    void DeliverToSink(const std::string& line);

    bool mConsoleAttached = false;
    /// Guards the sink pointer and the count of deliveries in progress per
    /// sink; never held while a sink runs.
    std::mutex mSinkMutex;
    std::condition_variable mSinkIdle;
    Output* mSink = nullptr;
    std::map<Output*, int> mSinkCalls;
    int mCategoryWidth = kCategoryWidth;
    LogConf mConf;
    std::atomic<bool> mConsoleOutput{false};
    std::atomic<bool> mRedirected{false};
    std::atomic<bool> mCsvFormat{false};
    std::atomic<bool> mOutputColors{true};
    std::ofstream mFile;
    std::string mFilePath;
    std::atomic<TimeSource> mTimeSource;
    std::atomic<ThreadIdSource> mThreadIdSource;
    std::int64_t mStartTime = 0;
    mutable std::mutex mMutex;
    std::streambuf* mSavedStdout = nullptr;
};

} // namespace Quenmar
