#include "Preset/PresetNameValidity.h"

#include <algorithm>
#include <unordered_set>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr unsigned char kFirstPrintable = 0x20; // below it: control characters
constexpr unsigned char kDelete = 0x7f;

const std::unordered_set<std::string>& ReservedNames()
{
    static const std::unordered_set<std::string> names = {
        "CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
        "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9",
    };
    return names;
}

std::string ToUpperAscii(std::string text)
{
    for (char& c : text)
    {
        if (c >= 'a' && c <= 'z')
        {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}
} // namespace

NameValidity ValidateName(const std::string& name)
{
    if (name.empty())
    {
        return eNameEmpty;
    }
    if (ReservedNames().count(ToUpperAscii(name)) != 0)
    {
        return eNameReserved;
    }
    if (name.front() == ' ' || name.back() == ' ')
    {
        return eNameSpaceAtEnds;
    }
    if (name.front() == '.' || name.back() == '.')
    {
        return eNameDotAtEnds;
    }
    if (std::any_of(name.begin(), name.end(),
                    [](char c)
                    {
                        return c == '/' || c == '\\' || static_cast<unsigned char>(c) < kFirstPrintable ||
                               static_cast<unsigned char>(c) == kDelete;
                    }))
    {
        return eNameNotAllowed; // the name becomes one element of a path
    }
    return eNameValid;
}

std::string GetNameValidityMessage(const std::string& kind, int code)
{
    switch (code)
    {
    case eNameValid:
        return {};
    case eNameEmpty:
        return "This " + kind + " name cannot be empty.";
    case eNameSpaceAtEnds:
        return "This " + kind + " name cannot start or end with a " + "space.";
    case eNameDotAtEnds:
        return "This " + kind + " name cannot start or end with a " + "dot.";
    case eNameReserved:
        return "This " + kind + " name cannot be used because it's reserved by the system.";
    case eNameExists:
        return "This " + kind + " already exists.";
    default:
        return "This " + kind + " name is not allowed.";
    }
}

bool IsSafePathElement(const std::string& name)
{
    const auto isControl = [](unsigned char c) { return c < 0x20 || c == 0x7F; };
    return ValidateName(name) == eNameValid &&
           name.find_first_of(std::string("/\\\0", 3)) == std::string::npos &&
           std::none_of(name.begin(), name.end(), isControl);
}

} // namespace Quenmar::JuceQuenmarLib
