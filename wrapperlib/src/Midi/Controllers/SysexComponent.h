#pragma once

// One element of the tree of screens that a connected keyboard shows. It is
// no GUI widget: it holds a name, a text, an optional colour and a visibility
// flag, is wired by name through signals and slots, and sends its own content
// to the keyboard in DisplayImpl. Displays are throttled: the first one goes
// out at once, those within the next kRefreshPeriodMs are merged into one at
// the end of the period. Message thread only.

#include "wrapperlib/src/Midi/Controllers/ControllerEvent.h"

#include "DeclarativeCore/Signals.h"
#include "DeclarativeCore/Slots.h"

#include <juce_events/juce_events.h>

#include <boost/signals2/signal.hpp>
#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Quenmar::WrapperLib
{

class SysexShared;

class SysexComponent : public juce::MultiTimer,
                       public JuceQuenmarLib::DeclarativeUI::Signals,
                       public JuceQuenmarLib::DeclarativeUI::Slots
{
public:
    static constexpr int kRefreshTimer = 0;
    static constexpr int kRefreshPeriodMs = 66;

    explicit SysexComponent(std::string name);
    ~SysexComponent() override;
    SysexComponent(const SysexComponent&) = delete;
    SysexComponent& operator=(const SysexComponent&) = delete;

    void timerCallback(int id) override;
    /// Called once for every named component after the whole description is built.
    virtual void OnAllBuilt(SysexShared& builder);
    /// The builder calls it once the component's children are built.
    virtual void Activate() { mActive = true; }
    virtual bool PropagatesDisplay() const { return mPropagatesDisplay; }
    virtual bool HandleControllerEvent(const ControllerEvent& event);
    /// Hands a finished keyboard message up the tree; a root without a browser drops it.
    virtual void SendToRoot(const std::string& message);

    /// Takes a component without a parent and returns it, now a child of this one.
    SysexComponent* AddChild(std::unique_ptr<SysexComponent> child);
    /// The "text", "color" and "hide" attributes of the component's element.
    void SetAttributes(const rapidxml::xml_node<>& node, SysexShared& builder);
    void Display(bool recursive);
    bool IsShowing() const;
    void OnVisibilityChanged();
    bool DispatchControllerEvent(const ControllerEvent& event);
    /// The "ShowComponent" slot: a change of the own flag is announced.
    void SetVisible(bool visible);

    const std::string& GetName() const { return mName; }
    const std::string& GetText() const { return mText; }
    void SetText(const std::string& text);
    bool HasColour() const { return mHasColour; }
    uint32_t GetColour() const { return mColour; }
    bool IsVisible() const { return mVisible; }
    bool IsActive() const { return mActive; }
    SysexComponent* GetParent() const { return mParent; }
    const std::vector<std::unique_ptr<SysexComponent>>& GetChildren() const { return mChildren; }

protected:
    virtual void DisplayImpl() {}
    boost::signals2::signal<void()>& GetHiddenSignal() { return mHidden; }
    boost::signals2::signal<void()>& GetShownSignal() { return mShown; }

    std::string mName;
    std::string mText;
    uint32_t mColour = 0;
    bool mHasColour = false;
    bool mVisible = true;
    bool mActive = false;
    bool mDisplayRequested = false;
    bool mPropagatesDisplay = true;
    bool mRefreshPending = false;
    bool mDisplayOnRequest = false;

private:
    void SetColourText(const std::string& text);

    SysexComponent* mParent = nullptr;
    std::vector<std::unique_ptr<SysexComponent>> mChildren;
    boost::signals2::signal<void()> mShown;
    boost::signals2::signal<void()> mHidden;
    boost::signals2::signal<void(int)> mVisibilityChanged;
};

} // namespace Quenmar::WrapperLib
