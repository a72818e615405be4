#include "Preset/PresetNameValidity.h"

#include "constants/FrameworkConstants.h"

#include <algorithm>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr unsigned char kFirstPrintable = 0x20; // below it: control characters
constexpr unsigned char kDelete = 0x7f;

} // namespace

NameValidity ValidateName(const std::string& name)
{
    if (name.empty())
    {
        return eNameEmpty;
    }
    if (IsReservedDeviceName(name))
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
    return ValidateName(name) == eNameValid;
}

} // namespace Quenmar::JuceQuenmarLib
