#pragma once

namespace Quenmar::WrapperLib
{

class CommandConsole;
class IConsoleTarget;

/// The target, when it has a preset browser; throws the runtime error whose
/// text the console replies (after "Error: ") otherwise.
IConsoleTarget& RequirePresetBrowser(IConsoleTarget& target);

/// Each family of commands brings its own rows to the console's registry.
void AddCoreCommands(CommandConsole& console);
/// set, set1, set2, get, get1, get2.
void AddParameterCommands(CommandConsole& console);
/// midi, note, cc, noteplayed.
void AddMidiCommands(CommandConsole& console);
/// saveto, import, export.
void AddPresetFileCommands(CommandConsole& console);
/// next, prev, load, load1, load2, save, saveas, is_loading_preset,
/// smooth_preset_transition, list, list_presets, get_preset(1, 2), deletebank.
void AddPresetCommands(CommandConsole& console);
/// show_macro.
void AddMacroCommands(CommandConsole& console);
/// mouse, click, signal, debug_repaint.
void AddGuiCommands(CommandConsole& console);
/// logs, perf.
void AddDeveloperCommands(CommandConsole& console);

} // namespace Quenmar::WrapperLib
