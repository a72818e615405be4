#include "wrapperlib/src/Remote/Console/CommandConsole.h"
#include "wrapperlib/src/Remote/Console/ConsoleCommands.h"

namespace Quenmar::WrapperLib
{

void AddCoreCommands(CommandConsole& console)
{
    CommandConsole::CommandInfo help;
    help.mUsage = "help [command] :";
    help.mHelp = "this help. Type 'help <command>' for more info on a specific commmand.";
    help.mHandler = [&console](const CommandConsole::Tokens& words)
    { return console.GetHelp(words.Word(1)); };
    help.mCompleter = [&console](const CommandConsole::Tokens& words, uint64_t cursor)
    {
        return cursor == 1 && !words.Word(0).empty() ? console.CompleteCommandName(words.Word(1))
                                                     : std::string();
    };
    console.AddCommand("help", std::move(help));
}

} // namespace Quenmar::WrapperLib
