// The console's developer commands: log levels and performance statistics.
#include "log/CLog.h"
#include "wrapperlib/src/Remote/Console/CommandConsole.h"
#include "wrapperlib/src/Remote/Console/ConfinedPath.h"
#include "wrapperlib/src/Remote/Console/ConsoleCommands.h"
#include "wrapperlib/src/Remote/Console/ConsoleNumbers.h"

namespace Quenmar::WrapperLib
{

namespace
{
using Tokens = CommandConsole::Tokens;

constexpr const char* kDefaultRecordingName = "FromQrc";
constexpr const char* kDefaultDumpFile = "perflog.json";

std::string SetLogLevel(const Tokens& words)
{
    if (words.Size() != 3)
        return "Error: incorrect number of arguments in command 'logs'\n";
    CLog::GetInstance().SetCategoryLevel(words.Word(1), CLog::ParseLevel(words.Word(2)));
    return "[LOG] Category " + words.Word(1) + " updated to " + words.Word(2) + "\n";
}

std::string DumpPerf(IConsoleTarget& target, const Tokens& words)
{
    const std::string file = words.Word(2).empty() ? kDefaultDumpFile : words.Word(2);
    PerfDumpOptions options;
    for (std::size_t i = 2; i < words.Size(); ++i)
    {
        if (words.Word(i) == "no_named_dps")
            options.mNamedDataPoints = false;
        else if (words.Word(i) == "only_named_dps")
        {
            options.mAudioStatistics = false;
            options.mRenderingStatistics = false;
            options.mNamedDataPoints = true;
        }
    }
    // The client chooses the file: it may only land in the user's data folders.
    const std::optional<std::string> path = ConfinedPath(file, target.GetDataFolders());
    if (!path)
        return "Error: '" + file + "' is outside the user's data folders.";
    if (!target.DumpPerf(*path, options))
        return "Error: failed to write performance statistics to file '" + file + "'.";
    return "Dumped performance statistics to file '" + file + "'.";
}

std::string Perf(IConsoleTarget& target, const Tokens& words)
{
    if (!target.HasPerformanceManager())
        return "Error: no access to perf manager.";
    if (words.Size() < 2)
        return "Error: incorrect number of arguements in command 'perf'";
    const std::string& action = words.Word(1);
    if (action == "start")
    {
        target.StartPerfRecording(words.Word(2).empty() ? kDefaultRecordingName : words.Word(2));
        return "Started recording performance statistics.";
    }
    if (action == "stop")
    {
        target.StopPerfRecording();
        return "Stopped recording performance statistics.";
    }
    if (action == "dump")
        return DumpPerf(target, words);
    if (action == "clean_named_dps")
    {
        target.CleanNamedDataPoints();
        return std::string();
    }
    if (action == "get_named_dp_value")
    {
        const std::optional<float> value = target.GetNamedDataPoint(words.Word(2));
        return value ? FormatFixed6(*value) : "null";
    }
    return "Error: unknown perf command '" + action + "'";
}
} // namespace

void AddDeveloperCommands(CommandConsole& console)
{
    CommandConsole::CommandInfo logs;
    logs.mUsage = "logs category level :";
    logs.mHelp = "Update the current log level for a given category.";
    logs.mDetails = "Check log.conf for the list of categories and levels.";
    logs.mHandler = SetLogLevel;
    console.AddCommand("logs", std::move(logs));

    CommandConsole::CommandInfo perf;
    perf.mUsage = "perf start [recording name]\n\tperf stop\n\tperf dump [filename] [no_named_dps] "
                  "[only_named_dps]\tperf clean_named_dps";
    perf.mHelp = "Controls the recording of performance statistics.";
    perf.mDetails =
        "    dump no_named_dps: Do not dump named datapoints\n    dump only_named_dps: Dump only the named "
        "datapoints\n    clean_named_dps: Clean the named datapoints, in case you want to discard previous "
        "values.\n    Example:\n        perf start \"Mucho Bello\"\n        #More commands?\n        perf "
        "stop\n        perf dump \"Perf record - Mucho Bello.json\" no_named_dps\n";
    perf.mHandler = [&console](const Tokens& words) { return Perf(*console.GetTarget(), words); };
    console.AddCommand("perf", std::move(perf));
}

} // namespace Quenmar::WrapperLib
