#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include <boost/signals2/signal.hpp>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/Layout/MouseEnterGroup.h"
#include "widgets/buttons/Button.h"
#include "widgets/modulation/ModulationEditor.h"

namespace Quenmar::JuceQuenmarLib
{

class DraggableModulationContainer;
class DestinationEditorBase;
class ModulationDragSource;

/// The picture of a modulation source ("modulation_drag_source_display"):
/// shown while the mouse is over its source and dragged in its place.
/// Its drag calls go to its source.
class ModulationDragSourceDisplay : public DeclarativeUI::SmartComponent, public IDragSource
{
public:
    explicit ModulationDragSourceDisplay(const std::string& name) : SmartComponent(name) {}
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    void SetOwningSource(ModulationDragSource* source) { mSource = source; }
    void EndDrag() override;
    std::uint8_t GetSourceIndex() const override;
    bool IsDragOver(const juce::Component& component) const override;

private:
    ModulationDragSource* mSource = nullptr;
};

/// The panel button that stands for one modulation source
/// ("modulation_drag_source"): resting on it opens the source's
/// destination editor, dragging it for 150 ms starts a drag in its
/// container, and a drag held over it for 300 ms raises
/// "IsDraggedOverByASource". Message thread only.
class ModulationDragSource : public Button,
                             public DeclarativeUI::MouseEnterGroup,
                             public juce::MultiTimer,
                             public IDragSource,
                             public IModulationEditor::OwnerComp,
                             public juce::DragAndDropTarget
{
public:
    enum TimerId : int
    {
        kDragStartTimer = 0,
        kDraggedOverTimer = 1,
    };
    static constexpr int kDragStartDelayMs = 150;
    static constexpr int kDraggedOverDelayMs = 300;
    static constexpr unsigned int kMaxSourceIndex = 255;

    ModulationDragSource(const std::string& name, std::uint8_t sourceIndex, std::string destinationEditorName,
                         bool showDisplayOnHover);
    ~ModulationDragSource() override;

    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    void SetContainer(DraggableModulationContainer* container) { mContainer = container; }
    DraggableModulationContainer* GetContainer() const { return mContainer; }
    DestinationEditorBase* GetDestinationEditor() const { return mDestinationEditor; }
    ModulationDragSourceDisplay* GetDisplay() const { return mDisplay; }
    bool IsDragging() const { return mDragging; }

    // ---- IDragSource --------------------------------------------------------------------
    void EndDrag() override;
    std::uint8_t GetSourceIndex() const override { return mSourceIndex; }
    bool IsDragOver(const juce::Component& component) const override;

    // ---- IModulationEditor::OwnerComp -------------------------------------------------------
    bool IsHovered() const override { return mHovered; }
    int GetIndex() const override { return mSourceIndex; }
    juce::Rectangle<int> GetBounds() const override;
    juce::Component& GetComponent() override { return *this; }

    // ---- juce::DragAndDropTarget ------------------------------------------------------------
    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDragEnter(const SourceDetails& details) override;
    void itemDragExit(const SourceDetails& details) override;
    void itemDropped(const SourceDetails& details) override;
    bool shouldDrawDragImageWhenOver() override { return true; }

    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void OnMouseEnterGroup(const juce::MouseEvent& event) override;
    void OnMouseExitGroup(const juce::MouseEvent& event) override;
    void timerCallback(int timerId) override;

    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded() override;
    bool CreateSignal(const std::string& name) override;

private:
    void StartDrag();

    std::uint8_t mSourceIndex;
    std::string mDestinationEditorName;
    bool mShowDisplayOnHover;
    bool mDragging = false;
    bool mHovered = false;
    juce::Point<int> mLastDragPosition;
    ModulationDragSourceDisplay* mDisplay = nullptr;
    DraggableModulationContainer* mContainer = nullptr;
    DestinationEditorBase* mDestinationEditor = nullptr;
    std::unique_ptr<boost::signals2::signal<void()>> mDraggedOver;
    std::unique_ptr<boost::signals2::signal<void(int)>> mIsDragging;
    std::unique_ptr<boost::signals2::signal<void()>> mStartDragging;
    std::unique_ptr<boost::signals2::signal<void()>> mStopDragging;
};

} // namespace Quenmar::JuceQuenmarLib
