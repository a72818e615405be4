#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeCore/Slots.h"
#include "DeclarativeUI/ISmartComponentListener.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
} // namespace DeclarativeUI

/// Links the parameters of one list that carry the same group number (0: in
/// no group): a change copies the value to the others of its group, or in
/// offset mode moves them by the same amount. Message thread only.
class ViewLinkedGroup : public DeclarativeUI::ISmartComponentListener,
                        public DeclarativeUI::IViewControlled,
                        public DeclarativeUI::Slots
{
public:
    enum Mode : std::int32_t
    {
        kCopy = 0,
        kOffset = 1,
    };
    enum class SuspendModifier : std::int32_t
    {
        None = 0,
        Alt = 1,
        CtrlCmd = 2,
        Shift = 3,
    };

    ViewLinkedGroup(const std::string& title, DeclarativeUI::IParameterControllerGenerator* generator,
                    const std::vector<int>& ids);

    /// The creator of "view_linked_group".
    static std::unique_ptr<ViewLinkedGroup>
    Create(const rapidxml::xml_node<>& element, const std::string& title, DeclarativeUI::SShared& registry);

    void SetMode(int mode);
    void UpdateViewFromModel(int paramId) override;
    /// Slot "ChangeGroupValue"; a position outside the list is ignored.
    void ChangeGroupValue(int position, int group);
    void SuspendLinks(int value) { mSuspended = value > 0; }

    const std::vector<std::pair<int, int>>& GetGroups() const { return mGroups; }
    const std::vector<std::pair<int, float>>& GetOffsets() const { return mOffsets; }

private:
    bool IsSuspended() const;
    /// The change to pass on; in offset mode the changed member's position follows it.
    float Change(int paramId, float value);

    std::int32_t mMode = kCopy;
    std::vector<std::pair<int, int>> mGroups;
    std::vector<std::pair<int, float>> mOffsets;
    bool mUpdating = false;
    SuspendModifier mSuspendModifier = SuspendModifier::None;
    bool mSuspended = false;
};

} // namespace Quenmar::JuceQuenmarLib
