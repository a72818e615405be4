// The console's preset and bank commands: step through the browser's list,
// load by name, save, list, name the current presets, transitions, banks.
#include "wrapperlib/src/Remote/Console/CommandConsole.h"
#include "wrapperlib/src/Remote/Console/ConsoleCommands.h"

#include <stdexcept>

namespace Quenmar::WrapperLib
{

namespace
{
using Tokens = CommandConsole::Tokens;

constexpr const char* kLoadFailed = "Error: failed to load preset";
/// The maker's multi-instrument preset host: its presets fill the main slot only.
constexpr int kPresetHostInstrument = 60;
constexpr int kAutoTransition = 3;
constexpr int kFactoryOnly = 0;
constexpr int kUserOnly = 1;
constexpr int kAllPresets = 2;

/// The part a command addresses by its exact name: 0 main slot, 1 and 2 the parts.
int PartOf(const std::string& command, const std::string& partOneName, const std::string& partTwoName)
{
    if (command == partOneName)
        return 1;
    return command == partTwoName ? 2 : 0;
}

IConsoleTarget& Browser(IConsoleTarget& target)
{
    return RequirePresetBrowser(target);
}

std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i)
        joined += (i > 0 ? "\n" : "") + lines[i];
    return joined;
}

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

/// 0 for an empty word; nullopt when neither the catalogue nor the display names know it.
std::optional<int> ResolveInstrument(IConsoleTarget& target, const std::string& word)
{
    if (word.empty())
        return 0;
    int id = target.GetInstrumentIdFromName(word);
    if (id == 0)
        id = target.GetInstrumentIdFromDisplayName(word);
    return id == 0 ? std::nullopt : std::optional<int>(id);
}

std::string Step(IConsoleTarget& target, const Tokens& words)
{
    IConsoleTarget& browser = Browser(target);
    const std::size_t rows = browser.GetResultRowCount();
    if (rows == 0)
        return "Error: no preset in the browser's list";
    // Wraps at both ends. With no current row (-1) next starts at the first row and prev at the
    // last one, rather than one before it.
    const bool next = words.Word(0) == "next";
    const int current = browser.GetCurrentResultRow();
    std::size_t targetRow = next ? 0 : rows - 1;
    if (current >= 0)
        targetRow = (static_cast<std::size_t>(current) + (next ? 1 : rows - 1)) % rows;
    if (!browser.LoadResultRow(targetRow))
        return kLoadFailed;
    return "Loaded preset: " + browser.GetBrowserPresetName();
}

std::string LoadPresetByName(IConsoleTarget& target, int part, const std::string& preset,
                             const std::string& bank, const std::string& instrumentWord)
{
    IConsoleTarget& browser = Browser(target);
    const std::optional<int> instrument = ResolveInstrument(browser, instrumentWord);
    if (!instrument)
        return "Error: unknown instrument " + instrumentWord;
    if (!bank.empty() && !browser.BankExists(bank))
        return "Error: unknown bank " + bank;
    if (part != 0 && preset.empty() && bank.empty() && *instrument == 0)
    {
        // Empties the part; whatever the browser makes of it is no error of the command.
        browser.LoadPresetFromPath(part, std::string());
        return std::string();
    }
    const std::vector<ConsolePresetFile> candidates = browser.FindPresetFiles(preset, bank, *instrument);
    if (candidates.empty())
        return "Error: preset not found.";
    if (candidates.size() > 1)
    {
        std::vector<std::string> paths;
        for (const ConsolePresetFile& candidate : candidates)
            paths.push_back(candidate.mPath);
        return "Error: ambiguous preset. Could be:\n" + JoinLines(paths);
    }
    if (candidates.front().mInstrument == kPresetHostInstrument && part != 0)
        return "Error: can't load an Corvane preset in a part.";
    return browser.LoadPresetFromPath(part, candidates.front().mPath) ? std::string() : kLoadFailed;
}

std::string Load(IConsoleTarget& target, const Tokens& words)
{
    if (words.Size() < 2 || words.Size() > 4)
        return "Error: incorrect number of arguments in command '" + words.Word(0) +
               "'.\nusage: " + words.Word(0) + " preset [bank] [instrument]";
    return LoadPresetByName(target, PartOf(words.Word(0), "load1", "load2"), words.Word(1), words.Word(2),
                            words.Word(3));
}

std::string CompletePresetWord(IConsoleTarget& target, const Tokens& words, uint64_t cursor)
{
    if (cursor < 1 || cursor > 3)
        return std::string();
    IConsoleTarget& browser = Browser(target);
    const auto existingPreset = [&]
    { return browser.PresetExists(words.Word(1)) ? words.Word(1) : std::string(); };
    const auto existingBank = [&]
    { return browser.BankExists(words.Word(2)) ? words.Word(2) : std::string(); };
    const auto instrument = [&] { return ResolveInstrument(browser, words.Word(3)).value_or(0); };
    if (cursor == 1)
        return JoinLines(browser.CompletePresetNames(words.Word(1), existingBank(), instrument()));
    if (cursor == 2)
        return JoinLines(browser.CompleteBankNames(words.Word(2), existingPreset(), instrument()));
    return JoinLines(browser.CompleteInstrumentNames(words.Word(3), existingPreset(), existingBank()));
}

std::string SaveAs(IConsoleTarget& target, const Tokens& words)
{
    if (words.Size() < 3)
        return "Error: incorrect number of arguments in command 'saveas'.\nusage: saveas bank name";
    target.SaveCurrentPresetAs(words.Word(1), words.Word(2));
    return "saved";
}

std::string IsLoading(IConsoleTarget& target)
{
    if (!target.HasPresetManager())
        return "Error: no access to preset manager.";
    return target.IsLoadingPreset() ? "true" : "false";
}

std::string SmoothTransition(IConsoleTarget& target, const Tokens& words)
{
    if (words.Word(1) == "on")
    {
        if (target.HasSlotManager())
        {
            const std::optional<PresetTransition> cache = target.GetEngineCacheTransition();
            PresetTransition transition;
            transition.mKind = cache && cache->mKind != 0 ? cache->mKind : kAutoTransition;
            transition.mWaitForAsyncLoad = cache && cache->mWaitForAsyncLoad;
            target.SetPresetTransition(transition);
        }
        return "Successfully enabled smooth preset transition";
    }
    if (words.Word(1) == "off")
    {
        if (target.HasSlotManager())
            target.SetPresetTransition(PresetTransition{});
        return "Successfully disabled smooth preset transition";
    }
    return "Error: invalid parameter, please use 'on' or 'off'";
}

/// Parses the decimal text the browser keeps for an instrument; an empty or bad one counts as 0.
int InstrumentIdOf(const std::string& entry)
{
    try
    {
        return entry.empty() ? 0 : std::stoi(entry);
    }
    catch (const std::exception&)
    {
        return 0;
    }
}

std::string ListPresets(IConsoleTarget& target, int kind, const std::string& bank, int instrument)
{
    IConsoleTarget& browser = Browser(target);
    std::string reply;
    for (const std::string& entry : browser.GetBrowsedInstruments())
    {
        const int id = InstrumentIdOf(entry);
        if (instrument != 0 && instrument != id)
            continue;
        const std::string instrumentName = browser.GetInstrumentDisplayName(id);
        for (const ConsolePreset& preset : browser.FindPresets(bank, kind, id))
            reply += Quoted(preset.mName) + " " + Quoted(preset.mBank) + " " + Quoted(instrumentName) + "\n";
    }
    return reply;
}

std::string ListFiltered(IConsoleTarget& target, const Tokens& words)
{
    int kind = kAllPresets;
    if (words.Word(1) == "factory")
        kind = kFactoryOnly;
    else if (words.Word(1) == "user")
        kind = kUserOnly;
    int instrument = 0;
    if (!words.Word(3).empty())
    {
        // The catalogue knows the instrument without the browser: an unknown one is
        // reported before the listing needs the browser.
        instrument = target.GetInstrumentIdFromName(words.Word(3));
        if (instrument == 0)
            return "Could not find instrument " + words.Word(3);
    }
    return ListPresets(target, kind, words.Word(2), instrument);
}

std::string GetPartPreset(IConsoleTarget& target, const Tokens& words)
{
    if (words.Size() >= 2)
        return "Error: You don't need to provide arguments to this command.\n";
    const int part = PartOf(words.Word(0), "get_preset1", "get_preset2");
    if (part == 0)
    {
        const ConsolePreset current = target.GetCurrentPreset();
        return current.mName + "\n" + current.mBank;
    }
    const std::vector<ConsolePreset> parts = target.GetPartPresets();
    if (parts.size() < static_cast<std::size_t>(part))
        return std::string();
    const ConsolePreset& preset = parts[static_cast<std::size_t>(part) - 1];
    return preset.mName + "\n" + preset.mBank;
}

std::string DeleteBank(IConsoleTarget& target, const Tokens& words)
{
    if (words.Size() != 2)
        return "Error: incorrect number of arguments in command 'deletebank'.\n";
    Browser(target).DeleteBank(words.Word(1));
    return "Deleted bank " + words.Word(1);
}

void AddLoadCommand(CommandConsole& console, const std::string& name, const std::string& where)
{
    CommandConsole::CommandInfo info = CommandConsole::MakeInfo(
        name + " preset [bank] [instrument] :", "load a preset " + where,
        "    Usually you can give only the preset name,\n    but for presets that have the same name,\n "
        "   you "
        "will need to specify the instrument and/or bank.\n    Ex: " +
            name + " \"Mystic Pluck\" // instrument and bank are deduced\n    Ex: " + name +
            " Saw Factory Tarvex\n    Ex: " + name + " Saw \"\" Tarvex // the bank is deduced\n");
    info.mHandler = [&console](const Tokens& words) { return Load(*console.GetTarget(), words); };
    info.mCompleter = [&console](const Tokens& words, uint64_t cursor)
    { return CompletePresetWord(*console.GetTarget(), words, cursor); };
    console.AddCommand(name, std::move(info));
}

void AddGetPresetCommand(CommandConsole& console, const std::string& name, const std::string& suffix)
{
    CommandConsole::CommandInfo info =
        CommandConsole::MakeInfo(name + ":", "Returns the name and bank of the current preset" + suffix,
                                 "   Ex: " + name + "\n   > Classic Road\n   > Factory");
    info.mHandler = [&console](const Tokens& words) { return GetPartPreset(*console.GetTarget(), words); };
    console.AddCommand(name, std::move(info));
}

/// Binds a handler taking the instance and the words.
template <typename Handler>
void AddTargetCommand(CommandConsole& console, const std::string& name, CommandConsole::CommandInfo info,
                      Handler handler)
{
    info.mHandler = [&console, handler](const Tokens& words) { return handler(*console.GetTarget(), words); };
    console.AddCommand(name, std::move(info));
}
} // namespace

IConsoleTarget& RequirePresetBrowser(IConsoleTarget& target)
{
    if (!target.HasPresetBrowser())
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    return target;
}

void AddPresetCommands(CommandConsole& console)
{
    AddTargetCommand(console, "next",
                     CommandConsole::MakeInfo("next :", "load the next preset in the main slot."), Step);
    AddTargetCommand(console, "prev",
                     CommandConsole::MakeInfo("prev :", "load the previous preset in the main slot."), Step);
    AddLoadCommand(console, "load", "in the main slot.");
    AddLoadCommand(console, "load1", "in Part 1.");
    AddLoadCommand(console, "load2", "in Part 2.");
    AddTargetCommand(
        console, "is_loading_preset",
        CommandConsole::MakeInfo("is_loading_preset:",
                                 "Returns 'true' if we are currently loading a preset or its samples."),
        [](IConsoleTarget& target, const Tokens&) { return IsLoading(target); });
    AddTargetCommand(console, "smooth_preset_transition",
                     CommandConsole::MakeInfo("smooth_preset_transition on|off:",
                                              "Enabled or disables smooth preset transitions."),
                     SmoothTransition);
    AddTargetCommand(
        console, "list",
        CommandConsole::MakeInfo("list [factory_only]:", "List all presets, with their bank and instrument."),
        [](IConsoleTarget& target, const Tokens& words)
        {
            return ListPresets(target, words.Word(1) == "factory_only" ? kFactoryOnly : kAllPresets,
                               std::string(), 0);
        });
    AddTargetCommand(
        console, "list_presets",
        CommandConsole::MakeInfo("list_presets [factory|user|all] [bank] [instrument]",
                                 "List all presets, with their bank and instrument, with filtering."),
        ListFiltered);
    AddGetPresetCommand(console, "get_preset", "");
    AddGetPresetCommand(console, "get_preset1", " part1");
    AddGetPresetCommand(console, "get_preset2", " part2");
    AddTargetCommand(console, "save", CommandConsole::MakeInfo("save :", "Save the current preset."),
                     [](IConsoleTarget& target, const Tokens&)
                     {
                         Browser(target).SaveCurrentPreset();
                         return std::string();
                     });
    AddTargetCommand(
        console, "saveas",
        CommandConsole::MakeInfo(
            "saveas bank name",
            "Saves the current preset with the specified name in the specified bank.\nThe preset will "
            "be saved as Factory if the Sound Design mode is on, otherwise it\nwill save as a User "
            "preset.",
            "    Ex: saveas \"Vintage Factory\" \"So Warm, Much Age\""),
        SaveAs);
    AddTargetCommand(console, "deletebank",
                     CommandConsole::MakeInfo("deletebank bank :", "Delete a bank in the Preset Browser."),
                     DeleteBank);
}

} // namespace Quenmar::WrapperLib
