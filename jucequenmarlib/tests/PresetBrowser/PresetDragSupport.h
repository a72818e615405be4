#pragma once

// What the drag-and-drop window tests share: a window root that hosts drags,
// as the editor's root view does, and a component that drags presets, as the
// browser's result list does.
#include "DeclarativeUI/SmartComponent.h"
#include "UserPresets/IPresetDragSource.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib::Testing
{

/// The window's root, which hosts the drags as the editor's root view does.
class DragRoot : public DeclarativeUI::SmartComponent, public juce::DragAndDropContainer
{
public:
    using SmartComponent::SmartComponent;
};

/// A component dragging presets, as the browser's result list does.
class PresetSource : public DeclarativeUI::SmartComponent, public IPresetDragSource
{
public:
    PresetSource() : SmartComponent("Source") {}
    std::string GetFirstDraggedPresetPath() const override
    {
        return mPaths.empty() ? std::string() : mPaths[0];
    }
    std::vector<DraggedPreset> GetDraggedPresets() const override
    {
        std::vector<DraggedPreset> presets;
        for (const std::string& path : mPaths)
            presets.push_back({{}, path});
        return presets;
    }
    int GetDraggedPresetCount() const override { return static_cast<int>(mPaths.size()); }
    void mouseDrag(const juce::MouseEvent& event) override
    {
        SmartComponent::mouseDrag(event);
        auto* container = juce::DragAndDropContainer::findParentDragContainerFor(this);
        if (container != nullptr && !container->isDragAndDropActive())
            container->startDragging("ROW_PRESET_DRAG", this);
    }
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(0xFF605020)); }
    std::vector<std::string> mPaths;
};

} // namespace Quenmar::JuceQuenmarLib::Testing
