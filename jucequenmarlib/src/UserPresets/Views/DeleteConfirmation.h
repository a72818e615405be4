#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <string>

namespace Quenmar::JuceQuenmarLib
{

class MessagePopup;

/// Asks `question` in the shared message pop-up as a delete question: "Ok"
/// runs `confirmed` (only while `owner` still exists: the pop-up outlives the
/// views that use it) and closes, "Cancel" only closes. Both buttons are
/// shown and enabled. Nothing without a pop-up. Message thread only.
void AskToDelete(MessagePopup* popup, juce::Component& owner, const std::string& question,
                 std::function<void()> confirmed);

} // namespace Quenmar::JuceQuenmarLib
