#pragma once

#include <string>

#include <juce_gui_basics/juce_gui_basics.h>

namespace Quenmar::WrapperLib
{

/// The editor-wide key commands, in the order they are tried; the first
/// matching rule wins. A key none of them takes may still play a note on the
/// computer keyboard.
enum class EditorKeyCommand
{
    None,
    SearchPresets,   // Ctrl+F
    BrowserList,     // Ctrl+Alt+L
    BrowserEntry,    // Ctrl+Alt+1..9 (the digit in EditorKey::digit)
    SavePreset,      // Ctrl+Alt+S
    SavePresetAs,    // Ctrl+Alt+Shift+S
    LoggingSwitch,   // Alt+L
    DeveloperReload, // Shift+R
    DebugWindow,     // Shift+D
    Escape,          // Escape without modifiers
    Undo,            // Ctrl+Z (standalone application, something to undo)
    Redo,            // Ctrl+Y or Ctrl+Shift+Z (standalone application, something to redo)
    ZoomIn,          // Ctrl++ or Ctrl+Shift+= (as "=" or as "+" with shift)
    ZoomOut,         // Ctrl+-
};

/// What the rules need to know besides the key.
struct EditorKeyContext
{
    bool standalone = false;
    bool canUndo = false;
    bool canRedo = false;
};

struct EditorKey
{
    EditorKeyCommand command = EditorKeyCommand::None;
    int digit = 0;
};

/// The command of a key press (letters compared without case).
EditorKey ClassifyEditorKey(const juce::KeyPress& key, const EditorKeyContext& context);

/// The overlay text of an undo or redo: the step's name in quotes, cut to
/// 150 characters with "..." when longer, then "\" Undone !" or "\" Redone !".
std::string UndoRedoMessage(const std::string& stepName, bool undone);

/// The logging switch: re-reads "sdk.log.conf" from the desktop folder for
/// this session, writing to "<product>_Log.txt". The configuration is the
/// user's own file but may not choose the output file: the log only ever
/// writes its own file, beside the desktop. Returns whether the log was
/// re-initialised.
bool SwitchLoggingOn(const std::string& desktopFolder, const std::string& productName);

} // namespace Quenmar::WrapperLib
