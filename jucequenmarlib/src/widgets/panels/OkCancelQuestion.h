#pragma once

#include "widgets/panels/MessagePopup.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <string>

namespace Quenmar::JuceQuenmarLib
{

/// Asks `question` in the shared message pop-up, of the kind `type` (a
/// delete question unless told), under `title` when one is given. "Ok" (or
/// `okText`) runs `confirmed` only while `owner` still
/// exists (the pop-up outlives the views that ask) and closes the pop-up
/// unless `confirmed` returns false; "Cancel" only closes. Both buttons are
/// shown and enabled. Nothing without a pop-up. Message thread only.
void AskOkCancel(MessagePopup* popup, juce::Component& owner, const std::string& title,
                 const std::string& question, std::function<bool()> confirmed,
                 int type = IMessagePopup::kDelete, const std::string& okText = "Ok");

} // namespace Quenmar::JuceQuenmarLib
