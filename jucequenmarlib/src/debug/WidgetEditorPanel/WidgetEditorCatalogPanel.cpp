#include "debug/WidgetEditorPanel/WidgetEditorCatalogPanel.h"

#include <algorithm>
#include <exception>

#include "DeclarativeUI/SmartComponent.h"
#include "debug/WidgetEditorPanel/WidgetEditorAdvancedPanel.h"
#include "debug/WidgetEditorPanel/WidgetTemplateComponent.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "resources/Resources.h"
#include "widgets/buttons/Button.h"

namespace Quenmar::JuceQuenmarLib::Debug
{

WidgetEditorCatalogPanel::WidgetEditorCatalogPanel(WidgetEditorContext context,
                                                   DeclarativeUI::SmartComponent& panelComponent,
                                                   WidgetEditorAdvancedPanel& advancedPanel)
    : WidgetEditorPanel(std::move(context), panelComponent), mAdvancedPanel(advancedPanel)
{
}

WidgetEditorCatalogPanel::~WidgetEditorCatalogPanel()
{
    ReleaseTiles();
}

void WidgetEditorCatalogPanel::ReleaseTiles()
{
    // The grid's child records must not outlive the tiles the entries own.
    for (WidgetTemplate& entry : mCatalog.GetEntries())
        if (entry.mTile != nullptr && mGrid != nullptr)
        {
            mGrid->RemoveSmartChild(entry.mTile.get());
            mGrid->removeChildComponent(entry.mTile.get());
        }
}

void WidgetEditorCatalogPanel::Init(const DeclarativeUI::SShared& registry)
{
    WidgetEditorPanel::Init(registry);
    mPrevious = &FindComponentAs<Button>(registry, kPreviousButton);
    mNext = &FindComponentAs<Button>(registry, kNextButton);
    mBack = &FindComponentAs<Button>(registry, kBackButton);
    for (Button* button : {mPrevious, mNext, mBack})
        button->AddListener(this);
}

void WidgetEditorCatalogPanel::Show(bool visible)
{
    WidgetEditorPanel::Show(visible);
    if (!visible)
        return;
    if (mGrid == nullptr)
        BuildCatalog();
    else
        UpdatePage();
}

void WidgetEditorCatalogPanel::BuildCatalog()
{
    ReleaseTiles();
    mCatalog.Load(Resources::GetInstance().GetResourcesFolder() + kTemplateFolder);
    mGrid = mPanelComponent.FindChild(kGridName, true);
    if (mGrid == nullptr)
        ThrowNotFound(kGridName);
    for (WidgetTemplate& entry : mCatalog.GetEntries())
    {
        entry.mTile = std::make_unique<WidgetTemplateComponent>(entry);
        entry.mTile->BuildParts();
        entry.mTile->Setup(mContext.mPresetManager, mContext.mMakePreviewer);
        entry.mTile->AddListener(this);
    }
    mCategory = 0;
    mPage = 0;
    UpdatePage();
}

void WidgetEditorCatalogPanel::UpdatePage()
{
    if (mGrid == nullptr)
        return;
    mEntryCount = mCatalog.GetCount(mCategory);
    mPageCount = (mEntryCount + kTilesPerPage - 1) / kTilesPerPage;
    const int size = mEntryCount == 0
                         ? 0
                         : mGrid->getWidth() / static_cast<int>(std::min(kColumns, mEntryCount)) - kSpacing;
    const std::size_t first = mCatalog.GetFirstIndex(mCategory);
    const std::size_t from = first + kTilesPerPage * mPage;
    const bool lastPage = mPageCount == mPage + 1;
    const std::size_t to = lastPage ? first + mEntryCount : from + kTilesPerPage;

    std::vector<WidgetTemplate>& entries = mCatalog.GetEntries();
    for (WidgetTemplate& entry : entries)
    {
        if (entry.mTile == nullptr)
            continue;
        entry.mTile->setVisible(false);
        mGrid->RemoveSmartChild(entry.mTile.get());
    }
    for (std::size_t position = from; position < std::min(to, entries.size()); ++position)
    {
        WidgetTemplateComponent* tile = entries[position].mTile.get();
        if (tile == nullptr)
            continue;
        tile->setBounds(0, 0, size, size);
        tile->Refresh();
        tile->setVisible(true);
        mGrid->addChildComponent(tile);
        // The entry owns the tile: the grid's record lets go of it again
        // (RemoveSmartChild) before the next page or the panel's end.
        mGrid->AddSmartChild(std::unique_ptr<DeclarativeUI::SmartComponent>(tile));
    }
    mPrevious->setVisible(mPage > 0);
    mNext->setVisible(!lastPage && mPageCount > 0);
    mBack->setVisible(mCategory != 0);
    mGrid->UpdateAfterChildrenLoading();
}

void WidgetEditorCatalogPanel::OpenTemplate(const WidgetTemplate& entry)
{
    mAdvancedPanel.Show(true);
    Show(false);
    mAdvancedPanel.SetTemplateTexts(entry.mComponentText, entry.mStyleTexts);
    mAdvancedPanel.ShowComponent();
    mAdvancedPanel.Preview({});
}

void WidgetEditorCatalogPanel::onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                                       const juce::MouseEvent& /*event*/)
{
    try
    {
        if (component == mPrevious)
        {
            if (mPage > 0)
                --mPage;
        }
        else if (component == mNext)
        {
            if (mPage + 1 < mPageCount)
                ++mPage;
        }
        else if (component == mBack)
        {
            mPage = 0;
            mCategory = 0;
        }
        else if (auto* tile = dynamic_cast<WidgetTemplateComponent*>(component))
        {
            if (mCategory == 0)
            {
                mCategory = tile->GetEntry().mTargetCategory;
                mPage = 0;
            }
            else
            {
                OpenTemplate(tile->GetEntry());
            }
        }
        UpdatePage();
    }
    catch (const std::exception& error)
    {
        QUENMAR_LOG("gui", LogLevel::Error, "Widget catalog: ", error.what());
    }
}

} // namespace Quenmar::JuceQuenmarLib::Debug
