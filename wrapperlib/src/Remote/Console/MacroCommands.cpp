// The console's macro command: the mapping trees of macro and mirrored
// parameters, as deep as asked.
#include "wrapperlib/src/Remote/Console/CommandConsole.h"
#include "wrapperlib/src/Remote/Console/ConsoleCommands.h"
#include "wrapperlib/src/Remote/Console/ConsoleNumbers.h"

#include "stlutils/NumberText.h"

#include <algorithm>
#include <cctype>

namespace Quenmar::WrapperLib
{

namespace
{
using Tokens = CommandConsole::Tokens;

constexpr const char* kSlotPrefix = "_Slot";
constexpr int kPartCount = 2;
constexpr const char* kBranch = "  |-> ";
constexpr const char* kLastIndent = "      ";
constexpr const char* kInnerIndent = "  |   ";

/// `path` holds the parameters above this one: mappings loaded from files can
/// form a loop, and a client may ask for any depth, so a parameter already on
/// the path is printed without its targets instead of again and again.
void PrintMappingTree(IConsoleTarget& target, std::string& output, uint32_t id, int depth,
                      const std::string& indent, std::vector<uint32_t>& path)
{
    output += target.GetParameterDisplayName(id) + " (" + FormatFixed6(target.GetNormalized(id)) + "n)";
    if (depth <= 0 || std::find(path.begin(), path.end(), id) != path.end())
    {
        output += "\n";
        return;
    }
    const std::vector<uint32_t> targets = target.GetMappingTargets(id);
    if (targets.empty())
        output += " -> empty";
    output += "\n";
    path.push_back(id);
    for (std::size_t i = 0; i < targets.size(); ++i)
    {
        output += indent + kBranch;
        const bool last = i + 1 == targets.size();
        PrintMappingTree(target, output, targets[i], depth - 1, indent + (last ? kLastIndent : kInnerIndent),
                         path);
    }
    path.pop_back();
}

/// The slot a "_SlotN" name addresses (0 without the prefix or number).
int SlotOfName(const std::string& name)
{
    if (name.rfind(kSlotPrefix, 0) != 0)
        return 0;
    const std::string rest = name.substr(std::string(kSlotPrefix).size());
    if (rest.empty() || !std::isdigit(static_cast<unsigned char>(rest.front())))
        return 0;
    try
    {
        return Stoi(rest);
    }
    catch (const std::exception&)
    {
        return kPartCount + 1; // a number too large names no slot of ours
    }
}

std::string ShowMacro(IConsoleTarget& target, const Tokens& words)
{
    int depth = 1;
    if (!words.Word(2).empty())
    {
        try
        {
            depth = Stoi(words.Word(2));
        }
        catch (const std::exception&)
        {
            return "Error: bad 'depth' argument in command 'show_macro'. Integer expected.";
        }
    }
    std::vector<std::string> names;
    if (!words.Word(1).empty())
        names.push_back(words.Word(1));
    else
    {
        names = target.GetMappedParameterNames();
        std::sort(names.begin(), names.end());
    }
    std::string output;
    for (const std::string& name : names)
    {
        const int slot = SlotOfName(name);
        if (slot > kPartCount)
            continue;
        std::optional<uint32_t> id;
        if (slot > 0)
            id = target.FindSlotPrefixedParameter(slot, name);
        else
            id = target.FindOwnInstrumentParameter(name);
        std::vector<uint32_t> path;
        if (id)
            PrintMappingTree(target, output, *id, depth, std::string(), path);
        else
            output += name + " [param not found]\n";
    }
    return output;
}
} // namespace

void AddMacroCommands(CommandConsole& console)
{
    CommandConsole::CommandInfo info;
    info.mUsage = "show_macro [param_name] [depth] :";
    info.mHelp = "Display the mappings of a macro or mirrored param from the ParamMappingMgr.";
    info.mDetails =
        "    If param_name is not given, shows all the macro parameters.\n    depth controls the number "
        "of nested levels of mappings displayed.\n    Ex: show_macro __Macro1 \n     __Macro1 \n       "
        "|-> _Slot1___Macro1\n       |-> _Slot2___Macro1\n    Ex: show_macro __Macro1 2\n     "
        "__Macro1 \n       |-> _Slot1___Macro1\n       |     |-> _Slot1_Cutoff\n       |-> "
        "_Slot2___Macro1\n             |-> _Slot2_Brightness\n";
    info.mHandler = [&console](const Tokens& words) { return ShowMacro(*console.GetTarget(), words); };
    info.mCompleter = [&console](const Tokens& words, uint64_t cursor)
    {
        return cursor == 1 ? CommandConsole::CompleteFromList(
                                 words.Word(1), console.GetTarget()->GetMappedParameterNames(), false)
                           : std::string();
    };
    console.AddCommand("show_macro", std::move(info));
}

} // namespace Quenmar::WrapperLib
