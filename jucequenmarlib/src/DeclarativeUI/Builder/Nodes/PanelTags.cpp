#include "DeclarativeUI/Builder/Nodes/PanelTags.h"

#include "DeclarativeUI/Builder/Nodes/ActionTagTable.h"
#include "DeclarativeUI/Builder/Nodes/ComponentTagTable.h"
#include "DeclarativeUI/Builder/Nodes/NodeBuilder.h"
#include "widgets/panels/AWindow.h"
#include "widgets/panels/CornerResizers.h"
#include "widgets/panels/Expression.h"
#include "widgets/panels/MessagePopup.h"
#include "widgets/panels/QuenmarDialog.h"
#include "widgets/panels/StatusBar.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI::PanelTags
{

std::unique_ptr<SmartComponent> CreateTopLevel(const ComponentCreation& creation)
{
    auto panel = std::make_unique<ATopLevelComponent>(creation.mName, ATopLevelComponent::kCenterOnOpening);
    panel->ReadAttributes(creation.mElement, creation.mName, creation.mBuilder.GetRegistry());
    return panel;
}

std::unique_ptr<SmartComponent> CreateStatusBar(const ComponentCreation& creation)
{
    return StatusBars::Create(creation.mTag, creation.mElement, creation.mName,
                              creation.mBuilder.GetRegistry());
}

std::unique_ptr<SmartComponent> CreateResizableCorner(const ComponentCreation& creation)
{
    return ResizableCornerComponent::Create(creation.mElement, creation.mName,
                                            creation.mBuilder.GetRegistry());
}

std::unique_ptr<SmartComponent> CreateDialog(const ComponentCreation& creation)
{
    return QuenmarDialog::Create(creation.mElement, creation.mName, creation.mBuilder.GetRegistry(), nullptr);
}

std::unique_ptr<ISmartComponentListener> CreateExpression(const ActionCreation& creation)
{
    return Expression::Create(creation.mElement, creation.mTitle, creation.mBuilder.GetRegistry());
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI::PanelTags
