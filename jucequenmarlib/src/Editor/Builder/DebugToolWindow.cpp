#include "Editor/Builder/DebugToolWindow.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

DebugToolWindow::DebugToolWindow()
    : juce::DocumentWindow(kTitle, juce::Colour(kBackground), juce::DocumentWindow::allButtons, true)
{
}

DebugToolWindow::~DebugToolWindow() = default;

void DebugToolWindow::closeButtonPressed()
{
    const juce::Component::SafePointer<DebugToolWindow> self(this);
    juce::MessageManager::callAsync(
        [self]
        {
            if (self != nullptr && self->mOnClose)
                self->mOnClose();
        });
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
