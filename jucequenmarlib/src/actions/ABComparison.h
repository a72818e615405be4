#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeCore/Signals.h"
#include "DeclarativeCore/Slots.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

class IPresetManager;
class IUndoSystem;

/// Keeps two complete sets of sound settings: the live one in the
/// parameters and the other in the action. "SwitchStates" writes the kept set
/// to the parameters and keeps the previous live set; "DuplicateState" copies
/// the live set onto the kept one. The "ABView" parameter (bound last) tells
/// which of the two is shown. Each data value is kept with its own length,
/// so a data parameter of any size round-trips. Message thread only.
class ABComparison : public DeclarativeUI::IViewControlled,
                     public DeclarativeUI::ISmartComponentListener,
                     public DeclarativeUI::Signals,
                     public DeclarativeUI::Slots
{
public:
    static constexpr const char* kSwitchSlot = "SwitchStates";
    static constexpr const char* kDuplicateSlot = "DuplicateState";
    static constexpr const char* kSwitchingSignal = "StartSwitchingStates";
    static constexpr const char* kSwitchChangeName = "Switch A / B";
    static constexpr const char* kDuplicateChangeName = "Duplicate A / B";
    static constexpr const char* kLastVstName = "LastVSTParam";
    static constexpr const char* kLastInternalName = "LastInternalParam";
    static constexpr const char* kViewName = "ABView";
    /// The first id the host does not see: internal ids have the top bit set.
    static constexpr std::uint32_t kFirstInternalId = 0x80000000u;

    using DataBlock = std::vector<std::uint8_t>;

    /// ids: the compared parameters, the "ABView" parameter last. The preset
    /// manager (may be null) gives the undo system.
    ABComparison(const std::string& title, DeclarativeUI::IParameterControllerGenerator* generator,
                 const std::vector<int>& ids, IPresetManager* presetManager);
    ~ABComparison() override;

    /// The creator of "abcomparison". Faults raise CException.
    static std::unique_ptr<ABComparison> Create(const rapidxml::xml_node<>& element, const std::string& title,
                                                DeclarativeUI::SShared& registry);
    /// Whether a parameter takes part in the comparison: one that a
    /// controller can be made for, that exists and that the GUI may write.
    static bool IsCompared(const DeclarativeUI::IParameterController& controller);

    void SwitchStates();
    void DuplicateState();

    void UpdateViewFromModel(int paramId) override;
    void onAllGUILoaded() override;

    int GetViewParamId() const { return mViewParamId; }
    const std::map<int, float>& GetLiveValues() const { return mLiveValues; }
    const std::map<int, float>& GetKeptValues() const { return mKeptValues; }
    const std::map<int, DataBlock>& GetLiveData() const { return mLiveData; }
    const std::map<int, DataBlock>& GetKeptData() const { return mKeptData; }

private:
    IUndoSystem* UndoSystem() const;
    /// The undo entry of a switch: switch again, then flip "ABView".
    bool ReplaySwitch();

    IPresetManager* mPresetManager;
    int mViewParamId = -1;
    std::map<int, float> mLiveValues;
    std::map<int, float> mKeptValues;
    std::map<int, DataBlock> mLiveData;
    std::map<int, DataBlock> mKeptData;
    bool mSwitching = false;
    boost::signals2::signal<void(int)> mSwitchingSignal;
    /// The undo history may outlive the GUI: its entries check this first.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

} // namespace Quenmar::JuceQuenmarLib
