#include "widgets/panels/AccessibilityShortcut.h"

#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "stlutils/AsciiCase.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr const char* kCategory = "common";

} // namespace

bool AccessibilityShortcut::Parse(const std::string& text)
{
    mText = text;
    std::uint32_t modifiers = 0;
    std::size_t start = 0;
    while (start <= text.size())
    {
        const std::size_t plus = text.find('+', start);
        const std::string token =
            text.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
        if (token == "Ctrl" || token == "Cmd" || token == "Command")
            modifiers |= kCtrl;
        else if (token == "Shift")
            modifiers |= kShift;
        else if (token == "Alt")
            modifiers |= kAlt;
        else if (token.size() == 1)
            mKey = stlutils::ToLowerAscii(token[0]);
        else
        {
            QUENMAR_LOG(kCategory, LogLevel::Error, token, " : invalid token while parsing ", text,
                        " as a shorcut string");
            mModifiers = 0;
            return false;
        }
        if (plus == std::string::npos)
            break;
        start = plus + 1;
    }
    mModifiers = modifiers;
    return true;
}

std::string AccessibilityShortcut::FormatShortcutKey(int keyCode, std::uint32_t modifiers)
{
    if (keyCode <= 0)
    {
        QUENMAR_LOG(kCategory, LogLevel::Error, keyCode,
                    " : Invalid key code, cannot create a shortcut string");
        return {};
    }
    std::string text;
    if ((modifiers & kCtrl) != 0)
        text += "Ctrl+";
    if ((modifiers & kShift) != 0)
        text += "Shift+";
    if ((modifiers & kAlt) != 0)
        text += "Alt+";
    text += stlutils::ToLowerAscii(static_cast<char>(keyCode));
    return text;
}

std::string AccessibilityShortcut::KeyText(const std::string& declared)
{
    std::string key = declared;
    if (!key.empty())
        key.back() = stlutils::ToLowerAscii(key.back());
    return key;
}

} // namespace Quenmar::JuceQuenmarLib
