#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/SmartViewOwner.h"
#include "widgets/cables/CablePhysics.h"
#include "widgets/cables/PatchCable.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

class CableInput;
class CableOutput;

struct CableMenuItem
{
    /// An input index in an input group, an output step in an output group.
    std::int32_t index = 0;
    bool enabled = true;
};

struct CableMenuGroup
{
    std::string title;
    std::vector<CableMenuItem> items;
    bool enabled = true;
};

/// The patch bay over the instrument's panel. Every input jack below it is
/// bound to one discrete parameter whose step names the output feeding it;
/// steps up to the none-index are the panel's own (normalled) routing and
/// draw no cable. Patching by drag or by a jack's menu writes that parameter
/// as an ordinary edit, so host, presets and undo see it, and any change of
/// the parameter re-lays the cable. Message thread only.
class CableManager : public DeclarativeUI::SmartComponent,
                     public DeclarativeUI::ISmartComponentListener,
                     public DeclarativeUI::SmartViewOwner,
                     public DeclarativeUI::IViewControlled,
                     private juce::Timer
{
public:
    static constexpr int kTimerMs = 25;
    /// Menu item ids: results at or above kFirstTargetId name a target.
    static constexpr int kBypassId = 1;
    static constexpr int kRemoveId = 2;
    static constexpr int kFirstTargetId = 10;

    enum class DragMode
    {
        None = 0,
        FromEmptyInput = 1,
        FromPatchedInput = 2,
        FromOutput = 3
    };

    CableManager(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                 const std::vector<int>& paramIds, int inputCount, int outputCount, int noneIndex,
                 const CablePhysics& physics);
    ~CableManager() override;

    /// "cablemanager": required counts, physics settings, jack sub-menus.
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& registry);
    /// The physics settings of the element (defaults for absent attributes).
    static CablePhysics ReadPhysics(const rapidxml::xml_node<>& node);

    void AddInputSubMenu(const std::string& title, const std::string& displayOrder);
    void AddOutputSubMenu(const std::string& title, const std::string& displayOrder);

    // SmartComponent
    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    // IViewControlled
    void UpdateViewFromModel(int paramId) override;
    // ISmartComponentListener
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component,
                                   const juce::MouseEvent& event) override;
    void onSmartComponentVisibilityChanged(DeclarativeUI::SmartComponent* component, bool showing) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    /// Re-lays (or hides) the cable of input k from its parameter.
    void UpdateCable(std::size_t input);

    // ---- Jack menus (built fresh each time, shown asynchronously) -------------------------------
    juce::PopupMenu BuildInputMenu(std::size_t input) const;
    juce::PopupMenu BuildOutputMenu(int outputStep) const;
    void ApplyInputMenuResult(std::size_t input, int result);
    void ApplyOutputMenuResult(int outputStep, int result);

    // ---- Questions -----------------------------------------------------------------------------
    int GetStep(std::size_t input) const;
    void WriteStep(std::size_t input, int step);
    std::size_t GetInputCount() const { return mInputs.size(); }
    CableInput* GetInput(std::size_t input) const { return mInputs.at(input); }
    /// The output jack of a step; null when none.
    CableOutput* GetOutput(int step) const;
    /// The input index of a jack; -1 when it is not one of this manager's inputs.
    int IndexOfInput(const DeclarativeUI::SmartComponent* jack) const;
    int StepOfOutput(const DeclarativeUI::SmartComponent* jack) const;
    PatchCable& GetInputCable(std::size_t input) { return *mInputCables.at(input); }
    PatchCable& GetCurrentCable() { return mCurrentCable; }
    DragMode GetDragMode() const { return mDragMode; }
    const CablePhysics& GetPhysics() const { return mPhysics; }
    int GetNoneIndex() const { return mNoneIndex; }
    const std::vector<CableMenuGroup>& GetInputMenuGroups() const { return mInputMenuGroups; }
    const std::vector<CableMenuGroup>& GetOutputMenuGroups() const { return mOutputMenuGroups; }
    /// One simulation tick (what the timer runs).
    void StepCables(std::int64_t nowMs);

private:
    void timerCallback() override;
    juce::Point<int> CentreOf(const juce::Component& jack) const;
    void StartDrag(DeclarativeUI::SmartComponent& jack, juce::Point<int> pointer);
    void MoveCurrentCableEnd(juce::Point<int> pointer);
    void Drop(DeclarativeUI::SmartComponent& jack, juce::Point<int> pointer);
    void ShowBorders(bool inputs, bool outputs);
    bool IsShownWithinManager(const juce::Component* jack) const;
    void OpenUndoTransaction();
    void CloseUndoTransaction();
    void ShowMenu(juce::Component& jack, juce::PopupMenu menu, std::function<void(CableManager&, int)> apply);
    void RegisterMenuSlots();
    static void SetItemEnabled(std::vector<CableMenuGroup>& groups, int index, bool enabled);
    static void SetGroupEnabled(std::vector<CableMenuGroup>& groups, int index, bool enabled);
    std::vector<CableMenuItem> ParseDisplayOrder(const std::string& displayOrder, bool inputs) const;
    const std::vector<std::string>& OutputItems() const;

    std::vector<int> mParamIds;
    int mInputCount;
    int mOutputCount;
    int mNoneIndex;
    int mDraggedOutputIndex;
    CablePhysics mPhysics;
    std::vector<std::unique_ptr<PatchCable>> mInputCables;
    PatchCable mCurrentCable;
    std::vector<CableInput*> mInputs;
    std::vector<CableOutput*> mOutputs;
    DragMode mDragMode = DragMode::None;
    DeclarativeUI::SmartComponent* mDraggedJack = nullptr;
    bool mUndoTransactionOpen = false;
    std::vector<CableMenuGroup> mInputMenuGroups;
    std::vector<CableMenuGroup> mOutputMenuGroups;
};

} // namespace Quenmar::JuceQuenmarLib
