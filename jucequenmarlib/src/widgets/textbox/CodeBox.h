#pragma once

#include <set>
#include <string>

#include "widgets/textbox/TextBox.h"

namespace Quenmar::JuceQuenmarLib
{

/// A text box that shows a piece of XML-like code coloured by runs: quoted
/// strings, the markup's separator characters and the plain runs between
/// them ("codebox"). Message thread only.
class CodeBox : public TextBox
{
public:
    static constexpr std::uint32_t kStringColour = 0xFFFF8C00;
    static constexpr std::uint32_t kSeparatorColour = 0xFF808080;
    static constexpr std::uint32_t kPlainColour = 0xFFADD8E6;

    CodeBox(const std::string& name, const TextBoxSettings& settings);
    ~CodeBox() override = default;

    /// The creator of "codebox".
    static std::unique_ptr<DeclarativeUI::SmartComponent> Create(const Node& node, const std::string& name,
                                                                 DeclarativeUI::SShared& shared);

    /// Replaces the editor's content with the coloured code.
    void SetCode(const std::string& text);

    /// One coloured run of a code text.
    struct Run
    {
        std::string mText;
        std::uint32_t mColour;
        bool operator==(const Run& other) const { return mText == other.mText && mColour == other.mColour; }
    };
    /// The runs of a code text, in order; empty runs are left out.
    static std::vector<Run> SplitRuns(const std::string& text, const std::set<char>& separators);

private:
    void AppendRun(const std::string& text, juce::Colour colour);

    std::set<char> mSeparators{'<', '>', '/', '='};
};

} // namespace Quenmar::JuceQuenmarLib
