#include "widgets/textbox/LoggerOutputView.h"

#include <array>

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr juce::juce_wchar kLineFeed = 10;

struct LevelToken
{
    const char* name;
    juce::uint32 argb;
};

// In rising severity: the last name a line holds wins.
constexpr std::array<LevelToken, 7> kLevelTokens{{
    {"debug", 0xff0000ffu},
    {"info", 0xff000000u},
    {"notice", 0xff000000u},
    {"warning", 0xffffa500u},
    {"error", 0xffff0000u},
    {"except", 0xff800080u},
    {"assert", 0xffff0000u},
}};

constexpr int kNoLevel = -1;

/// The most severe level the text names, kNoLevel when it names none.
int LevelNamed(const juce::String& text)
{
    int type = kNoLevel;
    for (std::size_t level = 0; level < kLevelTokens.size(); ++level)
        if (text.contains(kLevelTokens[level].name))
            type = static_cast<int>(level);
    return type;
}

/// The rest of the iterator's line, up to its line feed (left unread).
juce::String ReadLine(juce::CodeDocument::Iterator& source)
{
    juce::String line;
    while (!source.isEOF() && source.peekNextChar() != kLineFeed)
        line += juce::String::charToString(source.nextChar());
    return line;
}

/// The level of the nearest line above a line's start that names one; the
/// first level (0) when none does.
int TypeAbove(juce::CodeDocument::Iterator lineStart)
{
    while (!lineStart.isSOF())
    {
        lineStart.previousChar();
        lineStart.skipToStartOfLine();
        juce::CodeDocument::Iterator reader(lineStart);
        if (const int type = LevelNamed(ReadLine(reader)); type != kNoLevel)
            return type;
    }
    return 0;
}

} // namespace

int LoggerOutputView::CodeTok::readNextToken(juce::CodeDocument::Iterator& source)
{
    const juce::CodeDocument::Iterator lineStart(source);
    const int line = source.getLine();
    int type = LevelNamed(ReadLine(source));
    if (!source.isEOF())
        source.skip();
    // The editor re-reads from any line it caches or scrolls to, after
    // whatever line it read last: a line without a level takes the type of
    // the line above it, which is the last one read only when reading in order.
    if (type == kNoLevel)
        type = line == mLastLine + 1 ? mLastTokenType : TypeAbove(lineStart);
    mLastTokenType = type;
    mLastLine = line;
    return type;
}

juce::CodeEditorComponent::ColourScheme LoggerOutputView::CodeTok::getDefaultColourScheme()
{
    juce::CodeEditorComponent::ColourScheme scheme;
    for (const LevelToken& token : kLevelTokens)
        scheme.set(token.name, juce::Colour(token.argb));
    return scheme;
}

LoggerOutputView::LoggerOutputView(const std::string& name)
    : SmartComponent(name), mEditor(mDocument, &mTokeniser)
{
    mDocument.setNewLineCharacters("\r\n");
    addAndMakeVisible(mEditor);
    startTimer(kDrainPeriodMs);
}

LoggerOutputView::~LoggerOutputView()
{
    // First: no logging thread may still be handing a line to this view. SetOutput waits for
    // calls already under way, which never wait themselves.
    CLog::GetInstance().SetOutput(nullptr);
    stopTimer();
}

std::unique_ptr<DeclarativeUI::SmartComponent> LoggerOutputView::Create(const rapidxml::xml_node<>& /*node*/,
                                                                        const std::string& name,
                                                                        DeclarativeUI::SShared& /*shared*/)
{
    auto view = std::make_unique<LoggerOutputView>(name);
    CLog::GetInstance().SetOutput(view.get());
    return view;
}

void LoggerOutputView::AddLine(const std::string& line)
{
    // A full queue drops the line: a logging thread never waits here.
    mQueue.Push(std::make_unique<std::string>(line));
}

void LoggerOutputView::DrainQueue()
{
    juce::String text;
    while (std::unique_ptr<std::string> line = mQueue.Pop())
        text += juce::String::fromUTF8(line->data(), static_cast<int>(line->size()));
    if (text.isNotEmpty())
        mEditor.insertTextAtCaret(text);
}

void LoggerOutputView::timerCallback()
{
    DrainQueue();
}

void LoggerOutputView::LayoutChildren()
{
    mEditor.setBounds(0, 0, getWidth(), getHeight());
}

} // namespace Quenmar::JuceQuenmarLib
