// The console's preset file commands: write the current preset to a file,
// import a preset, bank or playlist, export a bank. The client names the
// files, so every path is confined to the user's data folders first.
#include "wrapperlib/src/Remote/Console/CommandConsole.h"
#include "wrapperlib/src/Remote/Console/ConfinedPath.h"
#include "wrapperlib/src/Remote/Console/ConsoleCommands.h"
#include "stlutils/AsciiCase.h"

#include <algorithm>
#include <filesystem>

namespace Quenmar::WrapperLib
{

namespace
{
using Tokens = CommandConsole::Tokens;

constexpr const char* kSysexExtension = ".syx";

std::string OutsideError(const std::string& path)
{
    return "Error: '" + path + "' is outside the user's data folders.";
}

std::string SaveTo(IConsoleTarget& target, const Tokens& words)
{
    if (words.Word(1).empty())
        return "Error: missing argument for command 'saveto'.\nusage: saveto filepath";
    const std::optional<std::string> path = ConfinedPath(words.Word(1), target.GetDataFolders());
    if (!path)
        return OutsideError(words.Word(1));
    if (target.HasPresetManager())
        target.WriteCurrentPreset(*path);
    return std::string();
}

constexpr const char* kPlaylistError = "Error: Couldn't import playlist";

std::string ImportNow(IConsoleTarget& target, const std::string& requested)
{
    const std::size_t dot = requested.rfind('.');
    if (dot == std::string::npos)
        return "Error: can't import a file without extension: " + requested;
    const std::string extension = requested.substr(dot);
    if (!target.HasPresetManager())
        return "Error: no preset manager";
    RequirePresetBrowser(target);
    // Read only from inside the data folders, and only an existing file there.
    const std::optional<std::string> path = ConfinedPath(requested, target.GetDataFolders());
    if (!path)
        return OutsideError(requested);
    if (stlutils::EqualsIgnoringAsciiCase(extension, kSysexExtension))
    {
        std::error_code error;
        const bool exists = std::filesystem::is_regular_file(*path, error);
        return exists && target.ImportSysex(*path) > 0 ? std::string()
                                                       : "Error: The Sysex file could not be converted.";
    }
    return target.ImportArchive(*path) ? std::string()
                                       : "Error: An error occured while importing " + requested;
}

/// Answers through reply: a playlist once its import ends on its worker, any
/// other file at once.
void ImportFile(IConsoleTarget& target, const std::string& requested, const CommandConsole::Reply& reply)
{
    const std::optional<std::string> path = ConfinedPath(requested, target.GetDataFolders());
    const std::size_t dot = requested.rfind('.');
    if (!path || dot == std::string::npos || !target.HasPresetManager())
    {
        reply(ImportNow(target, requested));
        return;
    }
    RequirePresetBrowser(target);
    const std::optional<std::string> playlist = target.GetPlaylistExtension();
    if (!playlist || requested.substr(dot) != *playlist)
    {
        reply(ImportNow(target, requested));
        return;
    }
    if (!target.ImportPlaylist(*path,
                               [reply](bool success) { reply(success ? std::string() : kPlaylistError); }))
        reply(kPlaylistError);
}

std::string Export(IConsoleTarget& target, const std::string& bank, const std::string& requested)
{
    if (!target.HasPresetManager())
        return "Error: no preset manager";
    RequirePresetBrowser(target);
    const std::optional<std::string> path = ConfinedPath(requested, target.GetDataFolders());
    if (!path)
        return OutsideError(requested);
    std::string message;
    if (target.ExportBank(bank, *path, message))
        return "Export ok !";
    return "Error : Something went wrong during the export of bank " + bank + " : " + message;
}
} // namespace

void AddPresetFileCommands(CommandConsole& console)
{
    CommandConsole::CommandInfo saveto;
    saveto.mUsage = "saveto filepath :";
    saveto.mHelp = "Save the current preset to the given file.";
    saveto.mDetails =
        " /!\\ This does not change ANYTHING about the file, only save the current preset to a file.    "
        "Use `saveto` to properly retrieve the current state into a file.   Ex: saveto \"Extracted "
        "Preset\"";
    saveto.mHandler = [&console](const Tokens& words) { return SaveTo(*console.GetTarget(), words); };
    console.AddCommand("saveto", std::move(saveto));

    CommandConsole::CommandInfo import;
    import.mUsage = "import path_to_file :";
    import.mHelp = "Import a preset, bank or playlist.";
    import.mDetails =
        "    path_to_file must be an absolute path to an exported file on the disk.\n    Ex: import "
        "/root/.config/MyBank.cvnx // Import CVN preset or bank\n    Ex: import /root/MyPlaylist.qplst "
        "// Import playlist";
    import.mDeferredHandler = [&console](const Tokens& words, const CommandConsole::Reply& reply) {
        if (words.Size() != 2) reply(console.UsageLines("import"));
    else ImportFile(*console.GetTarget(), words.Word(1), reply);
};
console.AddCommand("import", std::move(import));

CommandConsole::CommandInfo exportBank;
exportBank.mUsage = "export bank_name path_to_file :";
exportBank.mHelp = "Export a bank to a given location.";
exportBank.mDetails =
    "    path_to_file must be an absolute path to an exported file on the disk.\n    Ex: export "
    "'Orbisk Factory' /root/.config/MyBank.cvnx // Import CVN preset or bank";
exportBank.mHandler = [&console](const Tokens& words)
{
    if (words.Size() != 3)
        return console.UsageLines("export");
    return Export(*console.GetTarget(), words.Word(1), words.Word(2));
};
console.AddCommand("export", std::move(exportBank));
} // namespace Quenmar::WrapperLib

} // namespace Quenmar::WrapperLib
