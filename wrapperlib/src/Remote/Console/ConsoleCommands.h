#pragma once

namespace Quenmar::WrapperLib
{

class CommandConsole;

/// Each family of commands brings its own rows to the console's registry.
void AddCoreCommands(CommandConsole& console);
/// set, set1, set2, get, get1, get2.
void AddParameterCommands(CommandConsole& console);
/// midi, note, cc, noteplayed.
void AddMidiCommands(CommandConsole& console);
/// saveto, import, export.
void AddPresetFileCommands(CommandConsole& console);
/// logs, perf.
void AddDeveloperCommands(CommandConsole& console);

} // namespace Quenmar::WrapperLib
