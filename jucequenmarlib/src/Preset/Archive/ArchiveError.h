#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace Quenmar::JuceQuenmarLib
{

/// Failure of the text archive layer. The text begins with the archive
/// library's wording for the kind of failure ("invalid signature",
/// "unsupported version", "input stream error", "output stream error"), so
/// callers that report it read the familiar words; a detail follows after
/// ": " where one helps (what was expected and the byte offset).
class ArchiveError : public std::runtime_error
{
public:
    enum class Code
    {
        InvalidSignature,
        UnsupportedVersion,
        InputStreamError,
        OutputStreamError,
    };

    ArchiveError(Code code, const std::string& detail);

    Code GetCode() const noexcept { return mCode; }

    /// The fixed wording of a code, without detail.
    static const char* GetCodeText(Code code) noexcept;

private:
    Code mCode;
};

} // namespace Quenmar::JuceQuenmarLib
