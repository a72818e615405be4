#pragma once

#include "PresetBrowser/IBrowserPopups.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

class PresetBrowserController;

/// The GUI's shared message and text-input pop-ups as the browser's menus and
/// dialogs use them. Each adapter follows its pop-up with a safe pointer: once
/// the pop-up is gone (the editor closed) its calls do nothing. The text
/// input keeps the message adapter alive for as long as the pop-up holds the
/// dialog's confirmation, which reports a refused name through it.
struct BrowserPopups
{
    std::shared_ptr<IBrowserMessagePopup> mMessage;
    std::shared_ptr<IBrowserTextInputPopup> mInput;
};

/// Adapters for a message pop-up (a component that is an IMessagePopup) and a
/// text-input pop-up (a component that is an ITextInputPopup); a null or
/// other component gives a null adapter, as when a GUI has no such pop-up.
BrowserPopups MakeBrowserPopups(juce::Component* messagePopup, juce::Component* textInputPopup);

/// Shows the bank menu of these presets ("Copy To Bank" with the user banks
/// and "+ New Bank") beside `target` without waiting; "+ New Bank" asks for
/// the name in the text-input pop-up and reports a refused one in the
/// message pop-up. A choice made after `target` went is dropped.
void ShowBankMenuAsync(PresetBrowserController& controller, const std::vector<std::string>& presetPaths,
                       juce::Component& target, juce::Component* messagePopup,
                       juce::Component* textInputPopup);

} // namespace Quenmar::JuceQuenmarLib
