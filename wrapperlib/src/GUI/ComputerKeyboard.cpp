#include "wrapperlib/src/GUI/ComputerKeyboard.h"

#include <utility>

namespace Quenmar::WrapperLib
{

namespace
{
constexpr int kNotesPerOctave = 12;

/// Key positions of a US keyboard: letter -> scan code.
struct LetterPosition
{
    char letter;
    int scanCode;
};
constexpr LetterPosition kLetterPositions[] = {
    {'A', 30}, {'W', 17}, {'S', 31}, {'E', 18}, {'D', 32}, {'F', 33}, {'T', 20}, {'G', 34}, {'Y', 21},
    {'H', 35}, {'U', 22}, {'J', 36}, {'K', 37}, {'O', 24}, {'L', 38}, {'Z', 44}, {'X', 45},
};

bool AnyModifier(juce::ModifierKeys modifiers)
{
    return modifiers.isShiftDown() || modifiers.isCtrlDown() || modifiers.isAltDown();
}
} // namespace

ComputerKeyboard::ComputerKeyboard(NoteSink sink, bool enabled, bool active)
    : mSink(std::move(sink)), mEnabled(enabled), mActive(active), mKeys{{{30, 48},
                                                                         {17, 49},
                                                                         {31, 50},
                                                                         {18, 51},
                                                                         {32, 52},
                                                                         {33, 53},
                                                                         {20, 54},
                                                                         {34, 55},
                                                                         {21, 56},
                                                                         {35, 57},
                                                                         {22, 58},
                                                                         {36, 59},
                                                                         {37, 60},
                                                                         {24, 61},
                                                                         {38, 62}}},
      mKeyDown([](int keyCode) { return juce::KeyPress::isKeyCurrentlyDown(keyCode); }),
      mModifiers([] { return juce::ModifierKeys::getCurrentModifiersRealtime(); })
{
    juce::Desktop::getInstance().addFocusChangeListener(&mMouseHandler);
    startTimer(kCheckIntervalMs);
}

ComputerKeyboard::~ComputerKeyboard()
{
    juce::Desktop::getInstance().removeFocusChangeListener(&mMouseHandler);
    stopTimer();
}

void ComputerKeyboard::SetQueries(KeyDownQuery keyDown, ModifierQuery modifiers)
{
    mKeyDown = std::move(keyDown);
    mModifiers = std::move(modifiers);
}

int ComputerKeyboard::ScanCodeOfKeyCode(int keyCode)
{
    const int upper = keyCode >= 'a' && keyCode <= 'z' ? keyCode - 'a' + 'A' : keyCode;
    for (const LetterPosition& position : kLetterPositions)
        if (position.letter == upper)
            return position.scanCode;
    return kUnknownScanCode;
}

bool ComputerKeyboard::NoModifierDown() const
{
    return !AnyModifier(mModifiers());
}

bool ComputerKeyboard::KeyPressed(int keyCode, int scanCode, juce::ModifierKeys modifiers)
{
    if (!IsPlaying() || AnyModifier(modifiers) || scanCode == kUnknownScanCode)
        return false;
    if (scanCode == kScanLowerOctave && mOctaveShift > kLowestShift)
    {
        ReleaseAll();
        --mOctaveShift;
        return true;
    }
    if (scanCode == kScanRaiseOctave && mOctaveShift < kHighestShift)
    {
        ReleaseAll();
        ++mOctaveShift;
        return true;
    }
    for (Key& key : mKeys)
    {
        if (key.scanCode != scanCode)
            continue;
        if (!key.pressed)
        {
            key.pressed = true;
            key.keyCode = keyCode;
            mSink(key.note + kNotesPerOctave * mOctaveShift, true, false);
        }
        return true;
    }
    return false;
}

void ComputerKeyboard::Release(Key& key)
{
    key.pressed = false;
    mSink(key.note + kNotesPerOctave * mOctaveShift, false, true);
}

void ComputerKeyboard::ReleaseKeysNoLongerDown()
{
    if (!IsPlaying() || !NoModifierDown())
        return;
    for (Key& key : mKeys)
        if (key.pressed && !mKeyDown(key.keyCode))
            Release(key);
}

void ComputerKeyboard::ReleaseAll()
{
    if (!IsPlaying() || !NoModifierDown())
        return;
    for (Key& key : mKeys)
        if (key.pressed)
            Release(key);
}

void ComputerKeyboard::timerCallback()
{
    // Key-up events do not reach the editor while a modal window runs.
    if (juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0)
        ReleaseKeysNoLongerDown();
}

bool ComputerKeyboard::IsPopupMenu(const juce::Component* component)
{
    // JUCE's pop-up menu window is a desktop window named "menu"; its items lie inside it.
    const juce::Component* top = component != nullptr ? component->getTopLevelComponent() : nullptr;
    return top != nullptr && top->getName() == kPopupMenuWindowName;
}

void ComputerKeyboard::GlobalMouseHandler::globalFocusChanged(juce::Component* focused)
{
    if (IsPopupMenu(focused))
        mKeyboard.ReleaseAll();
}

} // namespace Quenmar::WrapperLib
