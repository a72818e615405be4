#pragma once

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

/// The cable pictures and slot geometry of an effect-pedal view.
struct EffectPedalsConfig
{
    std::string inCable;
    int slotCount = 0;
    int slotWidth = 0;
    std::vector<std::string> outCables;
    std::vector<std::string> directOutCables;
    /// Picture i spans i + 1 positions.
    std::vector<std::string> linkCables;
    std::string noStomp;
    std::string noStompDirect;

    static EffectPedalsConfig Read(const rapidxml::xml_node<>& node, const std::string& name,
                                   const DeclarativeUI::SShared& registry);
};

/// The effect chain as a row of positions: a pedal (position 0) and effect
/// units, each chosen by a parameter, with pictures of the patch cables
/// between the active positions, or a single "no stomp" cable when none is
/// active. An effect unit sits in at most one slot.
class EffectPedals : public DeclarativeUI::SmartComponent,
                     public DeclarativeUI::SmartViewOwner,
                     public DeclarativeUI::IViewControlled
{
public:
    EffectPedals(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                 const std::vector<int>& ids, const EffectPedalsConfig& config);

    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& registry);

    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    void UpdateViewFromModel(int paramId) override;
    void UpdateCables();

    const std::vector<int>& GetChain() const { return mChain; }
    SmartComponent* GetInCable(std::size_t position) const { return mInCables.at(position); }
    SmartComponent* GetOutCable(std::size_t position) const { return mOutCables.at(position); }
    SmartComponent* GetDirectOutCable(std::size_t position) const { return mDirectOutCables.at(position); }
    /// The link from position n to position m (> n).
    SmartComponent* GetLinkCable(std::size_t from, std::size_t to) const;
    SmartComponent* GetNoStompCable() const { return mNoStomp; }
    SmartComponent* GetNoStompDirectCable() const { return mNoStompDirect; }

private:
    int StepOf(int paramId) const;
    /// A picture component, or null (logged) when its picture does not load.
    SmartComponent* MakePicture(const std::string& name, const std::string& picture, const char* what);

    std::vector<SmartComponent*> mPedals;
    std::vector<SmartComponent*> mEffects;
    float mSlotWidth;
    int mPositions;
    std::vector<int> mChain;
    EffectPedalsConfig mConfig;
    std::vector<SmartComponent*> mInCables;
    std::vector<SmartComponent*> mOutCables;
    std::vector<SmartComponent*> mDirectOutCables;
    std::vector<std::vector<SmartComponent*>> mLinkCables;
    SmartComponent* mNoStomp = nullptr;
    SmartComponent* mNoStompDirect = nullptr;
    int mOutModeId = -1;
    int mPedalId = -1;
    std::vector<int> mSlotIds;
};

} // namespace Quenmar::JuceQuenmarLib
