#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>

#include "DeclarativeUI/ISmartComponentListener.h"
#include "widgets/modulation/ModulationEditor.h"

namespace Quenmar::JuceQuenmarLib
{

class ButtonBase;
class SoftBar;
class SourceEditorBase;

namespace DeclarativeUI
{
class IViewControlled;
}

/// What a destination editor reads from its element.
struct DestinationEditorAttributes
{
    DestinationEditorAttributes(const rapidxml::xml_node<>& node, const rapidxml::xml_node<>* style,
                                const DeclarativeUI::SShared& shared);

    int offsetXFromSource = 0;
    std::vector<std::string> destNames;
    std::string sourceEditorName;
};

/// One row of a destination editor (pointers to its children).
struct DestinationSlotWidgets
{
    DeclarativeUI::SmartComponent* container = nullptr;
    DeclarativeUI::SmartComponent* text = nullptr;
    SoftBar* amount = nullptr;
    ButtonBase* onOff = nullptr;
    DeclarativeUI::IViewControlled* sidechainSource = nullptr;
    SoftBar* sidechainAmount = nullptr;
    DeclarativeUI::SmartComponent* sidechainAmountBorder = nullptr;
};

/// One destination that the current source modulates.
struct DestinationEntry
{
    int amountId = -1;
    int activationId = -1;
    unsigned int destination = 0;
    std::string name;
    int sidechainSourceId = -1;
    int sidechainAmountId = -1;
};

/// The pop-up below a modulation source: one row per destination the
/// source modulates (name, amount slider, on/off switch, optional
/// sidechain controls) and a switch for the whole source. While open it
/// tells the panel which destinations and groups are edited and asks the
/// source editor to show the source on the panel's destinations. Message
/// thread only.
class DestinationEditorBase : public IModulationEditor,
                              public DeclarativeUI::ISmartComponentListener,
                              public DestinationEditorAttributes
{
public:
    DestinationEditorBase(const rapidxml::xml_node<>& node, const std::string& name,
                          DeclarativeUI::SShared& shared);
    ~DestinationEditorBase() override;

    virtual std::vector<DestinationEntry> GetModulatedDestinations(int source) = 0;
    virtual int GetSourceActivationParam(int source) = 0;

    void OpenForOwner() override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded() override;
    void setVisible(bool visible) override;
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* component,
                                    const juce::MouseEvent& event) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* component,
                                   const juce::MouseEvent& event) override;
    void onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent* component,
                                       const juce::MouseEvent& event) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component,
                                   const juce::MouseEvent& event) override;

    const std::vector<DestinationSlotWidgets>& GetRows() const { return mRows; }
    const std::vector<DestinationEntry>& GetEntries() const { return mEntries; }
    const std::vector<std::string>& GetDestinationNames() const { return mNames; }
    const std::map<std::uint8_t, std::string>& GetGroupNames() const { return mGroupNames; }
    const std::map<unsigned int, std::set<std::uint8_t>>& GetDestinationGroups() const { return mGroups; }
    SourceEditorBase* GetSourceEditor() const { return mSourceEditor; }

protected:
    void SetDestinationNames(std::vector<std::string> names) { mNames = std::move(names); }
    std::string NameOf(unsigned int destination) const;
    /// One row of a source's modulated destinations, named after its destination.
    DestinationEntry MakeEntry(int amountId, int activationId, unsigned int destination) const;

private:
    void ReadGroups(const rapidxml::xml_node<>& node, DeclarativeUI::SShared& shared);
    void ReadGroup(const rapidxml::xml_node<>& group, const DeclarativeUI::SShared& shared,
                   unsigned int& counter);
    void UpdateSidechainDisplay(const DestinationSlotWidgets& row);
    void AmountHover(DeclarativeUI::SmartComponent* component, bool on);
    void EmitGroupsOff();

    std::vector<std::string> mNames;
    std::map<std::uint8_t, std::string> mGroupNames;
    std::map<unsigned int, std::set<std::uint8_t>> mGroups;
    std::vector<DestinationSlotWidgets> mRows;
    ButtonBase* mGlobalOnOff = nullptr;
    SourceEditorBase* mSourceEditor = nullptr;
    const DeclarativeUI::SShared* mShared;
    std::vector<DestinationEntry> mEntries;

    boost::signals2::signal<void(int, int)> mAmountIsHovered;
    boost::signals2::signal<void(int, int)> mDestIsEdited;
    boost::signals2::signal<void(int, int)> mGroupIsEdited;
    boost::signals2::signal<void(int, int)> mDestSwitchModId;
};

} // namespace Quenmar::JuceQuenmarLib
