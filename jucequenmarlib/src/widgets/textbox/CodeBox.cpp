#include "widgets/textbox/CodeBox.h"

namespace Quenmar::JuceQuenmarLib
{

CodeBox::CodeBox(const std::string& name, const TextBoxSettings& settings) : TextBox(name, settings) {}

std::unique_ptr<DeclarativeUI::SmartComponent> CodeBox::Create(const Node& node, const std::string& name,
                                                               DeclarativeUI::SShared& shared)
{
    return std::make_unique<CodeBox>(name, TextBox::GetTextBoxAttribute(node, shared));
}

std::vector<CodeBox::Run> CodeBox::SplitRuns(const std::string& text, const std::set<char>& separators)
{
    std::vector<Run> runs;
    auto add = [&runs](std::size_t from, std::size_t to, const std::string& source, std::uint32_t colour)
    {
        if (to > from)
            runs.push_back({source.substr(from, to - from), colour});
    };
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size())
    {
        if (text[i] == '"')
        {
            add(start, i, text, kPlainColour);
            const std::size_t closing = text.find('"', i + 1);
            const std::size_t end = closing == std::string::npos ? text.size() : closing + 1;
            add(i, end, text, kStringColour);
            i = start = end;
        }
        else if (separators.count(text[i]) != 0)
        {
            add(start, i, text, kPlainColour);
            add(i, i + 1, text, kSeparatorColour);
            i = start = i + 1;
        }
        else
            ++i;
    }
    add(start, text.size(), text, kPlainColour);
    return runs;
}

void CodeBox::AppendRun(const std::string& text, juce::Colour colour)
{
    // Appended at the end with the editor's font and the run's colour, without
    // undo history or change messages.
    mEditor.setColour(juce::TextEditor::textColourId, colour);
    mEditor.moveCaretToEnd(false);
    mEditor.insertTextAtCaret(juce::String::fromUTF8(text.c_str(), static_cast<int>(text.size())));
}

void CodeBox::SetCode(const std::string& text)
{
    // insertTextAtCaret goes through the input filter and posts change
    // messages: neither may touch code shown here.
    mEditor.removeListener(this);
    mEditor.clear();
    const bool readOnly = mEditor.isReadOnly();
    // A read-only editor records no undo history for the inserted runs.
    mEditor.setReadOnly(true);
    mEditor.setInputFilter(nullptr, false);
    for (const Run& run : SplitRuns(text, mSeparators))
        AppendRun(run.mText, juce::Colour(run.mColour));
    InstallInputFilter();
    mEditor.setReadOnly(readOnly);
    mEditor.addListener(this);
    ADrawable::SetText(text);
    mEditor.setColour(juce::TextEditor::textColourId, juce::Colour(kPlainColour));
}

} // namespace Quenmar::JuceQuenmarLib
