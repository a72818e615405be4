#include "widgets/undo/UndoSystemDisplayList.h"

#include <algorithm>

#include "DeclarativeCore/SShared.h"
#include "Preset/IPresetManager.h"
#include "Undo/IUndoSystemGetter.h"
#include "Utils/XMLUtils.h"
#include "widgets/viewport/ZoomableComponent.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr float kTextInset = 0.005f;

} // namespace

std::unique_ptr<UndoSystemDisplayList>
UndoSystemDisplayList::Create(const Node& node, const std::string& name, DeclarativeUI::SShared& shared)
{
    IPresetManager* manager = shared.GetPresetManager();
    auto list = std::make_unique<UndoSystemDisplayList>(name, ResultListParams::FromXML(node, shared, name),
                                                        manager != nullptr ? manager->GetUndoSystemGetter()
                                                                           : nullptr);
    list->SetTextGradient(XMLUtils::GetBoolAttribute(
        "text-gradient", &node, shared.GetPredefinedStyleNode(&node), true, shared.GetDoubleConstants()));
    return list;
}

UndoSystemDisplayList::UndoSystemDisplayList(const std::string& name, const ResultListParams& params,
                                             IUndoSystemGetter* getter)
    : ResultList(name, params, mRowSource),
      mRowSource([](const SUndoSystemDisplayListRow& row, int /*column*/) { return row.mName; }),
      mGetter(getter)
{
    mRowSource.Rows().push_back({});
    mRowSource.SetChangedHandler(
        [this]
        {
            SetHoveredRow(-1);
            mKeepScrollOnLayout = true;
            LayoutChildren();
            mKeepScrollOnLayout = false;
            repaint();
            EmitListChanged();
        });
    if (mGetter != nullptr)
    {
        mGetter->AddUndoSystemListener(this);
        mListening = true;
    }
    ColumnDescription column;
    column.widthRatio = 1.0f;
    column.insetRatio = kTextInset;
    column.justification = juce::Justification::centredLeft;
    mColumns = {column};
    mSpareRows = 0;
    mMarqueeEnabled = true;
    RebuildRows();
}

UndoSystemDisplayList::~UndoSystemDisplayList()
{
    if (mListening)
        mGetter->RemoveUndoSystemListener(this);
    mRowSource.SetChangedHandler({});
}

void UndoSystemDisplayList::RebuildRows()
{
    IUndoSystem* undo = mGetter != nullptr ? mGetter->GetUndoSystem() : nullptr;
    if (undo == nullptr)
        return;
    auto& rows = mRowSource.Rows();
    rows.clear();
    for (int state = 0; state <= undo->GetNumTransactions(); ++state)
        rows.push_back({undo->GetTransactionName(state)});
    const int current = std::clamp(undo->GetCurrentIndex(), 0, undo->GetNumTransactions());
    // The selection follows the history here: it must not move the history again.
    mRebuilding = true;
    ClearSelection();
    AddToSelection(current);
    mRebuilding = false;
    mRowSource.Changed();
    if (ZoomableComponent* owner = GetScrollOwner())
    {
        juce::Viewport& viewport = owner->GetViewport();
        viewport.setViewPosition(viewport.getViewPositionX(),
                                 GetRowTop(std::max(current - kRowsAboveCurrent, 0)));
    }
}

void UndoSystemDisplayList::NotifySelectionChanged(const std::vector<int>& rows)
{
    ResultList::NotifySelectionChanged(rows);
    IUndoSystem* undo = mGetter != nullptr ? mGetter->GetUndoSystem() : nullptr;
    if (mRebuilding || undo == nullptr || rows.size() != 1)
        return;
    if (rows.front() >= 0 && rows.front() <= undo->GetNumTransactions())
        undo->GoTo(rows.front());
}

float UndoSystemDisplayList::BrightnessFactor(int row, int rowCount)
{
    // A single row is the newest state as well as the oldest: full brightness.
    if (rowCount <= 1)
        return 1.0f;
    return kOldestBrightness +
           (1.0f - kOldestBrightness) * static_cast<float>(row) / static_cast<float>(rowCount - 1);
}

void UndoSystemDisplayList::AdjustRowColours(juce::Colour& text, juce::Colour& /*secondary*/, int row)
{
    if (!mTextGradient)
        return;
    const float brightness =
        std::min(text.getBrightness() * BrightnessFactor(row, mRowSource.GetRowCount()), 1.0f);
    text = juce::Colour(text.getHue(), text.getSaturation(), brightness, text.getFloatAlpha());
}

} // namespace Quenmar::JuceQuenmarLib
