#pragma once

#include <memory>
#include <string>

#include <juce_gui_extra/juce_gui_extra.h>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/SmartComponent.h"
#include "log/CLog.h"
#include "widgets/textbox/LogLineQueue.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// The plug-in's log shown live in the GUI ("logger_output"): each finished
/// line is appended to a code editor and coloured by the most severe level it
/// names. It is the log's extra output while it exists.
///
/// Threads: AddLine is called on any logging thread (audio, mixer, loader)
/// and never waits: the line goes into a fixed lock-free queue (a full queue
/// drops the line). A message-thread timer drains the queue
/// into the document, so a logging thread never needs the message thread and
/// the message thread can join it while it logs. Everything else: message
/// thread only.
class LoggerOutputView : public DeclarativeUI::SmartComponent, public CLog::Output, private juce::Timer
{
public:
    /// Lines waiting for the message thread; more are dropped.
    static constexpr std::size_t kQueueCapacity = LogLineQueue::kCapacity;
    /// How often the message thread moves waiting lines into the document.
    static constexpr int kDrainPeriodMs = 50;

    /// One token per line, typed by the most severe level the line names.
    class CodeTok : public juce::CodeTokeniser
    {
    public:
        int readNextToken(juce::CodeDocument::Iterator& source) override;
        juce::CodeEditorComponent::ColourScheme getDefaultColourScheme() override;

    private:
        int mLastTokenType = 0;
        /// The line mLastTokenType belongs to; -1 before any.
        int mLastLine = -1;
    };

    explicit LoggerOutputView(const std::string& name);
    ~LoggerOutputView() override;

    /// The creator of "logger_output": the view becomes the log's output.
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    /// Any thread; never blocks.
    void AddLine(const std::string& line) override;
    /// Moves the waiting lines into the document (the timer's work).
    void DrainQueue();

    void LayoutChildren() override;

    const juce::CodeDocument& GetDocument() const { return mDocument; }
    juce::CodeEditorComponent& GetEditor() { return mEditor; }

private:
    void timerCallback() override;

    CodeTok mTokeniser;
    juce::CodeDocument mDocument;
    juce::CodeEditorComponent mEditor;
    LogLineQueue mQueue;
};

} // namespace Quenmar::JuceQuenmarLib
