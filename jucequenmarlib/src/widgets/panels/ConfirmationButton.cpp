#include "widgets/panels/ConfirmationButton.h"

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "widgets/panels/MessagePopup.h"
#include "widgets/panels/OkCancelQuestion.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr const char* kTag = "confirmationbutton";
} // namespace

ConfirmationButton::~ConfirmationButton() = default;

std::unique_ptr<ConfirmationButton> ConfirmationButton::Create(const Node& node, const std::string& name,
                                                               DeclarativeUI::SShared& shared)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    const ToggleAttributes toggle = GetToggleAttribute(node, shared);
    auto button = std::make_unique<ConfirmationButton>(name, toggle.bistable,
                                                       shared.GetParamControllerGenerator(), binding.id);
    button->InitFromXML(node, name, shared, toggle, binding);
    button->SetClickOnMouseDown(true);
    if (const auto* info = node.first_attribute("info-text"))
        button->mInfoText.assign(info->value(), info->value_size());
    button->SetSharedRegistry(&shared);
    return button;
}

void ConfirmationButton::InitAfterAllGUILoaded()
{
    ButtonControlled::InitAfterAllGUILoaded();
    if (const DeclarativeUI::SShared* shared = GetSharedRegistry())
        mPopup =
            shared->GetRequiredComponentAs<IMessagePopup>(kMessagePopupName, kTag, getName().toStdString());
}

void ConfirmationButton::mouseDown(const juce::MouseEvent& event)
{
    if (IsDisabledForMouse())
        return;
    mPendingPress = std::make_unique<juce::MouseEvent>(event);
    if (mPopup == nullptr)
        return;
    AskOkCancel(
        mPopup, *this, {}, mInfoText, [this] { return Confirm(); }, IMessagePopup::kWarning);
}

bool ConfirmationButton::Confirm()
{
    if (mPendingPress == nullptr || !isEnabled())
        return true;
    const std::unique_ptr<juce::MouseEvent> press = std::move(mPendingPress);
    const juce::Component::SafePointer<ConfirmationButton> self(this);
    ButtonControlled::mouseDown(*press);
    if (self == nullptr)
        return true;
    ButtonControlled::mouseUp(press->withNewPosition(press->position));
    if (self != nullptr)
        LogGuiEvent("release", *press);
    return true;
}

} // namespace Quenmar::JuceQuenmarLib
