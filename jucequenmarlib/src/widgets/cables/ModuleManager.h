#pragma once

#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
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

/// A row of slots, each a discrete parameter whose step is the module shown
/// in it (the empty index leaves the slot empty). A module sits in at most
/// one slot. Its modules are its smart children, in child order; it tells
/// the GUI which are shown through "ModuleChanged"(module, shown).
class ModuleManager : public DeclarativeUI::SmartComponent,
                      public DeclarativeUI::SmartViewOwner,
                      public DeclarativeUI::IViewControlled
{
public:
    /// (module index, 1 shown or 0 hidden): the signal tables connect int arguments.
    using ModuleChangedSignal = boost::signals2::signal<void(int, int)>;

    ModuleManager(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                  const std::vector<int>& slotIds, int emptyIndex);
    ~ModuleManager() override;

    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& registry);

    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded() override;
    void UpdateViewFromModel(int paramId) override;

    int GetEmptyIndex() const { return mEmptyIndex; }
    const std::vector<DeclarativeUI::SmartComponent*>& GetModules() const { return mModules; }

private:
    int StepOfSlot(std::size_t slot) const;
    bool IsModuleInSomeSlot(int module) const;
    void EmitModuleChanged(int module, bool shown);

    int mEmptyIndex;
    float mSlotFraction = 0.0f;
    std::vector<int> mSlotIds;
    std::vector<DeclarativeUI::SmartComponent*> mModules;
    std::vector<int> mLastSteps;
    ModuleChangedSignal mModuleChanged;
};

} // namespace Quenmar::JuceQuenmarLib
