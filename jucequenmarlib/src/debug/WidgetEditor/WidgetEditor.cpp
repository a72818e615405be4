#include "debug/WidgetEditor/WidgetEditor.h"

#include <exception>

#include "DeclarativeCore/SShared.h"
#include "debug/WidgetEditorPanel/WidgetEditorAdvancedPanel.h"
#include "debug/WidgetEditorPanel/WidgetEditorCatalogPanel.h"
#include "error/CException.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "widgets/buttons/Button.h"

namespace Quenmar::JuceQuenmarLib::Debug
{

WidgetEditor::WidgetEditor(juce::Component* window, IPresetManager* presetManager,
                           PreviewerFactory makePreviewer)
    : SmartComponent(kName), ISmartComponentListener(kListenerName), mWindow(window),
      mPresetManager(presetManager), mMakePreviewer(std::move(makePreviewer))
{
}

WidgetEditor::~WidgetEditor()
{
    mCatalogPanel.reset();
    mAdvancedPanel.reset();
}

void WidgetEditor::InitAfterAllGUILoaded()
{
    const DeclarativeUI::SShared* registry = GetSharedRegistry();
    if (registry == nullptr)
        QUENMAR_THROW("The widget editor was built without its registry");
    mTemplatesTab = &WidgetEditorPanel::FindComponentAs<Button>(*registry, kTemplatesTab);
    mAdvancedTab = &WidgetEditorPanel::FindComponentAs<Button>(*registry, kAdvancedTab);
    DeclarativeUI::SmartComponent& advanced = WidgetEditorPanel::FindComponent(*registry, kAdvancedPanel);
    DeclarativeUI::SmartComponent& catalog = WidgetEditorPanel::FindComponent(*registry, kCatalogPanel);

    const WidgetEditorContext context{mPresetManager, mMakePreviewer, this};
    mAdvancedPanel = std::make_unique<WidgetEditorAdvancedPanel>(context, advanced);
    mAdvancedPanel->Init(*registry);
    mCatalogPanel = std::make_unique<WidgetEditorCatalogPanel>(context, catalog, *mAdvancedPanel);
    mCatalogPanel->Init(*registry);
    mTemplatesTab->AddListener(this);
    mAdvancedTab->AddListener(this);
    mCatalogPanel->Show(true);
    mAdvancedPanel->Show(false);
}

void WidgetEditor::onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                           const juce::MouseEvent& /*event*/)
{
    if (mCatalogPanel == nullptr || mAdvancedPanel == nullptr)
        return;
    try
    {
        if (component == mTemplatesTab)
        {
            mCatalogPanel->Show(true);
            mAdvancedPanel->Show(false);
        }
        else if (component == mAdvancedTab)
        {
            mAdvancedPanel->Show(true);
            mCatalogPanel->Show(false);
        }
    }
    catch (const std::exception& error)
    {
        QUENMAR_LOG("gui", LogLevel::Error, "Widget editor: ", error.what());
    }
}

} // namespace Quenmar::JuceQuenmarLib::Debug
