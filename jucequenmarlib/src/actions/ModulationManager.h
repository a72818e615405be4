#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeCore/Signals.h"
#include "DeclarativeCore/Slots.h"
#include "actions/ModulationManagerState.h"
#include "widgets/modulation/ModulationRoutes.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
class SmartComponent;
} // namespace DeclarativeUI

class ButtonControlled;
class ModulationManagerDest;
class SignalDispatcher;

/// The parsed declaration of a modulation manager: which widget belongs to
/// which source or destination. It refers to components and owns none.
struct ModulationManagerAttributes
{
    static constexpr std::size_t kGroupsPerDest = 3;
    static constexpr std::uint32_t kTransparentWhite = 0x00FFFFFFu;

    struct TitleRecord
    {
        std::uint64_t dest = 0;
        DeclarativeUI::SmartComponent* component = nullptr;
        DeclarativeUI::IViewControlled* view = nullptr;
        ModulationManagerDest* modDest = nullptr;
        bool onlyOneSrc = false;
        std::array<std::int32_t, kGroupsPerDest> groups{};
    };
    struct SelectRecord
    {
        std::uint64_t dest = 0;
        DeclarativeUI::SmartComponent* component = nullptr;
    };
    struct SourceTitle
    {
        std::uint64_t source = 0;
        ButtonControlled* button = nullptr;
        std::int32_t group = 0;
    };
    struct SourceAmount
    {
        std::uint64_t source = 0;
        DeclarativeUI::SmartComponent* component = nullptr;
        DeclarativeUI::IViewControlled* view = nullptr;
    };
    struct SourceView
    {
        std::uint64_t source = 0;
        DeclarativeUI::IViewControlled* view = nullptr;
    };
    struct SidechainAmount
    {
        std::uint64_t source = 0;
        DeclarativeUI::IViewControlled* view = nullptr;
        std::int32_t entry = 0;
    };
    struct SourceGroups
    {
        std::uint64_t source = 0;
        std::vector<std::int32_t> groups;
    };
    struct Misc
    {
        std::int32_t group = 0;
        DeclarativeUI::SmartComponent* component = nullptr;
    };

    bool hoverOnSrc = false;
    bool signalAssignedToDst = false;
    std::unordered_map<const DeclarativeUI::SmartComponent*, TitleRecord> destTitles;
    std::unordered_map<const DeclarativeUI::SmartComponent*, SelectRecord> destSelects;
    std::vector<const TitleRecord*> destTable;
    std::vector<SourceTitle> srcTitles;
    std::vector<SourceAmount> srcAmounts;
    std::vector<SourceView> sidechains;
    std::vector<SidechainAmount> sidechainAmounts;
    std::vector<SourceView> activatedSwitches;
    std::vector<SourceGroups> srcGroupRestrictions;
    std::vector<Misc> miscComponents;
    std::uint64_t destCount = 0;
    std::uint64_t srcCount = 0;
    std::uint32_t colourAssigned = kTransparentWhite;
    std::uint32_t colourDefault = kTransparentWhite;
    bool coloursSet = false;
    bool allowRmPopup = false;
    /// When not empty, a pair's amount is its destination input's own (ModulationRoutes).
    ModulationRoutes routes;
};

/// The non-visual action that ties the panel's modulation widgets to the
/// modulation matrix held in plug-in parameters: it follows the current and
/// hovered source and destination, points destination and per-source widgets
/// at the parameters of the pair they show, colours the source buttons,
/// enables the per-source widgets, and offers the "Modulators" menu on
/// destinations. Message thread only.
class ModulationManager : public ModulationManagerAttributes,
                          public DeclarativeUI::ISmartComponentListener,
                          public DeclarativeUI::IViewControlledWithParamList,
                          public DeclarativeUI::Signals,
                          public DeclarativeUI::Slots,
                          public juce::MultiTimer
{
public:
    enum Role : std::size_t
    {
        kFirstAmount = 0,
        kCurrentModSrc,
        kCurrentModDest,
        kFirstActivated,
        kFirstDestAssigned,
        kFirstSidechain,
        kFirstSidechainAmount,
        kFirstSidechainActivated,
        kRoleCount
    };
    enum Timer : int
    {
        kSourceTimer = 0,
        kDestTimer = 1,
        kPairTimer = 2
    };
    static constexpr int kHoverDelayMs = 50;
    static constexpr std::int64_t kNone = -1;

    static const std::vector<std::string>& RoleNames();

    ModulationManager(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                      const std::vector<int>& ids, const std::vector<std::string>& titles,
                      ModulationManagerAttributes attributes);
    ~ModulationManager() override;

    /// The creator of "modulationmanager". Every fault of the declaration
    /// raises CException.
    static std::unique_ptr<ModulationManager>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& registry);

    /// The id of (source, destination) in a block whose first id is base;
    /// -1 for an unbound block or an index out of range (logged).
    int GetPairParamId(int base, std::uint64_t source, std::uint64_t destination) const;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* component,
                                    const juce::MouseEvent& event) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* component,
                                   const juce::MouseEvent& event) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;
    void UpdateViewFromModel(int paramId) override;
    void timerCallback(int timerId) override;

    const ModulationManagerState& GetState() const { return mState; }
    /// The menu of a destination select; the result numbers are those that
    /// HandleModulatorsMenuResult takes. Also gives the listed sources.
    juce::PopupMenu BuildModulatorsMenu(std::uint64_t dest, std::vector<std::uint64_t>& listed);
    void HandleModulatorsMenuResult(std::uint64_t dest, const std::vector<std::uint64_t>& listed, int result);
    /// The slot children ("slot", then "signal") of the declaration node.
    void CreateGroupSlots(const rapidxml::xml_node<>& node, DeclarativeUI::SShared& registry);
    bool IsModulatorsMenuOpen() const { return mMenuOpen; }

private:
    friend class ModulationManagerTestAccess;

    void CheckAndConnect();
    void WatchForDeletion(DeclarativeUI::IViewControlled* view);
    /// A destination title hovers only with hover-on-src or only-one-src.
    bool HoversAsTitle(const DeclarativeUI::SmartComponent* component) const;
    void ConnectValueSignal(DeclarativeUI::IViewControlled* view, const char* slot, const std::string& error);

    float ReadPair(Role role, int pairId);
    void WritePair(Role role, int pairId, float value);
    float ReadAmount(std::uint64_t source, std::uint64_t dest);
    /// The amount parameter of the pair: routed, or in the first-amount block.
    int PairAmountId(std::uint64_t source, std::uint64_t dest);
    float NeutralAmountOf(std::uint64_t dest) const;
    bool IsRoleBound(Role role) const;
    bool IsSourceAssignable(std::uint64_t source, const TitleRecord& record);
    void ShowSourceOnDests(std::int64_t source, std::int64_t only);
    void ShowDestOnSources(std::int64_t dest);
    void UpdateAssignedSignals(std::uint64_t dest, float neutral);
    void ColourSourceButton(ButtonControlled& button, bool assigned);
    void SetSourceButtonColours(std::uint64_t source, bool assigned);
    void ShowModulatorsMenu(const SelectRecord& record);
    void RemoveSource(std::uint64_t source, std::uint64_t dest, float neutral);
    void PairSlotChanged(Role role, int paramId, float value);
    void LockSrc(int source, int locked);
    void SetCurrentSrcHovered(int source);
    void WriteSelector(Role role, float value);
    std::int64_t IndexOfSelector(Role role) const;
    std::vector<DeclarativeUI::SmartComponent*> GroupMembers(const std::vector<int>& groups) const;
    void CreateForwardingSlot(const rapidxml::xml_node<>& child, DeclarativeUI::SShared& registry);
    void CreateCombinedSignal(const rapidxml::xml_node<>& child, DeclarativeUI::SShared& registry);

    std::string mName;
    std::array<int, kRoleCount> mRoleIds{};
    ModulationManagerState mState;
    std::vector<std::uint8_t> mLocked;
    /// The components of the per-source views, found while they were whole.
    std::unordered_map<const DeclarativeUI::IViewControlled*, DeclarativeUI::SmartComponent*> mViewComponents;
    bool mRestrictionsActive = false;
    bool mMenuOpen = false;

    boost::signals2::signal<void(int)> mFocusedSrc;
    boost::signals2::signal<void(int)> mHoveredDest;
    boost::signals2::signal<void(int, int)> mSrcAssignedToCurrentDst;
    boost::signals2::signal<void(int)> mAtLeastOneSrcAssigned;
    /// Never moves an element once made: slots refer to them.
    std::deque<std::unique_ptr<SignalDispatcher>> mDispatchers;
    std::unordered_map<std::string, std::unique_ptr<boost::signals2::signal<void(int)>>> mCombinedSignals;
    /// Ends with the manager: an open menu's answer after that is dropped.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

} // namespace Quenmar::JuceQuenmarLib
