#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/SmartViewOwner.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// A fixed number of effect slots; each slot parameter chooses which effect
/// panel the slot shows (its children named "Effect..." ending in the slot's
/// digit). Choosing for one slot the effect another shows swaps the two.
/// Two marker parameters bracket a batch load, after which empty slots are
/// filled with unused effects and the unused effects are set back.
class Stomps : public DeclarativeUI::SmartComponent,
               public DeclarativeUI::SmartViewOwner,
               public DeclarativeUI::IViewControlled
{
public:
    static constexpr const char* kStartLoading = "Start Loading Stomps";
    static constexpr const char* kStopLoading = "Stop Loading Stomps";

    Stomps(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
           const std::vector<int>& ids, int startLoadingId, int stopLoadingId, int slotCount);

    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& registry);

    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    void UpdateViewFromModel(int paramId) override;
    /// Shows, for every slot, the panel its parameter chooses.
    void ShowSelected();

    void SetEmptyIndex(int index) { mEmptyIndex = index; }
    bool IsLoading() const { return mLoading; }
    const std::vector<std::vector<DeclarativeUI::SmartComponent*>>& GetPanels() const { return mPanels; }

private:
    int StepOf(int paramId) const;
    bool IsTaken(int step) const;
    void ResetPanelParameters(int effect);
    void WriteRecorded(int paramId, float value);

    std::vector<std::vector<DeclarativeUI::SmartComponent*>> mPanels;
    bool mLoading = false;
    int mSlotCount;
    std::vector<int> mSlotIds;
    std::map<int, float> mLastValues;
    bool mInitialised = false;
    int mStartLoadingId;
    int mStopLoadingId;
    int mEmptyIndex = -1;
};

/// A plain picture between two stomp slots; it carries the slot numbers.
class StompCable : public DeclarativeUI::SmartComponent
{
public:
    StompCable(const std::string& name, int fromSlot, int toSlot)
        : SmartComponent(name), mFromSlot(fromSlot), mToSlot(toSlot)
    {
    }

    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& registry);

    int GetFromSlot() const { return mFromSlot; }
    int GetToSlot() const { return mToSlot; }

private:
    int mFromSlot;
    int mToSlot;
};

} // namespace Quenmar::JuceQuenmarLib
