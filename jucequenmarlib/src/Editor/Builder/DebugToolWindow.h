#pragma once

#include <cstdint>
#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

#include "DeclarativeUI/ISmartComponentListener.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

class SmartComponent;

/// The debug tool's controller as the builder that owns its window sees it:
/// a listener of every named component of the built GUI that also needs the
/// editor's root view.
class IDebugToolController : public ISmartComponentListener
{
public:
    using ISmartComponentListener::ISmartComponentListener;
    /// The editor's root view (null: none).
    virtual void SetRootView(SmartComponent* rootView) = 0;
};

/// The desktop window of the debug tool, owned by the UI builder. The tool
/// itself lives above the builder (it inspects the editor's views), so the
/// builder knows it only through this base. Its close button asks the
/// owner, after the click has been handled, to detach and destroy it.
class DebugToolWindow : public juce::DocumentWindow
{
public:
    static constexpr const char* kTitle = "Debug Tool Window";
    static constexpr std::uint32_t kBackground = 0xFF1B1B20;
    static constexpr int kX = 100;
    static constexpr int kY = 100;
    static constexpr int kWidth = 500;
    static constexpr int kHeight = 680;

    DebugToolWindow();
    ~DebugToolWindow() override;

    virtual IDebugToolController& GetController() = 0;
    void SetCloseCallback(std::function<void()> onClose) { mOnClose = std::move(onClose); }
    /// Runs the close callback from the message loop, not from inside the click.
    void closeButtonPressed() override;

private:
    std::function<void()> mOnClose;
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
