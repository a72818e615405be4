#include "dialogs/ProgressBarPopup.h"

#include "error/CException.h"
#include "widgets/panels/StatusBar.h"

namespace Quenmar::JuceQuenmarLib
{

ProgressBarPopup::ProgressBarPopup(const std::string& name) : MessagePopupPanel(name) {}

std::unique_ptr<ProgressBarPopup> ProgressBarPopup::Create(const Node& node, const std::string& name,
                                                           DeclarativeUI::SShared& shared)
{
    auto popup = std::make_unique<ProgressBarPopup>(name);
    popup->ReadAttributes(node, name, shared);
    return popup;
}

void ProgressBarPopup::UpdateAfterChildrenLoading()
{
    ATopLevelComponent::UpdateAfterChildrenLoading();
    InitComponents();
    mProgressBar = dynamic_cast<IStatusBar*>(FindChild(getName().toStdString() + " ProgressBar", true));
    if (mProgressBar == nullptr)
        QUENMAR_THROW("Missing mandatory ProgressBar in ProgressBarPopup");
    // Cancel hides the pop-up itself, whatever the handler does.
    const juce::Component::SafePointer<ProgressBarPopup> self(this);
    ConfigureButton(0, "Cancel", false,
                    [self]
                    {
                        if (self == nullptr)
                            return true;
                        self->mCancelled = true;
                        if (self->mCancelHandler)
                            self->mCancelHandler();
                        if (self != nullptr)
                            self->Hide();
                        return true;
                    });
}

} // namespace Quenmar::JuceQuenmarLib
