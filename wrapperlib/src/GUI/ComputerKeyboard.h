#pragma once

#include <array>
#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

namespace Quenmar::WrapperLib
{

/// Plays notes from the letter keys of the computer keyboard, by key
/// position (the A row is a piano's white keys from C 48, the row above its
/// black keys; Z and X shift the octave from -3 to +2). Notes go to the note
/// sink (the controller's note input). A note stays on until its key is seen
/// up, all notes are released (octave change, focus loss, a pop-up menu
/// taking the focus), or, while a modal window swallows key-up events, the
/// 50 ms check finds the key up. Message thread only.
class ComputerKeyboard : private juce::Timer
{
public:
    /// (note, on, force): an unforced off may be skipped for a note already off.
    using NoteSink = std::function<void(int, bool, bool)>;
    /// Whether the key of that key code is down now (the toolkit's own query by default).
    using KeyDownQuery = std::function<bool(int)>;
    /// The modifier keys down now (shift, control, alt).
    using ModifierQuery = std::function<juce::ModifierKeys()>;

    static constexpr int kScanLowerOctave = 44;
    static constexpr int kScanRaiseOctave = 45;
    static constexpr int kLowestShift = -3;
    static constexpr int kHighestShift = 2;
    static constexpr int kCheckIntervalMs = 50;
    static constexpr int kUnknownScanCode = -1;

    struct Key
    {
        int scanCode;
        int note;
        bool pressed = false;
        int keyCode = 0;
    };

    /// enabled: running in the maker's standalone application; active: the
    /// product is an instrument. Both must hold for any note to play.
    ComputerKeyboard(NoteSink sink, bool enabled, bool active);
    ~ComputerKeyboard() override;
    ComputerKeyboard(const ComputerKeyboard&) = delete;
    ComputerKeyboard& operator=(const ComputerKeyboard&) = delete;

    /// The hardware position code (US layout) of a letter key; -1 for other keys.
    /// X11 gives layout-dependent key codes only, so the letter stands for its position.
    static int ScanCodeOfKeyCode(int keyCode);

    /// A key went down; true when the computer keyboard consumed it.
    bool KeyPressed(int keyCode, int scanCode, juce::ModifierKeys modifiers);
    /// Releases every pressed key whose key is no longer down.
    void ReleaseKeysNoLongerDown();
    void ReleaseAll();

    int GetOctaveShift() const { return mOctaveShift; }
    bool IsPlaying() const { return mEnabled && mActive; }
    const std::array<Key, 15>& GetKeys() const { return mKeys; }
    void SetQueries(KeyDownQuery keyDown, ModifierQuery modifiers);
    /// Whether the component is (inside) a pop-up menu window.
    static bool IsPopupMenu(const juce::Component* component);
    static constexpr const char* kPopupMenuWindowName = "menu";

private:
    /// Releases the note of every key when any pop-up menu takes the focus.
    class GlobalMouseHandler : public juce::FocusChangeListener
    {
    public:
        explicit GlobalMouseHandler(ComputerKeyboard& keyboard) : mKeyboard(keyboard) {}
        void globalFocusChanged(juce::Component* focused) override;

    private:
        ComputerKeyboard& mKeyboard;
    };

    void timerCallback() override;
    bool NoModifierDown() const;
    void Release(Key& key);

    NoteSink mSink;
    bool mEnabled;
    bool mActive;
    int mOctaveShift = 0;
    std::array<Key, 15> mKeys;
    KeyDownQuery mKeyDown;
    ModifierQuery mModifiers;
    GlobalMouseHandler mMouseHandler{*this};
};

} // namespace Quenmar::WrapperLib
