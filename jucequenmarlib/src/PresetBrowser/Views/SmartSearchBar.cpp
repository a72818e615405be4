#include "PresetBrowser/Views/SmartSearchBar.h"

#include <limits>

#include "DeclarativeCore/SShared.h"
#include "PresetBrowser/Views/PresetTextAlphabets.h"
#include "Utils/XMLUtils.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr const char* kSearchChangedSignal = "SearchChanged";
constexpr const char* kSearchChangedStringSignal = "SearchChangedString";
constexpr const char* kIsEmptySignal = "IsEmpty";
constexpr const char* kClearSearchBarSlot = "ClearSearchBar";

} // namespace

SmartSearchBar::SmartSearchBar(const std::string& name, const TextBoxSettings& settings)
    : TextBox(name, settings)
{
    RegisterSignal(kSearchChangedSignal, mSearchChanged.get());
    RegisterSignal(kSearchChangedStringSignal, mSearchChangedString.get());
    RegisterSignal(kIsEmptySignal, mIsEmpty.get());
    RegisterSlot<>(kClearSearchBarSlot, std::function<void()>([this] { ClearSearchBar(); }));
    mEditor.addKeyListener(this);
    // The search text is a name: whatever the data type would allow, only
    // the name alphabet and a name's length may be typed.
    SetInputRestriction(kMaxSearchLength, kPresetNameAlphabet);
    // Return must reach the editor's own Return handling, not click the bar.
    SetClickOnReturnKey(false);
}

SmartSearchBar::~SmartSearchBar()
{
    // The slot uses this bar: no signal may reach it while it goes.
    EndConnections();
    stopTimer(kSearchTimer);
    stopTimer(kReturnTimer);
    mEditor.removeKeyListener(this);
    UnregisterSignal(kSearchChangedSignal, mSearchChanged.get());
    UnregisterSignal(kSearchChangedStringSignal, mSearchChangedString.get());
    UnregisterSignal(kIsEmptySignal, mIsEmpty.get());
}

std::unique_ptr<DeclarativeUI::SmartComponent>
SmartSearchBar::Create(const Node& node, const std::string& name, DeclarativeUI::SShared& shared)
{
    TextBoxSettings settings = GetTextBoxAttribute(node, shared);
    // A search bar is always typed in, whatever its element says.
    settings.editable = true;
    auto bar = std::make_unique<SmartSearchBar>(name, settings);
    bar->SetRefreshDelay(ReadRefreshDelay(node, shared));
    return bar;
}

int SmartSearchBar::ReadRefreshDelay(const Node& node, DeclarativeUI::SShared& shared)
{
    return XMLUtils::GetIntAttributeWithMax("refresh-delay", &node, nullptr, kDefaultRefreshDelayMs,
                                            shared.GetDoubleConstants(), std::numeric_limits<int>::max());
}

int SmartSearchBar::GetReturnDelay() const
{
    // The largest delay must not wrap round to a negative one.
    constexpr int kLargest = std::numeric_limits<int>::max();
    return mRefreshDelayMs > kLargest - kReturnExtraDelayMs ? kLargest
                                                            : mRefreshDelayMs + kReturnExtraDelayMs;
}

void SmartSearchBar::RestartSearchTimer()
{
    stopTimer(kSearchTimer);
    StartDelay(kSearchTimer, mRefreshDelayMs);
}

void SmartSearchBar::StartDelay(int timerId, int delayMs)
{
    mDelayEnds[static_cast<std::size_t>(timerId)] =
        juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(delayMs);
    startTimer(timerId, delayMs);
}

bool SmartSearchBar::DelayHasRunOut(int timerId)
{
    // The difference taken as signed: the counter wraps round.
    const auto left = static_cast<juce::int32>(mDelayEnds[static_cast<std::size_t>(timerId)] -
                                               juce::Time::getMillisecondCounter());
    if (left <= 0)
        return true;
    startTimer(timerId, left);
    return false;
}

bool SmartSearchBar::EmitIsEmpty(bool empty)
{
    return Emit(mIsEmpty, kIsEmptySignal, empty ? 1 : 0);
}

void SmartSearchBar::OnTextChanged()
{
    // The text box's listeners are not told: the search signals replace them.
    RestartSearchTimer();
    EmitIsEmpty(GetText().empty());
}

void SmartSearchBar::ClearSearchBar()
{
    const juce::Component::SafePointer<juce::Component> self(this);
    SetText("");
    if (self == nullptr || !EmitIsEmpty(true))
        return;
    RestartSearchTimer();
}

bool SmartSearchBar::SettleSearch()
{
    const juce::Component::SafePointer<juce::Component> self(this);
    OnSearchSettled();
    if (self == nullptr || !Emit(mSearchChanged, kSearchChangedSignal))
        return false;
    return Emit(mSearchChangedString, kSearchChangedStringSignal, GetText());
}

bool SmartSearchBar::SearchNow()
{
    stopTimer(kSearchTimer);
    return SettleSearch();
}

void SmartSearchBar::timerCallback(int timerId)
{
    if (!DelayHasRunOut(timerId))
        return;
    stopTimer(timerId);
    if (timerId == kSearchTimer)
        SettleSearch();
    else if (timerId == kReturnTimer)
        ValidateSearch();
}

void SmartSearchBar::ValidateSearch()
{
    // JUCE's timer thread may shorten a timer started just before another by
    // the time since its own last wake-up, so the Return delay can end first
    // although it is the longer one. The pending search must still come
    // before the validation: it is run now.
    if (isTimerRunning(kSearchTimer) && !SearchNow())
        return;
    OnSearchValidated();
}

void SmartSearchBar::textEditorReturnKeyPressed(juce::TextEditor& editor)
{
    StartDelay(kReturnTimer, GetReturnDelay());
    TextBox::textEditorReturnKeyPressed(editor);
}

bool SmartSearchBar::keyPressed(const juce::KeyPress& key, juce::Component*)
{
    return keyPressed(key);
}

} // namespace Quenmar::JuceQuenmarLib
