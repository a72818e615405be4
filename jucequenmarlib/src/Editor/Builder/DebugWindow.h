#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SmartComponent.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The developer's inspector: watches every component of a built GUI and
/// shows the component last pointed at or clicked, with its bounds, and the
/// most recent events. Message thread only.
class DebugController : public SmartComponent, public ISmartComponentListener
{
public:
    static constexpr std::size_t kEventLines = 24;

    explicit DebugController(bool verbose);
    ~DebugController() override;

    /// The view the component tree is inspected from; null detaches it.
    void SetRootView(juce::Component* root) { mRootView = root; }
    juce::Component* GetRootView() const { return mRootView.getComponent(); }
    const std::vector<std::string>& GetEvents() const { return mEvents; }
    const std::string& GetCurrentName() const { return mCurrentName; }

    void onSmartComponentMouseEnter(SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentDeleted(SmartComponent* component) override;
    void PaintBackground(juce::Graphics& g) override;

private:
    void Record(const char* what, SmartComponent& component);

    bool mVerbose = false;
    juce::Component::SafePointer<juce::Component> mRootView;
    std::string mCurrentName;
    std::string mCurrentBounds;
    std::vector<std::string> mEvents;
};

/// The desktop window of the debug controller. Closing it asks its owner,
/// after the click has been handled, to detach and destroy it.
class DebugWindow : public juce::DocumentWindow
{
public:
    static constexpr const char* kTitle = "Debug Tool Window";
    static constexpr std::uint32_t kBackground = 0xFF1B1B20;
    static constexpr int kX = 100;
    static constexpr int kY = 100;
    static constexpr int kWidth = 500;
    static constexpr int kHeight = 680;

    DebugWindow(bool verbose, std::function<void()> onClose);
    ~DebugWindow() override;

    DebugController& GetController() { return *mController; }
    void closeButtonPressed() override;

private:
    std::unique_ptr<DebugController> mController;
    std::function<void()> mOnClose;
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
