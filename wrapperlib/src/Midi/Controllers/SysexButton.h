#pragma once

// A button beside the keyboard's screen: it takes the events of one hardware
// button, keeps an on/off toggle state (optionally monostable: a release
// pulses on then off), notices a hold of kLongPressMs and announces presses
// and toggles through named signals. Its Display never passes on to children.
// Message thread only.

#include "wrapperlib/src/Midi/Controllers/SysexComponent.h"

#include <optional>

namespace Quenmar::WrapperLib
{

class SysexButton : public SysexComponent
{
public:
    static constexpr int kLongPressTimer = 1;
    static constexpr int kLongPressMs = 500;

    SysexButton(std::string name, std::optional<int> index);

    void timerCallback(int id) override;
    bool HandleControllerEvent(const ControllerEvent& event) override;
    virtual void SetToggle(bool on, bool notify);
    /// "index", "text-active", "color-active", "monostable" and "action-on-long-press".
    virtual void SetAttributes(const rapidxml::xml_node<>& node, SysexShared& builder);
    virtual void OnLongPress() { mLongPressed = true; }

    bool IsToggled() const { return mToggled; }
    std::optional<int> GetIndex() const { return mIndex; }
    const std::string& GetTextActive() const { return mTextActive; }
    bool HasColourActive() const { return mHasColourActive; }
    uint32_t GetColourActive() const { return mColourActive; }
    void SetMonostable(bool monostable) { mMonostable = monostable; }
    /// What a tab group listens to.
    boost::signals2::signal<void()>& GetToggleOnSignal() { return mToggleOn; }
    boost::signals2::signal<void()>& GetToggleOffSignal() { return mToggleOff; }

protected:
    std::optional<int> mIndex;
    std::string mTextActive;
    uint32_t mColourActive = 0;
    bool mHasColourActive = false;
    bool mToggled = false;
    bool mMonostable = false;
    bool mLongPressed = false;
    bool mActionOnLongPress = false;

private:
    void SetColourActiveText(const std::string& text);

    boost::signals2::signal<void()> mToggleOn;
    boost::signals2::signal<void()> mToggleOff;
    boost::signals2::signal<void(int)> mToggleStatus;
    boost::signals2::signal<void(int)> mButtonPressed;
    boost::signals2::signal<void()> mButtonLongPressed;
};

} // namespace Quenmar::WrapperLib
