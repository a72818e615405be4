#pragma once

#include <string>

#include "widgets/panels/MessagePopup.h"

namespace Quenmar::JuceQuenmarLib
{

class ButtonBase;

/// The part the message pop-ups of this folder share: the top-level panel
/// with the message-pop-up logic, laid out like the plain message pop-up (the
/// buttons keep their distance from the bottom while the text resizes it).
class MessagePopupPanel : public ATopLevelComponent, public IMessagePopup
{
public:
    explicit MessagePopupPanel(const std::string& name);

    DeclarativeUI::SmartComponent& GetPopupComponent() override { return *this; }
    void LayoutChildren() override;
    /// The transparent panel's clicks follow the panel's closing rules; the
    /// listened buttons run their slots.
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;

protected:
    /// Gives the slot its text and callback, shows its button.
    void ConfigureButton(int index, const std::string& text, bool closes, std::function<bool()> callback);
};

} // namespace Quenmar::JuceQuenmarLib
