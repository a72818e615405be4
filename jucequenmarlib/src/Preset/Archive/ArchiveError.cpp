#include "Preset/Archive/ArchiveError.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
std::string ComposeText(ArchiveError::Code code, const std::string& detail)
{
    std::string text = ArchiveError::GetCodeText(code);
    if (!detail.empty())
    {
        text += ": ";
        text += detail;
    }
    return text;
}
} // namespace

ArchiveError::ArchiveError(Code code, const std::string& detail)
    : std::runtime_error(ComposeText(code, detail)), mCode(code)
{
}

const char* ArchiveError::GetCodeText(Code code) noexcept
{
    switch (code)
    {
    case Code::InvalidSignature:
        return "invalid signature";
    case Code::UnsupportedVersion:
        return "unsupported version";
    case Code::InputStreamError:
        return "input stream error";
    case Code::OutputStreamError:
        return "output stream error";
    }
    return "archive error";
}

} // namespace Quenmar::JuceQuenmarLib
