#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "DeclarativeCore/SShared.h"

namespace Quenmar::JuceQuenmarLib
{
class BrowserToolbarPreset;
class Button;
class SmartSearchBarPresetBrowser;

namespace DeclarativeUI
{
class SmartComponent;

/// The preset-toolbar components a built GUI may hold, found once by name
/// and type after each build. The pointers do not own: they clear
/// themselves when a rebuild destroys their component, so a later build
/// finds the new one instead of leaving a dangling pointer.
class ToolbarComponentsCache
{
public:
    static constexpr const char* kToolbarPresetName = "ToolbarPreset";
    static constexpr const char* kAllSoundsButtonName = "All Sounds Button";
    static constexpr const char* kPresetLibraryButtonName = "Toolbar_Preset_Lib";
    static constexpr const char* kTagsListName = "Tags List";

    /// Looks up each entry still empty; one of another type stays empty.
    void Fill(const SShared::HolderMap& components);

    BrowserToolbarPreset* GetToolbarPreset() const;
    SmartSearchBarPresetBrowser* GetSearchBar() const;
    Button* GetAllSoundsButton() const;
    Button* GetPresetLibraryButton() const;
    /// The tags list: the component of that name that lists the tags model.
    SmartComponent* GetTagsList() const;

private:
    juce::Component::SafePointer<juce::Component> mToolbarPreset;
    juce::Component::SafePointer<juce::Component> mSearchBar;
    juce::Component::SafePointer<juce::Component> mAllSoundsButton;
    juce::Component::SafePointer<juce::Component> mPresetLibraryButton;
    juce::Component::SafePointer<juce::Component> mTagsList;
};

} // namespace DeclarativeUI
} // namespace Quenmar::JuceQuenmarLib
