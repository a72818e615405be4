#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace Quenmar::JuceQuenmarLib::Debug
{

/// Writes one edited element (a component or a predefined style, as XML
/// text) back into the GUI file it came from, in place of the element of the
/// same title. The file is replaced through a temporary file and a rename,
/// so a failure leaves it whole; an element that did not change leaves the
/// file untouched, byte for byte. Message thread only.
class GuiElementWriter
{
public:
    enum class Outcome
    {
        kWritten,
        kUnchanged,
        kFailed,
    };

    struct Result
    {
        Outcome mOutcome = Outcome::kFailed;
        /// Why it failed, for the log; empty otherwise.
        std::string mError;
    };

    /// resourcesFolder: the GUI's root folder; fileName: relative to it, as
    /// the GUI lookup names it; section: the element ("components",
    /// "predefined-styles") searched first, so that a style and a component
    /// of the same title are told apart. Files outside that folder, or not
    /// ".xml", are refused. Never throws.
    static Result Save(const std::string& resourcesFolder, const std::string& fileName,
                       const std::string& section, const std::string& elementText);

    /// Just past the end of the element whose "<" is at start (nested
    /// elements, comments, CDATA and quoted ">" taken into account); none
    /// for an element that is not closed.
    static std::optional<std::size_t> FindElementEnd(const std::string& text, std::size_t start);

    /// The path of fileName under resourcesFolder; none when it would lie
    /// outside it or is not an ".xml" file.
    static std::optional<std::string> ConfinedPath(const std::string& resourcesFolder,
                                                   const std::string& fileName);
};

} // namespace Quenmar::JuceQuenmarLib::Debug
