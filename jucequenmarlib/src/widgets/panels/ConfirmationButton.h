#pragma once

// A parameter button that asks first ("confirmationbutton"): every press
// opens the shared warning pop-up with the element's message, and the press
// takes effect only when the user chooses "Ok". The pop-up is asynchronous:
// the press is kept until the answer comes. Message thread only.

#include <memory>
#include <string>

#include "widgets/buttons/ButtonControlled.h"

namespace Quenmar::JuceQuenmarLib
{

class IMessagePopup;

class ConfirmationButton : public ButtonControlled
{
public:
    static constexpr const char* kMessagePopupName = "MessagePopup";
    static constexpr int kOkButton = 0;
    static constexpr int kCancelButton = 1;

    using ButtonControlled::ButtonControlled;
    ~ConfirmationButton() override;

    static std::unique_ptr<ConfirmationButton> Create(const Node& node, const std::string& name,
                                                      DeclarativeUI::SShared& shared);

    const std::string& GetInfoText() const { return mInfoText; }
    bool HasPendingPress() const { return mPendingPress != nullptr; }

    void InitAfterAllGUILoaded() override;
    void mouseDown(const juce::MouseEvent& event) override;

private:
    /// The "Ok" answer: the kept press and its release, as a plain press would do them.
    bool Confirm();

    IMessagePopup* mPopup = nullptr;
    std::string mInfoText;
    std::unique_ptr<juce::MouseEvent> mPendingPress;
};

} // namespace Quenmar::JuceQuenmarLib
