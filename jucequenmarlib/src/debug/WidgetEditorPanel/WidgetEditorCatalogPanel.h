#pragma once

#include <cstddef>
#include <string>

#include "debug/WidgetEditorPanel/WidgetCatalog.h"
#include "debug/WidgetEditorPanel/WidgetEditorPanel.h"

namespace Quenmar::JuceQuenmarLib
{
class Button;
}

namespace Quenmar::JuceQuenmarLib::Debug
{

class WidgetEditorAdvancedPanel;

/// The widget editor's first panel: the widget templates as a paged grid of
/// live previews, first one tile per category, then the templates of the
/// category chosen. Choosing a template opens it in the advanced panel.
/// Message thread only.
class WidgetEditorCatalogPanel : public WidgetEditorPanel
{
public:
    static constexpr const char* kGridName = "catalog-templates";
    static constexpr const char* kPreviousButton = "catalog-templates-previous-button";
    static constexpr const char* kNextButton = "catalog-templates-next-button";
    static constexpr const char* kBackButton = "catalog-templates-back-button";
    static constexpr const char* kTemplateFolder = "gui_xml/widgetEditorTemplatesGenerated/";
    static constexpr std::size_t kColumns = 4;
    static constexpr std::size_t kTilesPerPage = 8;
    static constexpr int kSpacing = 20;

    /// advancedPanel: where a chosen template opens (not owned).
    WidgetEditorCatalogPanel(WidgetEditorContext context, DeclarativeUI::SmartComponent& panelComponent,
                             WidgetEditorAdvancedPanel& advancedPanel);
    ~WidgetEditorCatalogPanel() override;

    void Init(const DeclarativeUI::SShared& registry) override;
    /// Builds the catalog the first time it is shown.
    void Show(bool visible) override;
    /// Reads the template folder and makes a tile for every entry.
    void BuildCatalog();
    /// Shows the tiles of the present page of the present category.
    void UpdatePage();

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;

    const WidgetCatalog& GetCatalog() const { return mCatalog; }
    std::size_t GetCategory() const { return mCategory; }
    std::size_t GetPage() const { return mPage; }
    std::size_t GetPageCount() const { return mPageCount; }
    DeclarativeUI::SmartComponent* GetGrid() const { return mGrid; }

private:
    void ReleaseTiles();
    void OpenTemplate(const WidgetTemplate& entry);

    WidgetEditorAdvancedPanel& mAdvancedPanel;
    WidgetCatalog mCatalog;
    DeclarativeUI::SmartComponent* mGrid = nullptr;
    Button* mPrevious = nullptr;
    Button* mNext = nullptr;
    Button* mBack = nullptr;
    std::size_t mCategory = 0;
    std::size_t mPage = 0;
    std::size_t mPageCount = 0;
    std::size_t mEntryCount = 0;
};

} // namespace Quenmar::JuceQuenmarLib::Debug
