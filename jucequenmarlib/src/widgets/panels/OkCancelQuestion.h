#pragma once

#include "widgets/panels/MessagePopup.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <string>

namespace Quenmar::JuceQuenmarLib
{

/// Shows the button of a pop-up slot, enabled, with the text; a click runs
/// the callback and closes the pop-up unless the callback returns false.
void ArmClosingButton(IMessagePopup::ButtonSlot& slot, const std::string& text,
                      std::function<bool()> callback);

/// Sets the pop-up's kind (which resets it, see IMessagePopup::SetType) and
/// its texts: the title part takes `title` unless it is empty (the title of
/// the kind stays), the message part is shown only when there is a message.
void SetPopupTexts(IMessagePopup& popup, int type, const std::string& title, const std::string& message);

/// A message with one closing "Ok" button running `onOk` (nothing but
/// closing when empty), shown at once. Message thread only.
void ShowPopupNotice(IMessagePopup& popup, int type, const std::string& title, const std::string& message,
                     std::function<bool()> onOk = {});

/// A message for work under way, shown at once: its button is hidden, the
/// work closes the pop-up when it ends. Message thread only.
void ShowPopupProgress(IMessagePopup& popup, int type, const std::string& title, const std::string& message);

/// Asks `question` in the shared message pop-up, of the kind `type` (a
/// delete question unless told), under `title` when one is given; the
/// message part is shown only when there is a question. "Ok" (or `okText`)
/// runs `confirmed` only while `owner` still exists (the pop-up outlives
/// the views that ask) and closes the pop-up unless `confirmed` returns
/// false; "Cancel" only closes. Both buttons are shown and enabled.
/// Nothing without a pop-up. Message thread only.
void AskOkCancel(IMessagePopup* popup, juce::Component& owner, const std::string& title,
                 const std::string& question, std::function<bool()> confirmed,
                 int type = IMessagePopup::kDelete, const std::string& okText = "Ok");

} // namespace Quenmar::JuceQuenmarLib
