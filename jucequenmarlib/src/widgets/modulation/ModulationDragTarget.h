#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include <boost/signals2/signal.hpp>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/Layout/SmartComponentMouseGroup.h"
#include "DeclarativeUI/SmartComponent.h"
#include "widgets/buttons/Button.h"
#include "widgets/modulation/ModulationEditor.h"

namespace Quenmar::JuceQuenmarLib
{

/// A widget that raises "IsDraggedOverByASource" once a modulation source
/// has been dragged over it for its delay (at once for a delay below 1).
/// Message thread only.
template <class View>
class ModulationDragTargetT : public View, public juce::DragAndDropTarget, public juce::Timer
{
public:
    static constexpr const char* kDraggedOverSignal = "IsDraggedOverByASource";

    template <class... Args>
    ModulationDragTargetT(int delayMs, Args&&... args) : View(std::forward<Args>(args)...), mDelayMs(delayMs)
    {
        this->RegisterSignal(kDraggedOverSignal, &mDraggedOver);
    }
    ~ModulationDragTargetT() override { stopTimer(); }

    bool isInterestedInDragSource(const SourceDetails& details) override
    {
        return dynamic_cast<IDragSource*>(details.sourceComponent.get()) != nullptr;
    }
    void itemDragEnter(const SourceDetails&) override
    {
        if (mDelayMs < 1)
            mDraggedOver();
        else
            startTimer(mDelayMs);
    }
    void itemDragExit(const SourceDetails&) override { stopTimer(); }
    void itemDropped(const SourceDetails&) override {}
    void timerCallback() override
    {
        stopTimer();
        mDraggedOver();
    }

private:
    int mDelayMs;
    boost::signals2::signal<void()> mDraggedOver;
};

/// The creator of "modulation-drag-target": "view" picks the widget
/// ("smartcomponent", "smartcomponentmousegroup" or "button", the default).
struct ModulationDragTarget
{
    static constexpr int kDefaultDelayMs = 300;
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);
};

} // namespace Quenmar::JuceQuenmarLib
