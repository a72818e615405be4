#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeCore/Signals.h"
#include "DeclarativeCore/Slots.h"
#include "DeclarativeUI/ISmartComponentListener.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
class SmartComponent;
} // namespace DeclarativeUI

/// Sorts elements into up to four groups: each element's discrete parameter
/// holds its group (0 none); in edit mode a click on one of its markers puts
/// it into the current group or takes it out; markers show their group's
/// colour. Message thread only.
class GroupDispatcher : public DeclarativeUI::ISmartComponentListener,
                        public DeclarativeUI::IViewControlled,
                        public DeclarativeUI::Signals,
                        public DeclarativeUI::Slots
{
public:
    using SmartComponent = DeclarativeUI::SmartComponent;
    static constexpr int kGroupCount = 5;
    struct Node
    {
        int paramId = -1;
        std::vector<SmartComponent*> markers;
    };

    /// A node parameter with more values than groups raises CException.
    GroupDispatcher(const std::string& title, DeclarativeUI::IParameterControllerGenerator* generator,
                    std::vector<Node> nodes);
    ~GroupDispatcher() override;

    /// The creator of "group_dispatcher". Faults raise CException.
    static std::unique_ptr<GroupDispatcher>
    Create(const rapidxml::xml_node<>& element, const std::string& title, DeclarativeUI::SShared& registry);

    void SetCurrentGroup(int group);
    void SetEditMode(int mode);
    void ClearGroup(int group);
    void RefreshEmptiness();
    int GroupOf(std::size_t node) const;

    void onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& event) override;
    void UpdateViewFromModel(int paramId) override;

private:
    void SetGroup(const Node& node, int group);
    void ShowMarker(SmartComponent& marker, juce::Colour colour, float size) const;
    void RefreshAll();
    juce::Colour UngroupedColour() const;

    std::vector<Node> mNodes;
    std::array<int, kGroupCount> mCounts{};
    int mCurrentGroup = 0;
    bool mEditMode = false;
    boost::signals2::signal<void(int, int)> mGroupChanged;
    boost::signals2::signal<void(int)> mSelectGroup;
    boost::signals2::signal<void(int)> mGroupIsEmpty;
    boost::signals2::signal<void(int)> mGroupIsNonEmpty;
};

} // namespace Quenmar::JuceQuenmarLib
