#pragma once

#include <memory>
#include <string>

#include <juce_gui_basics/juce_gui_basics.h>

#include "DeclarativeUI/SmartComponent.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// A drag-and-drop target that reports, as named signals made on request,
/// when a dragged item enters or leaves it: "ItemDragEnterVoid",
/// "ItemDragExitVoid" and "ItemDragIsOverGroup" (1 or 0). Only an exit
/// reported at position (0, 0) ends the "over" state. Message thread only.
class DropComponentMouseGroup : public SmartComponent, public juce::DragAndDropTarget
{
public:
    static constexpr const char* kEnterSignal = "ItemDragEnterVoid";
    static constexpr const char* kExitSignal = "ItemDragExitVoid";
    static constexpr const char* kOverSignal = "ItemDragIsOverGroup";

    explicit DropComponentMouseGroup(const std::string& name) : SmartComponent(name) {}
    ~DropComponentMouseGroup() override;

    bool CreateSignal(const std::string& name) override;
    bool isInterestedInDragSource(const SourceDetails& /*details*/) override { return true; }
    void itemDragEnter(const SourceDetails& details) override;
    void itemDragMove(const SourceDetails& /*details*/) override {}
    void itemDragExit(const SourceDetails& details) override;
    void itemDropped(const SourceDetails& /*details*/) override {}
    bool shouldDrawDragImageWhenOver() override { return true; }
    void InitAfterAllGUILoaded() override;

    bool IsDragOver() const { return mDragOver; }

private:
    bool mDragOver = false;
    std::shared_ptr<VoidSignal> mItemDragEnterVoid;
    std::shared_ptr<VoidSignal> mItemDragExitVoid;
    std::shared_ptr<IntSignal> mItemDragIsOverGroup;
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
