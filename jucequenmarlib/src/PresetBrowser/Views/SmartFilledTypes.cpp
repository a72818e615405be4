#include "PresetBrowser/Views/SmartFilledTypes.h"

#include "PresetBrowser/FilterControllers.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "PresetBrowser/SmartFilledController.h"

#include <algorithm>

namespace Quenmar::JuceQuenmarLib
{

SmartFilledTypes::SmartFilledTypes(const std::string& name, Style style, Style subtypesStyle)
    : SmartFilledComponent(name, std::move(style)), mSubtypesStyle(std::move(subtypesStyle))
{
    SetAccessibilityTitleEnd(kAccessibilityEnd);
    SetFocusResultListAfterClick(true);
}

SmartFilledTypes::~SmartFilledTypes()
{
    DropSubtypeViews();
}

std::unique_ptr<DeclarativeUI::SmartComponent> SmartFilledTypes::Create(const rapidxml::xml_node<>& node,
                                                                        const std::string& name,
                                                                        DeclarativeUI::SShared& shared)
{
    Style style = ReadStyle(node, name, shared);
    // The subtypes lists look like the types, without the extra item or paging.
    Style subtypes = style;
    subtypes.mLastElement = false;
    subtypes.mMaxRows = 0;
    return std::make_unique<SmartFilledTypes>(name, std::move(style), std::move(subtypes));
}

void SmartFilledTypes::SetFilterController(SmartFilledController* controller)
{
    SmartFilledComponent::SetFilterController(controller);
    PresetBrowserController* owner = controller != nullptr ? controller->GetOwner() : nullptr;
    FilterSubtypesController* subtypes = owner != nullptr ? &owner->GetSubtypesFilter() : nullptr;
    if (subtypes == mSubtypes)
        return;
    DropSubtypeViews();
    mSubtypes = subtypes;
    SyncSubtypeViews();
}

void SmartFilledTypes::SetNames(const std::vector<std::string>& names, int value, bool clearSelection)
{
    SmartFilledComponent::SetNames(names, value, clearSelection);
    SyncSubtypeViews();
}

std::string SmartFilledTypes::SubtypesViewName(const std::string& type) const
{
    return getName().toStdString() + kSubtypesViewInfix + type;
}

SmartFilledComponent* SmartFilledTypes::GetSubtypesView(const std::string& type) const
{
    const auto found = mSubtypeViews.find(type);
    return found == mSubtypeViews.end() ? nullptr : found->second.get();
}

void SmartFilledTypes::DropSubtypeViews()
{
    // Each list leaves the subtypes category as it goes (its destructor).
    mSubtypeViews.clear();
    mZoomed.clear();
}

void SmartFilledTypes::SyncSubtypeViews()
{
    if (mSubtypes == nullptr)
    {
        DropSubtypeViews();
        return;
    }
    const std::vector<std::string>& types = GetNames();
    for (auto it = mSubtypeViews.begin(); it != mSubtypeViews.end();)
        it = std::find(types.begin(), types.end(), it->first) == types.end() ? mSubtypeViews.erase(it)
                                                                             : std::next(it);
    for (const std::string& type : types)
    {
        if (type == kAllFilterEntry || mSubtypeViews.count(type) != 0)
            continue;
        auto view = std::make_unique<SmartFilledComponent>(SubtypesViewName(type), mSubtypesStyle);
        view->SetFocusResultListAfterClick(true);
        // A Tab in a subtypes list goes on to the types list around it.
        view->SetTabResult(false);
        view->SetAccessibilityTitleEnd(kSubtypeAccessibilityEnd);
        addChildComponent(view.get());
        view->SetFilterController(mSubtypes);
        mSubtypes->AddTypeView(type, view.get());
        mSubtypeViews.emplace(type, std::move(view));
    }
    UpdateZoom();
}

int SmartFilledTypes::TypesHeight() const
{
    int bottom = 0;
    for (std::size_t i = 0; i < GetNames().size(); ++i)
        bottom = std::max(bottom, GetItemBounds(static_cast<int>(i)).getBottom());
    return bottom + Zoomed(GetStyle().mPadding);
}

void SmartFilledTypes::UpdateZoom()
{
    const SmartFilledController* types = GetFilterController();
    const std::vector<std::string> selected =
        types != nullptr ? types->GetSelectedNames() : std::vector<std::string>();
    mZoomed = selected.size() == 1 && mSubtypeViews.count(selected.front()) != 0 ? selected.front() : "";
    const juce::Rectangle<int> area = getLocalBounds().withTrimmedTop(TypesHeight());
    for (auto& [type, view] : mSubtypeViews)
    {
        view->setBounds(area);
        view->setVisible(type == mZoomed);
    }
}

void SmartFilledTypes::resized()
{
    SmartFilledComponent::resized();
    UpdateZoom();
}

} // namespace Quenmar::JuceQuenmarLib
