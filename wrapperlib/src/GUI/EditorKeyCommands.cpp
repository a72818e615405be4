#include "wrapperlib/src/GUI/EditorKeyCommands.h"

#include <cctype>
#include <filesystem>

#include "log/CLog.h"
#include "log/LogHelpers.h"

namespace Quenmar::WrapperLib
{

namespace
{
constexpr size_t kMaxUndoText = 150;
constexpr size_t kCutUndoText = 147;
constexpr const char* kLogConfName = "sdk.log.conf";
constexpr const char* kLogFileSuffix = "_Log.txt";
// JUCE's X11 layer gives the keypad's minus as the keysym "hyphen", which is
// the soft hyphen's code (its plus comes as a plain "+").
constexpr int kKeypadMinusOnX11 = 0xAD;

int Upper(int keyCode)
{
    return keyCode >= 'a' && keyCode <= 'z' ? keyCode - 'a' + 'A' : keyCode;
}

int DigitOf(const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    if (code >= '1' && code <= '9')
        return code - '0';
    if (code >= juce::KeyPress::numberPad1 && code <= juce::KeyPress::numberPad9)
        return code - juce::KeyPress::numberPad0;
    return 0;
}
} // namespace

EditorKey ClassifyEditorKey(const juce::KeyPress& key, const EditorKeyContext& context)
{
    const juce::ModifierKeys mods = key.getModifiers();
    const int code = Upper(key.getKeyCode());
    const bool shift = mods.isShiftDown();
    const bool ctrl = mods.isCtrlDown() || mods.isCommandDown();
    const bool alt = mods.isAltDown();
    const bool onlyCtrl = ctrl && !shift && !alt;
    const bool ctrlAlt = ctrl && alt;

    if (code == 'F' && onlyCtrl)
        return {EditorKeyCommand::SearchPresets};
    if (code == 'L' && ctrlAlt)
        return {EditorKeyCommand::BrowserList};
    if (const int digit = DigitOf(key); digit != 0 && ctrlAlt)
        return {EditorKeyCommand::BrowserEntry, digit};
    if (code == 'S' && ctrlAlt)
        return {shift ? EditorKeyCommand::SavePresetAs : EditorKeyCommand::SavePreset};
    if (code == 'L' && alt)
        return {EditorKeyCommand::LoggingSwitch};
    if (code == 'R' && shift)
        return {EditorKeyCommand::DeveloperReload};
    if (code == 'D' && shift)
        return {EditorKeyCommand::DebugWindow};
    if (key.getKeyCode() == juce::KeyPress::escapeKey && !shift && !ctrl && !alt)
        return {EditorKeyCommand::Escape};
    if (context.standalone && context.canUndo && code == 'Z' && ctrl && !shift)
        return {EditorKeyCommand::Undo};
    if (context.standalone && context.canRedo && ctrl && ((code == 'Y') || (code == 'Z' && shift)))
        return {EditorKeyCommand::Redo};
    const bool plus = key.getKeyCode() == '+' || key.getKeyCode() == juce::KeyPress::numberPadAdd;
    const bool minus = key.getKeyCode() == '-' || key.getKeyCode() == juce::KeyPress::numberPadSubtract ||
                       key.getKeyCode() == kKeypadMinusOnX11;
    // X reports the character a key makes with the modifiers held: Ctrl+Shift+=
    // arrives as "+" with shift, where Windows reports "=" with shift.
    const bool ctrlShift = ctrl && shift && !alt;
    const bool shiftedPlus = key.getKeyCode() == '+' && ctrlShift;
    if ((plus && onlyCtrl) || shiftedPlus || (key.getKeyCode() == '=' && ctrlShift))
        return {EditorKeyCommand::ZoomIn};
    if (minus && onlyCtrl)
        return {EditorKeyCommand::ZoomOut};
    return {};
}

std::string UndoRedoMessage(const std::string& stepName, bool undone)
{
    std::string text = "\"" + stepName;
    if (text.size() > kMaxUndoText)
        text = text.substr(0, kCutUndoText) + "...";
    return text + (undone ? "\" Undone !" : "\" Redone !");
}

bool SwitchLoggingOn(const std::string& desktopFolder, const std::string& productName)
{
    std::error_code error;
    std::string confPath = (std::filesystem::path(desktopFolder) / kLogConfName).string();
    if (!std::filesystem::is_regular_file(confPath, error))
        confPath.clear();
    // The product name is ours; a name that would leave the log folder is refused.
    if (productName.empty() || productName.find_first_of("/\\") != std::string::npos || productName == "..")
        return false;
    {
        auto lock = CLog::GetInstance().Lock();
        CLog::GetInstance().LoadConfiguration(confPath, productName + kLogFileSuffix, false);
    }
    QUENMAR_LOG("gui", LogLevel::Notice, "Activate Logs for this session");
    return true;
}

} // namespace Quenmar::WrapperLib
