#include "dialogs/MessagePopupLayout.h"

#include "widgets/buttons/ButtonBase.h"

namespace Quenmar::JuceQuenmarLib
{

MessagePopupPanel::MessagePopupPanel(const std::string& name)
    : ATopLevelComponent(name, kDarkeningParent | kCenterOnOpening)
{
    SetResizeMode(kResizeUsingScale);
}

void MessagePopupPanel::LayoutChildren()
{
    if (IsInLayout())
        return;
    ATopLevelComponent::LayoutChildren();
    SetFixedHeight(getHeight() - (GetMessagePart() != nullptr ? GetMessagePart()->getHeight() : 0));
}

void MessagePopupPanel::onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                                const juce::MouseEvent& event)
{
    if (component == &GetTransparentPanel())
    {
        ATopLevelComponent::onSmartComponentClicked(component, event);
        return;
    }
    OnButtonClicked(component);
}

void MessagePopupPanel::ConfigureButton(int index, const std::string& text, bool closes,
                                        std::function<bool()> callback)
{
    ButtonSlot& slot = GetButtonSlot(index);
    if (slot.mButton != nullptr)
    {
        slot.mButton->SetText(text);
        slot.mButton->Show();
        slot.mButton->setVisible(true);
    }
    slot.mCloses = closes;
    slot.mCallback = std::move(callback);
}

} // namespace Quenmar::JuceQuenmarLib
