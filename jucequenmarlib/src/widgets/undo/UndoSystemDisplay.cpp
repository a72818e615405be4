#include "widgets/undo/UndoSystemDisplay.h"

#include <algorithm>
#include <climits>

#include "DeclarativeCore/SShared.h"
#include "Preset/IPresetManager.h"
#include "Undo/IUndoSystemGetter.h"
#include "Utils/XMLUtils.h"
#include "widgets/buttons/Button.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr std::size_t kEllipsisLength = 3;

} // namespace

std::unique_ptr<UndoSystemDisplay> UndoSystemDisplay::Create(const Node& node, const std::string& name,
                                                             DeclarativeUI::SShared& shared)
{
    IPresetManager* manager = shared.GetPresetManager();
    const int limit =
        XMLUtils::GetAttributeWithMax<int>("tooltip-max-length", &node, shared.GetPredefinedStyleNode(&node),
                                           shared.GetDoubleConstants(), kDefaultTooltipLimit, INT_MAX);
    return std::make_unique<UndoSystemDisplay>(
        name, manager != nullptr ? manager->GetUndoSystemGetter() : nullptr, limit);
}

UndoSystemDisplay::UndoSystemDisplay(const std::string& name, IUndoSystemGetter* getter, int tooltipLimit)
    : SmartComponent(name), ISmartComponentListener(name + "_Listener"), mGetter(getter),
      mLimit(static_cast<std::size_t>(std::max(tooltipLimit, 0))),
      mKeptPrefix(std::max(mLimit, 2 * kEllipsisLength) - kEllipsisLength)
{
}

UndoSystemDisplay::~UndoSystemDisplay()
{
    if (mListening && mGetter != nullptr)
        mGetter->RemoveUndoSystemListener(this);
}

std::string UndoSystemDisplay::Shorten(const std::string& text) const
{
    if (text.size() < mLimit)
        return text;
    return text.substr(0, mKeptPrefix) + kEllipsis;
}

void UndoSystemDisplay::UpdateAfterChildrenLoading()
{
    if (mGetter != nullptr)
    {
        mGetter->AddUndoSystemListener(this);
        mListening = true;
    }
    mUndo = dynamic_cast<Button*>(FindChild("Undo", false));
    mRedo = dynamic_cast<Button*>(FindChild("Redo", false));
    mHistory = dynamic_cast<Button*>(FindChild("ShowHistory", false));
    for (Button* button : {mUndo, mRedo, mHistory})
        if (button != nullptr)
            button->AddListener(this);
    RefreshLabels();
}

std::string UndoSystemDisplay::StepText(const char* verb, bool can, Button* button, int step) const
{
    IUndoSystem* undo = mGetter->GetUndoSystem();
    if (!can || button->mTooltipDisplayOnlyParamName)
        return verb;
    return std::string(verb) + " \"" + undo->GetTransactionName(step) + "\"";
}

void UndoSystemDisplay::RefreshLabels()
{
    IUndoSystem* undo = mGetter != nullptr ? mGetter->GetUndoSystem() : nullptr;
    // The buttons are the description's: a missing one has nothing to show.
    if (undo == nullptr || mUndo == nullptr || mRedo == nullptr)
        return;
    const bool canUndo = undo->CanUndo();
    const bool canRedo = undo->CanRedo();
    mUndo->setEnabled(canUndo);
    mRedo->setEnabled(canRedo);
    const int current = undo->GetCurrentIndex();
    mUndo->mTooltip = Shorten(StepText("Undo", canUndo, mUndo, current));
    mRedo->mTooltip = Shorten(StepText("Redo", canRedo, mRedo, current + 1));
}

void UndoSystemDisplay::onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                                const juce::MouseEvent& /*event*/)
{
    IUndoSystem* undo = mGetter != nullptr ? mGetter->GetUndoSystem() : nullptr;
    if (undo == nullptr || component == nullptr || (component != mUndo && component != mRedo))
        return;
    if (component == mUndo)
        undo->Undo();
    else
        undo->Redo();
    // The buttons never stay latched.
    static_cast<Button*>(component)->SetToggleState(false);
}

void UndoSystemDisplay::onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* /*component*/,
                                                   const juce::MouseEvent& /*event*/)
{
    RefreshLabels();
}

} // namespace Quenmar::JuceQuenmarLib
