// The console's editor commands: simulated mouse events and clicks on named
// components, playlist selection, filter-list items, text entry, named slots
// fired once, and the repaint-zone display.
#include "log/CLog.h"
#include "log/LogHelpers.h"
#include "wrapperlib/src/Remote/Console/CommandConsole.h"
#include "wrapperlib/src/Remote/Console/ConsoleCommands.h"
#include "wrapperlib/src/Remote/Console/IConsoleEditor.h"

#include <cctype>
#include <iostream>

namespace Quenmar::WrapperLib
{

namespace
{
using Tokens = CommandConsole::Tokens;
using Component = std::shared_ptr<IConsoleComponent>;

constexpr const char* kPlaylistsMenuName = "Playlist Titles";

std::string WordCountError(const std::string& command)
{
    return "Error: incorrect number of arguments in command '" + command + "'.\n";
}

std::string ClickComponent(const Component& component)
{
    if (!component)
        return "Error: Component doesn't exists ";
    // Named before the click: a click that rebuilds the editor takes the component with it.
    const std::string name = component->GetName();
    component->SetForcedHover(true);
    component->MouseDown();
    component->MouseUp();
    component->SetForcedHover(false);
    return "MouseClick " + name;
}

std::string Mouse(IConsoleTarget& target, const Tokens& words)
{
    if (words.Size() != 4)
        return WordCountError("mouse");
    const std::string& action = words.Word(1);
    // hover names its flag first: "mouse hover true|false component".
    const std::string& name = words.Word(3);
    const Component component = target.HasUIBuilder() ? target.FindComponent(name) : nullptr;
    if (!component)
        return "Error: Component doesn't exist " + name;
    if (action == "down")
        component->MouseDown();
    else if (action == "up")
        component->MouseUp();
    else if (action == "hover")
        component->SetForcedHover(words.Word(2) == "true");
    else
        return "Error:  Action not found " + action;
    return "Simulated " + action;
}

/// The list named so when it is a filter list of the browser.
Component FindFilledList(IConsoleTarget& target, const std::string& name)
{
    Component list = target.FindComponent(name);
    return list && list->IsFilledList() ? list : nullptr;
}

std::optional<int> LeadingInt(const std::string& word)
{
    try
    {
        return std::stoi(word);
    }
    catch (const std::exception&)
    {
        return std::nullopt;
    }
}

/// The item at index, null when the index is outside the list.
Component ItemAt(const Component& list, int index)
{
    const std::vector<Component> items = list->GetItems();
    return index >= 0 && static_cast<std::size_t>(index) < items.size()
               ? items[static_cast<std::size_t>(index)]
               : nullptr;
}

std::string ClickFilledItem(IConsoleTarget& target, const std::string& listName, const std::string& indexWord)
{
    const Component list = FindFilledList(target, listName);
    if (!list)
        return "Error: Component " + listName + " doesn't exists";
    const std::optional<int> index = LeadingInt(indexWord);
    if (!index)
        return "Error: Wrong index" + indexWord;
    return ClickComponent(ItemAt(list, *index));
}

std::string ClickFilledItemChild(IConsoleTarget& target, const std::string& listName,
                                 const std::string& indexWord)
{
    const Component list = FindFilledList(target, listName);
    if (!list)
        return "Error: Component " + listName + " doesn't exists";
    const std::optional<int> index = LeadingInt(indexWord);
    if (!index)
        return "Error: Wrong index " + indexWord;
    const Component item = ItemAt(list, *index);
    if (!item)
        return "Error: Component not found";
    return ClickComponent(item->GetFirstChild());
}

std::string ClickPlaylist(IConsoleTarget& target, const Tokens& words)
{
    if (words.Size() != 3)
        return "Error: incorrect number of arguments in command 'playlist'";
    const std::string& indexWord = words.Word(2);
    if (indexWord.size() > 1)
        return "Error, should be a number between 0-9";
    if (indexWord.empty() || !std::isdigit(static_cast<unsigned char>(indexWord.front())))
        return "Error: Wrong index";
    const Component menu = target.FindComponent(kPlaylistsMenuName);
    if (!menu || !menu->IsPlaylistsMenu())
        return "Error: Couldn't get [Playlist Titles] (playlistsmenu) component ";
    const int index = indexWord.front() - '0';
    menu->SelectPlaylist(index);
    return "Selected playlist " + std::to_string(index);
}

std::string Click(IConsoleTarget& target, const Tokens& words)
{
    if (!target.HasUIBuilder())
        return "Error: UIBuilder not ready yet";
    const std::string& form = words.Word(1);
    if (form == "playlist")
        return ClickPlaylist(target, words);
    if (form == "smartfilled")
        return words.Size() != 4 ? WordCountError("smartfilled")
                                 : ClickFilledItem(target, words.Word(2), words.Word(3));
    if (form == "smartfilledchild")
        return words.Size() != 4 ? WordCountError("smartfilledchild")
                                 : ClickFilledItemChild(target, words.Word(2), words.Word(3));
    if (form == "textbox")
    {
        if (words.Size() != 4)
            return WordCountError("textbox");
        const Component box = target.FindComponent(words.Word(2));
        if (!box || !box->IsTextBox())
            return "Error: Component " + words.Word(2) + " doesn't exists";
        box->SetText(words.Word(3));
        return words.Word(2);
    }
    if (words.Size() != 2)
        return WordCountError("click");
    return ClickComponent(target.FindComponent(form));
}

std::string SendSignal(IConsoleTarget& target, const std::string& slot, const std::string& componentName)
{
    const std::string failure = "Error while sending signal : " + componentName;
    if (!target.HasUIBuilder())
        return "Error: BaseController or UIBuilder not ready yet";
    std::string registryError;
    switch (target.SendSignal(slot, componentName, registryError))
    {
    case SignalOutcome::kSent:
        return slot + componentName;
    case SignalOutcome::kNotFound:
        if (!registryError.empty())
            std::cout << failure << " - " << registryError << std::endl;
        return failure;
    case SignalOutcome::kNotConnectable:
        break;
    }
    QUENMAR_LOG_LOCATED("gui", LogLevel::Error, "RemoteController - Couldn't connect signal ",
                        IConsoleEditor::kSignalName);
    QUENMAR_LOG_LOCATED("gui", LogLevel::Error,
                        "RemoteController - Couldn't send signal to : ", componentName);
    return "Error";
}

std::string DebugRepaint(IConsoleTarget& target, const Tokens& words)
{
    const bool on = words.Word(1) == "1";
    if (const std::optional<bool> was = target.GetShowRepaintZones())
    {
        // Zones painted while the display was on stay until the editor draws again.
        if (*was && !on)
            target.RepaintEditor();
        target.SetShowRepaintZones(on);
    }
    return std::string();
}

} // namespace

void AddGuiCommands(CommandConsole& console)
{
    CommandConsole::CommandInfo mouse =
        CommandConsole::MakeInfo("mouse up|down component :\nmouse hover true|false component :",
                                 "Simulate a mouse event on a component.");
    mouse.mHandler = [&console](const Tokens& words) { return Mouse(*console.GetTarget(), words); };
    console.AddCommand("mouse", std::move(mouse));

    CommandConsole::CommandInfo click = CommandConsole::MakeInfo(
        "click comp_name :\nclick playlist [0-9] :\nclick smartfilled sc_name index :\nclick "
        "smartfilledchild sc_name index :\nclick textbox textbox_name text :",
        "Simulate a mouse click on a component.");
    click.mHandler = [&console](const Tokens& words) { return Click(*console.GetTarget(), words); };
    console.AddCommand("click", std::move(click));

    CommandConsole::CommandInfo signal = CommandConsole::MakeInfo(
        "signal slot_name comp_name :", "Send a signal to the slot slot_name of component comp_name.",
        " Only works with for signals without arguments.");
    signal.mHandler = [&console](const Tokens& words)
    {
        if (words.Size() != 3)
            return WordCountError("signal");
        return SendSignal(*console.GetTarget(), words.Word(1), words.Word(2));
    };
    console.AddCommand("signal", std::move(signal));

    CommandConsole::CommandInfo repaint =
        CommandConsole::MakeInfo("debug_repaint [0|1] :", "Enable or disable showing repaint zones.");
    repaint.mHandler = [&console](const Tokens& words) { return DebugRepaint(*console.GetTarget(), words); };
    repaint.mCompleter = [](const Tokens& words, uint64_t cursor) {
        return cursor == 1 ? CommandConsole::CompleteFromList(words.Word(1), {"0", "1"}, true)
                           : std::string();
    };
    console.AddCommand("debug_repaint", std::move(repaint));
}

} // namespace Quenmar::WrapperLib
