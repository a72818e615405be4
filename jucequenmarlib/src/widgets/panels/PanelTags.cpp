#include "widgets/panels/PanelTags.h"

#include "DeclarativeCore/SharedComponentMakers.h"
#include "DeclarativeUI/TagCreators.h"
#include "widgets/panels/AccessibilityLayersManager.h"
#include "widgets/panels/AWindow.h"
#include "widgets/panels/CornerResizers.h"
#include "widgets/panels/Expression.h"
#include "widgets/panels/MessageManager.h"
#include "widgets/panels/ConfirmationButton.h"
#include "widgets/panels/MessagePopup.h"
#include "widgets/panels/QuenmarDialog.h"
#include "widgets/panels/StatusBar.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

using namespace TagCreators;

std::unique_ptr<SmartComponent> TopLevel(const ComponentCreation& creation)
{
    auto panel = std::make_unique<ATopLevelComponent>(creation.mName, ATopLevelComponent::kCenterOnOpening);
    panel->ReadAttributes(creation.mElement, creation.mName, creation.mContext.GetRegistry());
    return panel;
}

/// "statusbar", "progressbar" and "circularstatusbar".
std::unique_ptr<SmartComponent> StatusBar(const ComponentCreation& creation)
{
    return StatusBars::Create(creation.mTag, creation.mElement, creation.mName,
                              creation.mContext.GetRegistry());
}

std::unique_ptr<SmartComponent> Dialog(const ComponentCreation& creation)
{
    return QuenmarDialog::Create(creation.mElement, creation.mName, creation.mContext.GetRegistry(), nullptr);
}

const ComponentTagRow kComponentRows[] = {
    {"circularstatusbar", "CircularStatusBar", StatusBar, 0},
    {"dialog", "QuenmarDialog", Dialog, 0},
    {"message-popup", "MessagePopup", FromRegistry<MessagePopup>, 0},
    {"confirmationbutton", "ConfirmationButton", FromRegistry<ConfirmationButton>, 0},
    {"okcanceldialog", "OkCancelDialog", FromRegistry<OkCancelDialog>, 0},
    {"progressbar", "ProgressBar", StatusBar, 0},
    {"resizablecornercomponent", "ResizableCornerComponent", FromRegistry<ResizableCornerComponent>, 0},
    {"scalecornercomponent", "ScaleCornerComponent", FromRegistry<ScaleCornerComponent>, 0},
    {"statusbar", "StatusBar", StatusBar, 0},
    {"toplevel", "ATopLevelComponent", TopLevel, 0},
    {"window", "AWindow", FromRegistry<AWindow>, 0},
};

const ActionTagRow kActionRows[] = {
    {"expression", "Expression", ActionFromRegistry<Expression>},
};

std::unique_ptr<SmartComponent> MessageOverlay(const rapidxml::xml_node<>& element, const std::string& name,
                                               SShared& registry, std::unique_ptr<ITooltipOverlay> overlay)
{
    return MessageManager::Create(element, name, registry, std::move(overlay));
}

std::unique_ptr<IAccessibilityLayers> KeyboardLayers(SShared& registry)
{
    return std::make_unique<AccessibilityLayersManager>(registry);
}

// Constant, so that no table can be composed before it is filled in; the
// tooltip bubble and the tooltip managers come with the widgets.
constexpr SharedComponentMakers kSharedComponents{nullptr, nullptr, MessageOverlay, nullptr, KeyboardLayers};

} // namespace

TagSpans PanelTags()
{
    return {kComponentRows, kActionRows, nullptr, &kSharedComponents};
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
