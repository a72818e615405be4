#include "Editor/Builder/DebugWindow.h"

#include <utility>

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

constexpr const char* kControllerName = "DebugController";
constexpr float kFontHeight = 14.0f;
constexpr int kLineHeight = 18;
constexpr int kMargin = 8;
constexpr std::uint32_t kTextColour = 0xFFE0E0E0;
constexpr std::uint32_t kTitleColour = 0xFFFFC040;

} // namespace

DebugController::DebugController(bool verbose)
    : SmartComponent(kControllerName), ISmartComponentListener(std::string(kControllerName) + "_Listener"),
      mVerbose(verbose)
{
}

DebugController::~DebugController() = default;

void DebugController::Record(const char* what, SmartComponent& component)
{
    mCurrentName = component.getName().toStdString();
    mCurrentBounds = component.getBounds().toString().toStdString();
    mEvents.insert(mEvents.begin(), std::string(what) + " " + mCurrentName);
    if (mEvents.size() > kEventLines)
        mEvents.resize(kEventLines);
    repaint();
}

void DebugController::onSmartComponentMouseEnter(SmartComponent* component, const juce::MouseEvent& /*event*/)
{
    if (component != nullptr && mVerbose)
        Record("Enter", *component);
}

void DebugController::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& /*event*/)
{
    if (component != nullptr)
        Record("Click", *component);
}

void DebugController::onSmartComponentDeleted(SmartComponent* component)
{
    if (component != nullptr && component->getName().toStdString() == mCurrentName)
        mCurrentBounds.clear();
}

void DebugController::PaintBackground(juce::Graphics& g)
{
    g.setFont(kFontHeight);
    int y = kMargin;
    g.setColour(juce::Colour(kTitleColour));
    g.drawText(juce::String::fromUTF8((mCurrentName + "  " + mCurrentBounds).c_str()), kMargin, y,
               getWidth() - 2 * kMargin, kLineHeight, juce::Justification::centredLeft);
    g.setColour(juce::Colour(kTextColour));
    for (const std::string& line : mEvents)
    {
        y += kLineHeight;
        g.drawText(juce::String::fromUTF8(line.c_str()), kMargin, y, getWidth() - 2 * kMargin, kLineHeight,
                   juce::Justification::centredLeft);
    }
}

DebugWindow::DebugWindow(bool verbose, std::function<void()> onClose)
    : juce::DocumentWindow(kTitle, juce::Colour(kBackground), juce::DocumentWindow::allButtons, true),
      mController(std::make_unique<DebugController>(verbose)), mOnClose(std::move(onClose))
{
    setContentNonOwned(mController.get(), false);
    setUsingNativeTitleBar(true);
    setBounds(kX, kY, kWidth, kHeight);
    setVisible(true);
}

DebugWindow::~DebugWindow()
{
    clearContentComponent();
}

void DebugWindow::closeButtonPressed()
{
    // The owner destroys this window: not from inside its own click handler.
    const juce::Component::SafePointer<DebugWindow> self(this);
    juce::MessageManager::callAsync(
        [self]
        {
            if (self != nullptr && self->mOnClose)
                self->mOnClose();
        });
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
