#include "PresetBrowser/Views/ToolbarComponentsCache.h"

#include "PresetBrowser/Views/BrowserToolbarPreset.h"
#include "PresetBrowser/Views/SmartSearchBarPresetBrowser.h"
#include "PresetBrowser/TagsListModel.h"
#include "widgets/buttons/Button.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{
/// Keeps the component of that name when it is a SmartComponent that is also a Type.
template <typename Type>
void FindOnce(juce::Component::SafePointer<juce::Component>& entry, const SShared::HolderMap& components,
              const char* name)
{
    if (entry != nullptr)
        return;
    const auto found = components.find(name);
    if (found == components.end())
        return;
    auto* component = dynamic_cast<SmartComponent*>(found->second);
    if (component != nullptr && dynamic_cast<Type*>(component) != nullptr)
        entry = component;
}
} // namespace

void ToolbarComponentsCache::Fill(const SShared::HolderMap& components)
{
    FindOnce<BrowserToolbarPreset>(mToolbarPreset, components, kToolbarPresetName);
    FindOnce<SmartSearchBarPresetBrowser>(mSearchBar, components, SmartSearchBarPresetBrowser::kName);
    FindOnce<Button>(mAllSoundsButton, components, kAllSoundsButtonName);
    FindOnce<Button>(mPresetLibraryButton, components, kPresetLibraryButtonName);
    FindOnce<ITagsListView>(mTagsList, components, kTagsListName);
}

BrowserToolbarPreset* ToolbarComponentsCache::GetToolbarPreset() const
{
    return dynamic_cast<BrowserToolbarPreset*>(mToolbarPreset.getComponent());
}

SmartSearchBarPresetBrowser* ToolbarComponentsCache::GetSearchBar() const
{
    return dynamic_cast<SmartSearchBarPresetBrowser*>(mSearchBar.getComponent());
}

Button* ToolbarComponentsCache::GetAllSoundsButton() const
{
    return dynamic_cast<Button*>(mAllSoundsButton.getComponent());
}

Button* ToolbarComponentsCache::GetPresetLibraryButton() const
{
    return dynamic_cast<Button*>(mPresetLibraryButton.getComponent());
}

SmartComponent* ToolbarComponentsCache::GetTagsList() const
{
    return dynamic_cast<SmartComponent*>(mTagsList.getComponent());
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
