#pragma once

#include <array>
#include <memory>
#include <string>

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include "widgets/textbox/TextBox.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// The search field of the GUI descriptions ("smartsearchbar"). It reports
/// whether it is empty at every change, but the text itself only once the
/// user has paused typing for the refresh delay ("SearchChanged", then
/// "SearchChangedString" with the text), so a search does not run on every
/// keystroke; Return runs the validated hook shortly after the pending search.
/// Typed text keeps to the name alphabet. Message thread only.
class SmartSearchBar : public TextBox, public juce::MultiTimer, public juce::KeyListener
{
public:
    using Node = rapidxml::xml_node<>;

    static constexpr int kDefaultRefreshDelayMs = 400;
    /// The Return delay is this much longer than the refresh delay, so a
    /// pending search has always run when the validated hook does.
    static constexpr int kReturnExtraDelayMs = 5;
    static constexpr int kMaxSearchLength = 32;
    static constexpr int kSearchTimer = 0;
    static constexpr int kReturnTimer = 1;

    SmartSearchBar(const std::string& name, const TextBoxSettings& settings);
    ~SmartSearchBar() override;

    /// The creator of "smartsearchbar": the text box attributes, then "refresh-delay".
    static std::unique_ptr<DeclarativeUI::SmartComponent> Create(const Node& node, const std::string& name,
                                                                 DeclarativeUI::SShared& shared);

    void SetRefreshDelay(int milliseconds) { mRefreshDelayMs = milliseconds; }
    int GetRefreshDelay() const { return mRefreshDelayMs; }
    /// The delay of the validated hook after Return.
    int GetReturnDelay() const;

    /// Empties the field; the emptied search follows after the refresh delay.
    void ClearSearchBar();

    using TextBox::keyPressed;
    /// Every key typed in the editor comes here first, before the editor moves its caret.
    bool keyPressed(const juce::KeyPress& key, juce::Component* originator) override;
    void textEditorReturnKeyPressed(juce::TextEditor& editor) override;
    void timerCallback(int timerId) override;

protected:
    /// The text was changed: its emptiness is told at once, the search after the delay.
    void OnTextChanged() override;
    /// The text has stayed unchanged for the refresh delay, just before the search signals.
    virtual void OnSearchSettled() {}
    /// Return was pressed, and any search it caused has been signalled.
    virtual void OnSearchValidated() {}

    /// The search step without waiting for the refresh delay: the pending
    /// delay is dropped, then the settled hook and the search signals run;
    /// false when a slot destroyed the bar.
    bool SearchNow();
    /// "IsEmpty" with 1 or 0; false when a slot destroyed the bar.
    bool EmitIsEmpty(bool empty);
    /// "refresh-delay" of the element, in milliseconds.
    static int ReadRefreshDelay(const Node& node, DeclarativeUI::SShared& shared);

private:
    static constexpr int kTimerCount = 2;

    void RestartSearchTimer();
    /// Starts the timer to end `delayMs` from now.
    void StartDelay(int timerId, int delayMs);
    /// Whether the timer's delay has run out; if not (JUCE's timer thread
    /// counts from its own last wake-up, so a timer may fire early), the
    /// timer is started again for what is left of it.
    bool DelayHasRunOut(int timerId);
    /// The settled hook, then the search signals; false when a slot destroyed the bar.
    bool SettleSearch();
    /// The pending search if any, then the validated hook.
    void ValidateSearch();

    int mRefreshDelayMs = kDefaultRefreshDelayMs;
    /// When each timer's delay ends, on JUCE's millisecond counter.
    std::array<juce::uint32, kTimerCount> mDelayEnds{};
    std::shared_ptr<VoidSignal> mSearchChanged = std::make_shared<VoidSignal>();
    std::shared_ptr<StringSignal> mSearchChangedString = std::make_shared<StringSignal>();
    std::shared_ptr<IntSignal> mIsEmpty = std::make_shared<IntSignal>();
};

} // namespace Quenmar::JuceQuenmarLib
