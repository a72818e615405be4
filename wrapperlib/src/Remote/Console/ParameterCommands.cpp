// The console's parameter commands: set and get a parameter of the main slot
// or of a part by name, in mapped units or normalized, with their completers.
#include "wrapperlib/src/Remote/Console/CommandConsole.h"
#include "wrapperlib/src/Remote/Console/ConsoleCommands.h"
#include "wrapperlib/src/Remote/Console/ConsoleNumbers.h"

#include <cmath>

namespace Quenmar::WrapperLib
{

namespace
{
using Tokens = CommandConsole::Tokens;

/// 1 or 2 for the commands ending in that digit, else the main slot.
int PartOf(const std::string& command)
{
    if (command.size() > 1 && (command.back() == '1' || command.back() == '2'))
        return command.back() - '0';
    return 0;
}

std::string UsageError(const CommandConsole& console, const std::string& command)
{
    return "Error: incorrect number of arguments in command '" + command +
           "'.\nusage: " + console.GetCommand(command).mUsage;
}

int DiscreteIndex(const ConsoleParameter& parameter, float normalized)
{
    const auto count = static_cast<int>(parameter.mValueNames.size());
    if (count == 0)
        return 0;
    const int index = static_cast<int>(static_cast<float>(count) * normalized);
    return std::max(0, std::min(index, count - 1));
}

std::string SetParameter(CommandConsole& console, int part, const std::string& name, const std::string& value)
{
    if (name.empty() || value.empty())
        return "Error: empty argument.\n";
    IConsoleTarget& target = *console.GetTarget();
    const std::optional<ConsoleParameter> parameter = target.FindParameter(part, name);
    if (!parameter)
        return "Error: invalid parameter name: " + name + "\n";
    if (!parameter->mIsFloat)
    {
        std::string bytes = value;
        if (!parameter->mVariableSize)
        {
            if (bytes.size() > parameter->mDataSize)
                return "Error: data is too big for this parameter. Expected Data Size: " +
                       std::to_string(parameter->mDataSize) + "\n";
            bytes.resize(parameter->mDataSize, '\0');
        }
        target.SetData(parameter->mId, bytes);
        return "\"" + name + "\" -> \"" + value + "\"\n";
    }
    const std::optional<float> number = LeadingFloat(value);
    if (!number || std::isnan(*number) || *number == std::numeric_limits<float>::infinity())
        return "Error: incorrect value for param " + name + ": " + value + "\n";
    if (value.back() == 'n')
    {
        if (*number < 0.0f || *number > 1.0f)
            return "Error: bad normalized value for param " + name + ": " + value + "\n";
        target.SetNormalized(parameter->mId, *number);
        return "\"" + name + "\" -> " + FormatFixed6(*number) + "n";
    }
    float normalized = 0.0f;
    if (parameter->mDiscrete)
    {
        const auto count = static_cast<long long>(parameter->mValueNames.size());
        // Truncated toward zero; compared as a wide integer so that a huge number cannot wrap.
        const double index = std::trunc(static_cast<double>(*number));
        if (index < 0.0 || index >= static_cast<double>(count))
            return "Error: bad discrete value for param " + name + ": " + value + ".\nParam has " +
                   std::to_string(count) + " values.\n";
        normalized = count > 1 ? static_cast<float>(index / static_cast<double>(count - 1)) : 0.0f;
    }
    else
    {
        if (*number < parameter->mMinimum || *number > parameter->mMaximum)
            return "Error: bad mapped value for param " + name + ": " + value + ".\nShould be between " +
                   FormatFixed6(parameter->mMinimum) + " and " + FormatFixed6(parameter->mMaximum) + ".\n";
        normalized = parameter->mToNormalized ? parameter->mToNormalized(*number) : *number;
    }
    target.SetNormalized(parameter->mId, normalized);
    return "\"" + name + "\" -> " + FormatFixed6(*number) + " (" + FormatFixed6(normalized) + "n)\n";
}

std::string GetParameter(CommandConsole& console, int part, const std::string& name)
{
    if (name.empty())
        return "Error: empty argument.\n";
    IConsoleTarget& target = *console.GetTarget();
    const std::optional<ConsoleParameter> parameter = target.FindParameter(part, name);
    if (!parameter)
        return "Error: invalid parameter name: " + name + "\n";
    if (!parameter->mIsFloat)
        return name + ": " + target.GetData(parameter->mId) + "\n";
    const float normalized = target.GetNormalized(parameter->mId);
    float mapped = 0.0f;
    if (parameter->mDiscrete)
        mapped = static_cast<float>(DiscreteIndex(*parameter, normalized));
    else
        mapped = parameter->mToMapped ? parameter->mToMapped(normalized) : normalized;
    return name + ": " + FormatFixed6(mapped) + "(" + FormatFixed6(normalized) + ")\n";
}

std::string CompleteParameterName(CommandConsole& console, int part, const std::string& word)
{
    const auto& names = console.ParameterNames(part);
    std::vector<std::string> all(names.begin(), names.end());
    if (word.empty())
        return CommandConsole::CompleteFromList(word, all, false);
    std::vector<std::string> matching;
    for (auto name = names.lower_bound(word); name != names.end(); ++name)
    {
        if (CommandConsole::CompleteFromList(word, {*name}, false).empty())
            break;
        matching.push_back(*name);
    }
    return CommandConsole::CompleteFromList("", matching, false);
}

std::string CompleteParameterValue(CommandConsole& console, int part, const std::string& name)
{
    IConsoleTarget& target = *console.GetTarget();
    const std::optional<ConsoleParameter> parameter = target.FindParameter(part, name);
    if (!parameter || !parameter->mIsFloat)
        return std::string();
    const float normalized = target.GetNormalized(parameter->mId);
    if (parameter->mDiscrete)
        return "Range:0..." + std::to_string(static_cast<long long>(parameter->mValueNames.size()) - 1) +
               "\nCurrent:" + std::to_string(DiscreteIndex(*parameter, normalized));
    const float mapped = parameter->mToMapped ? parameter->mToMapped(normalized) : normalized;
    return "Range:" + FormatFixed6(parameter->mMinimum) + "..." + FormatFixed6(parameter->mMaximum) +
           "\nCurrent:" + FormatFixed6(mapped);
}

std::string SlotText(int part)
{
    return part == 0 ? "in the main slot." : "in Part " + std::to_string(part) + ".";
}

/// The handler of a command that takes its arguments in groups of `groupSize`
/// (at least one group) and answers each group in turn.
std::function<std::string(const Tokens&)>
EachArgumentGroup(const CommandConsole& console, std::size_t groupSize,
                  std::function<std::string(const Tokens& words, std::size_t first)> answer)
{
    return [&console, groupSize, answer = std::move(answer)](const Tokens& words)
    {
        const std::size_t arguments = words.Size() - 1;
        if (words.Size() < 1 + groupSize || arguments % groupSize != 0)
            return UsageError(console, words.Word(0));
        std::string reply;
        for (std::size_t first = 1; first < words.Size(); first += groupSize)
            reply += answer(words, first);
        return reply;
    };
}

void AddSetCommand(CommandConsole& console, const std::string& name, int part)
{
    CommandConsole::CommandInfo info = CommandConsole::MakeInfo(
        name + " param value [param value ...] :", "set a parameter's value " + SlotText(part),
        "    By default, sets the mapped value.\n    If the values ends with a 'n', set the normalized value "
        "instead.\n    This command accepts as many pairs name/value as you want.\n    Ex: " +
            name + " Cutoff 1234.5\n    Ex: " + name + " Cutoff 0.5n\n    Ex: " + name +
            " Cutoff 0.5n \"Master Volume\" -6\n");
    info.mHandler =
        EachArgumentGroup(console, 2,
                          [&console, part](const Tokens& words, std::size_t first)
                          { return SetParameter(console, part, words.Word(first), words.Word(first + 1)); });
    info.mCompleter = [&console](const Tokens& words, uint64_t cursor) -> std::string
    {
        const int slot = PartOf(words.Word(0));
        if (words.Size() < cursor)
            return "Error: internal autocompletion error";
        if (cursor % 2 == 1)
            return CompleteParameterName(console, slot, words.Word(cursor));
        return CompleteParameterValue(console, slot, words.Word(cursor - 1));
    };
    console.AddCommand(name, std::move(info));
}

void AddGetCommand(CommandConsole& console, const std::string& name, int part)
{
    CommandConsole::CommandInfo info = CommandConsole::MakeInfo(
        name + " param [param ...] :", "get a parameter's value " + SlotText(part),
        "    This command accepts as many parameter names as you want.\n    Returns for each parameter on a "
        "separated line:\n    name: mapped_value (normalized_value)\n    Ex: " +
            name + " Cutoff \n    > Cutoff: 441.00 (0.4321)\n    Ex: " + name +
            " Cutoff \"Master Volume\"\n    > Cutoff: 441.00 (0.4321)\n    > Master Volume: -6 (0.0000)\n");
    info.mHandler = EachArgumentGroup(console, 1,
                                      [&console, part](const Tokens& words, std::size_t first)
                                      { return GetParameter(console, part, words.Word(first)); });
    info.mCompleter = [&console, part](const Tokens& words, uint64_t cursor)
    { return CompleteParameterName(console, part, words.Word(cursor)); };
    console.AddCommand(name, std::move(info));
}
} // namespace

void AddParameterCommands(CommandConsole& console)
{
    AddSetCommand(console, "set", 0);
    AddSetCommand(console, "set1", 1);
    AddSetCommand(console, "set2", 2);
    AddGetCommand(console, "get", 0);
    AddGetCommand(console, "get1", 1);
    AddGetCommand(console, "get2", 2);
}

} // namespace Quenmar::WrapperLib
