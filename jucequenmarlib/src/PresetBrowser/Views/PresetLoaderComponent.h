#pragma once

#include "DeclarativeUI/SmartComponent.h"
#include "PresetBrowser/Views/PresetPopupMenu.h"
#include "Utils/XMLUtils.h"

#include <memory>
#include <string>

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}
class PresetManager;

/// A small widget ("presetloader") that shows the name of its own preset and,
/// when pressed, offers the pack menu of presets; a choice becomes its preset
/// and is announced with "ComponentChanged" (who listens loads it). While
/// the pointer is over it, "CurrentPresetNameHovered" tells its preset's
/// name. Message thread only; the preset manager outlives it.
class PresetLoaderComponent : public DeclarativeUI::SmartComponent
{
public:
    static constexpr const char* kOpenPopupSignal = "PresetLoader_OpenPopup";
    static constexpr const char* kHoveredSignal = "CurrentPresetNameHovered";

    PresetLoaderComponent(const std::string& name, PresetManager* manager, int mode, bool displayMultiChild);

    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);
    /// "single" 0, "multi" 1, anything else "all" 2.
    static int ParseMode(const std::string& text);

    /// Makes `id` the widget's preset (its part stays), shows its name when
    /// the widget shows names, and announces it when `notify` is set.
    void SetPreset(const PresetDataId& id, bool notify);
    /// Adds the preset manager's edited mark to the text once.
    void RefreshModifiedMark();
    void SetDisplayPresetName(bool display) { mDisplayPresetName = display; }
    PresetPopupMenu& GetMenu() { return mMenu; }
    /// The text "CurrentPresetNameHovered" tells while the pointer is over the widget.
    std::string GetHoverText() const;

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    /// A disabled loader (or one in a disabled parent) is covered with its
    /// "disable-color"; the change is announced and the widget repaints.
    void enablementChanged() override;

protected:
    void PaintOverlays(juce::Graphics& g) override;

private:
    void OpenMenu();

    PresetManager* mPresetManager;
    bool mDisplayPresetName = true;
    PresetPopupMenu mMenu;
    StringSignal mOpenPopup;
    StringSignal mHovered;
};

} // namespace Quenmar::JuceQuenmarLib
