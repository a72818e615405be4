#include "debug/WidgetEditorPanel/WidgetEditorPanel.h"

#include "DeclarativeCore/SShared.h"
#include "DeclarativeUI/SmartComponent.h"
#include "error/CException.h"
#include "resources/Resources.h"
#include "stlutils/PathUtils.h"

namespace Quenmar::JuceQuenmarLib::Debug
{

WidgetEditorPanel::WidgetEditorPanel(WidgetEditorContext context,
                                     DeclarativeUI::SmartComponent& panelComponent)
    : DeclarativeUI::ISmartComponentListener(kListenerName), mContext(std::move(context)),
      mModuleName(RemoveExtension(GetFileNameFromPath(Resources::GetInstance().GetModulePath()))),
      mPanelComponent(panelComponent)
{
}

WidgetEditorPanel::~WidgetEditorPanel() = default;

void WidgetEditorPanel::Init(const DeclarativeUI::SShared& registry)
{
    mSidePanel = &FindComponent(registry, kSidePanelName);
}

void WidgetEditorPanel::Show(bool visible)
{
    if (mSidePanel != nullptr)
        mSidePanel->Hide();
    if (visible)
        mPanelComponent.Show();
    else
        mPanelComponent.Hide();
}

DeclarativeUI::SmartComponent& WidgetEditorPanel::FindComponent(const DeclarativeUI::SShared& registry,
                                                                const std::string& name)
{
    const auto found = registry.GetComponents().find(name);
    auto* component = found == registry.GetComponents().end()
                          ? nullptr
                          : dynamic_cast<DeclarativeUI::SmartComponent*>(found->second);
    if (component == nullptr)
        ThrowNotFound(name);
    return *component;
}

void WidgetEditorPanel::ThrowNotFound(const std::string& name)
{
    QUENMAR_THROW("Component \"" + name + "\" not found.");
}

} // namespace Quenmar::JuceQuenmarLib::Debug
