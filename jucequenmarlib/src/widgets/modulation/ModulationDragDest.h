#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/Layout/MouseEnterGroup.h"
#include "DeclarativeUI/SmartComponent.h"
#include "widgets/modulation/ModulationEditor.h"

namespace Quenmar::JuceQuenmarLib
{

class SourceEditorBase;
class WithModulationDisplay;

/// What makes a panel area a modulation destination: resting on it opens
/// the source editor for its destination index, dragging a source over it
/// assigns the source tentatively (kept on drop, taken back on exit), and
/// the editors show a source's modulation on the modulation displays of the
/// sliders inside it. Message thread only.
class ModulationDragDest : public juce::DragAndDropTarget,
                           public DeclarativeUI::MouseEnterGroup,
                           public IModulationEditor::OwnerComp
{
public:
    /// owner: the component that carries the mix-in; null raises CException.
    ModulationDragDest(DeclarativeUI::SmartComponent* owner, const rapidxml::xml_node<>& node,
                       const std::string& componentName, DeclarativeUI::SShared& shared);

    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDragEnter(const SourceDetails& details) override;
    void itemDragMove(const SourceDetails&) override {}
    void itemDragExit(const SourceDetails& details) override;
    void itemDropped(const SourceDetails& details) override;
    bool shouldDrawDragImageWhenOver() override { return true; }

    /// Finds the source editor and the modulation displays and registers with the editor.
    void InitSourceEditorRef();
    void ShowModulation(int amountId, std::optional<int> activationId, juce::Colour colour, bool bipolar);
    virtual void HideModulation();

    bool IsHovered() const override { return mHovered; }
    int GetIndex() const override { return static_cast<int>(mDestinationIndex); }
    juce::Rectangle<int> GetBounds() const override;
    juce::Component& GetComponent() override { return *mOwner; }

    SourceEditorBase* GetSourceEditor() const { return mSourceEditor; }
    const std::vector<WithModulationDisplay*>& GetModulationDisplays() const { return mDisplays; }
    unsigned int GetDestinationIndex() const { return mDestinationIndex; }

    void OnMouseEnterGroup(const juce::MouseEvent& event) override;
    void OnMouseExitGroup(const juce::MouseEvent& event) override;

protected:
    virtual void OnGroupHover(bool /*over*/) {}

private:
    std::string mSourceEditorName;
    SourceEditorBase* mSourceEditor = nullptr;
    DeclarativeUI::SmartComponent* mOwner;
    const DeclarativeUI::SShared* mShared;
    bool mHovered = false;
    unsigned int mDestinationIndex = 0;
    std::vector<WithModulationDisplay*> mDisplays;
};

/// A panel area that is a modulation destination ("modulation_drag_dest").
class ModulationDragDestComponent : public DeclarativeUI::SmartComponent, public ModulationDragDest
{
public:
    static constexpr const char* kMouseIsOverGroupSignal = "MouseIsOverGroup";

    ModulationDragDestComponent(const std::string& name, const rapidxml::xml_node<>& node,
                                DeclarativeUI::SShared& shared);
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    void InitAfterAllGUILoaded() override;
    bool CreateSignal(const std::string& name) override;

protected:
    void OnGroupHover(bool over) override;

private:
    std::unique_ptr<boost::signals2::signal<void(int)>> mMouseIsOverGroup;
};

/// The round zone over a source editor row's sidechain knob: dropping a
/// source there makes it the row's sidechain. Made by the source editor.
class SidechainDropZone : public DeclarativeUI::SmartComponent, public juce::DragAndDropTarget
{
public:
    static constexpr std::uint8_t kHoverAlpha = 128;
    static constexpr float kBorderFraction = 0.05f;
    static constexpr int kAllCorners = 15;

    SidechainDropZone(const std::string& name, SourceEditorBase& editor, int zoneSize,
                      juce::Colour idleColour, std::shared_ptr<std::vector<juce::Colour>> colours);

    void SetRowSource(std::uint8_t source) { mRowSource = source; }
    std::uint8_t GetRowSource() const { return mRowSource; }
    void SetZoneLink(int id, bool flag)
    {
        mZoneLinkId = id;
        mZoneLink = flag;
    }
    void SetZoneBorderColour(juce::Colour colour);
    DeclarativeUI::SmartComponent& GetZone() { return *mZone; }

    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDragEnter(const SourceDetails& details) override;
    void itemDragExit(const SourceDetails& details) override;
    void itemDropped(const SourceDetails& details) override;
    void setVisible(bool visible) override;

private:
    SourceEditorBase& mEditor;
    DeclarativeUI::SmartComponent* mZone = nullptr;
    int mZoneSize;
    juce::Colour mIdleColour;
    std::shared_ptr<std::vector<juce::Colour>> mColours;
    std::uint8_t mRowSource = 0;
    int mZoneLinkId = -1;
    bool mZoneLink = false;
};

} // namespace Quenmar::JuceQuenmarLib
