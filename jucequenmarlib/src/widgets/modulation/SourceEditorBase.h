#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>

#include "DeclarativeUI/ISmartComponentListener.h"
#include "widgets/modulation/ModulationEditor.h"

namespace Quenmar::JuceQuenmarLib
{

class ModulationDragDest;
class SidechainDropZone;
class SoftKnob;

/// The look and the per-source settings of a source editor.
struct SourceEditorAttributes
{
    static constexpr int kDefaultKnobSize = 60;
    static constexpr int kDefaultSidechainKnobSize = 30;
    static constexpr unsigned int kDefaultKnobsPerRow = 4;
    static constexpr unsigned int kMaxKnobsPerRow = 255;
    static constexpr int kDefaultBgMargin = 15;
    static constexpr int kDefaultMargin = 10;
    static constexpr juce::uint32 kDefaultZoneColour = 0xff2b2b2bu;

    /// sources: the editor's `nb-src`. Bad lists raise CException.
    SourceEditorAttributes(const rapidxml::xml_node<>& node, const rapidxml::xml_node<>* style,
                           const DeclarativeUI::SShared& shared, unsigned int sources);

    int knobSize = kDefaultKnobSize;
    int sidechainKnobSize = kDefaultSidechainKnobSize;
    int spaceBetweenKnobs = 0;
    std::uint8_t maxKnobPerRow = kDefaultKnobsPerRow;
    int bgMargin = kDefaultBgMargin;
    int margin = kDefaultMargin;
    juce::Colour sidechainZoneBgColour{kDefaultZoneColour};
    /// Shared with the drop zones, which read the current colours.
    std::shared_ptr<std::vector<juce::Colour>> srcColours = std::make_shared<std::vector<juce::Colour>>();
    std::vector<std::string> srcTooltips;
    std::vector<std::uint8_t> srcDisplayed;
    std::vector<bool> srcBipolar;
};

/// One source that modulates a destination, as a routing variant reports it.
struct ModulationAssignment
{
    std::uint8_t source = 0;
    int amountId = -1;
    int activationId = -1;
    bool hasActivation = false;
    std::uint8_t sidechainSource = 0;
    int sidechainAmountId = -1;
    int sidechainActivationId = -1;
    bool hasSidechainActivation = false;
    bool hasSidechain = false;
    int zoneLinkId = -1;
    bool zoneLink = false;
};

/// The pop-up below a modulation destination: one amount knob per source
/// that modulates it, in the source's colour, optional sidechain knobs and
/// placeholder cells. While a source is dragged over the destination it
/// previews the new assignment and offers sidechain drop zones. The
/// routing variants decide where the parameters live. Message thread only.
class SourceEditorBase : public IModulationEditor,
                         public SourceEditorAttributes,
                         public DeclarativeUI::ISmartComponentListener,
                         public juce::DragAndDropTarget
{
public:
    struct Row
    {
        ModulationAssignment record;
        juce::Colour colour;
        juce::Colour sidechainColour;
        bool edited = false;
    };

    enum TimerId : int
    {
        kHoverSignalTimer = 2,
        kLeftSignalTimer = 3,
        kShowEntryTimer = 4,
    };
    static constexpr int kSignalDelayMs = 100;
    static constexpr juce::uint32 kNoSidechainColour = 0xff0000ffu;
    static constexpr std::uint8_t kInactiveAlpha = 51;
    static constexpr float kTentativeAmount = 0.625f;
    static constexpr float kNeutralAmount = 0.5f;

    SourceEditorBase(const rapidxml::xml_node<>& node, const std::string& name,
                     DeclarativeUI::SShared& shared);
    ~SourceEditorBase() override;

    // ---- What the routing variants provide ---------------------------------------------------
    virtual std::vector<ModulationAssignment> GetAssignedSources(int destination) = 0;
    virtual bool IsActivated(int /*source*/, int /*destination*/) { return true; }
    virtual bool IsSourceFree(int source);
    virtual std::string GetSourceTooltip(int source, int destination);
    virtual bool IsSidechainActivated(int /*source*/, int /*destination*/) { return true; }
    virtual std::optional<int> AssignSource(int source, int destination) = 0;
    virtual std::optional<int> AssignSidechain(int source, int destination, int sidechainSource) = 0;
    virtual void ResetAmount(int amountId) = 0;
    virtual void ClearParam(int paramId) = 0;
    virtual void CleanUpSidechain(int source, int destination) = 0;
    virtual void ShowEntryOnOwner(const Row& row);
    virtual void ClearOwnerDisplay();

    void OpenForOwner() override;
    /// A source dropped on the owner's destination (or on this editor over it):
    /// assigns the pair, then shows the owner's rows with the new amount.
    void CommitDrop(int source);
    void RefreshEntries();
    void RefreshColours();

    // ---- The drag preview, driven by the drop targets ------------------------------------------
    bool previewFlag = false;
    bool keepLayout = false;
    std::uint8_t draggedSource = 0;
    std::optional<int> editedAmount;
    /// The source held over a row's sidechain zone, assigned if it is dropped there.
    std::optional<int> pendingSidechainSource;

    const std::vector<Row>& GetRows() const { return mRows; }
    /// The amount knobs, sidechain knobs and drop zones are equally many.
    bool ControlListsMatch() const;
    const std::vector<SoftKnob*>& GetAmountKnobs() const { return mAmountKnobs; }
    const std::vector<SoftKnob*>& GetSidechainKnobs() const { return mSidechainKnobs; }
    const std::vector<SidechainDropZone*>& GetDropZones() const { return mDropZones; }
    DeclarativeUI::SmartComponent* GetBackground() const { return mBackground; }

    void RegisterDestination(int destination, ModulationDragDest* dest);
    void ShowSourceOnDestinations(int destination, int source, int amountId);
    void ClearSourceOnDestinations(int destination);
    bool IsSourceBipolar(int source) const;

    void UpdateAfterChildrenLoading() override;
    void setVisible(bool visible) override;
    void Hide() override;
    void timerCallback(int timerId) override;
    void OnMouseEnterGroup(const juce::MouseEvent& event) override;
    void OnMouseExitGroup(const juce::MouseEvent& event) override;
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* component,
                                    const juce::MouseEvent& event) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* component,
                                   const juce::MouseEvent& event) override;

    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDragExit(const SourceDetails& details) override;
    void itemDropped(const SourceDetails& details) override;

protected:
    /// Suppressed editors never open (the matrix variant while a source or destination is selected).
    bool suppressed = false;

private:
    struct Metrics
    {
        int knob = 0;
        int sidechain = 0;
        int gap = 0;
        int margin = 0;
        int bgMargin = 0;
    };
    Metrics Scaled() const;
    void FullLayout(const std::vector<DeclarativeUI::SmartComponent*>& placeholders, bool equal);
    void QuickLayout(const std::vector<DeclarativeUI::SmartComponent*>& placeholders);
    void PlaceRow(std::size_t index, int x, int y,
                  const std::vector<DeclarativeUI::SmartComponent*>& placeholders);
    void PlaceSidechainZone(std::size_t index, int x, int y);
    void ColourKnob(SoftKnob& knob, juce::Colour colour);
    void EmitHoveredAssignment();
    void CleanUpSidechains();
    int RowOfKnob(const DeclarativeUI::SmartComponent* component) const;

    std::vector<SoftKnob*> mAmountKnobs;
    std::vector<SoftKnob*> mSidechainKnobs;
    std::vector<SidechainDropZone*> mDropZones;
    std::vector<DeclarativeUI::SmartComponent*> mPlaceholders;
    DeclarativeUI::SmartComponent* mBackground = nullptr;
    float mBackgroundBorder = 0.0f;
    float mBackgroundCorner = 0.0f;
    std::vector<Row> mRows;
    std::optional<std::size_t> mHoveredRow;
    std::uint8_t mHoveredSource = 0;
    std::uint8_t mHoveredSidechainSource = 0;
    bool mSidechainValid = true;
    std::map<int, std::vector<ModulationDragDest*>> mDestinations;

    boost::signals2::signal<void(int, int)> mSrcAssignedToCurrentDst;
    boost::signals2::signal<void(int)> mOneAmountIsHovered;
    boost::signals2::signal<void(int, int)> mSrcIsEdited;
    boost::signals2::signal<void(int, int)> mEditedModAmountId;
    boost::signals2::signal<void(int, int)> mEditedModAmountDestId;
    boost::signals2::signal<void(int)> mEditedModAmountSrc;
};

} // namespace Quenmar::JuceQuenmarLib
