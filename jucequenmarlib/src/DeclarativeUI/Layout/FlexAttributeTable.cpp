// The run-time attribute table of the flex container: the widget base's rows
// plus its layout settings. Setting a row changes only the setting (and, for
// the direction and the wrap, the axis row): the next trigger lays out.

#include <functional>
#include <string>

#include "DeclarativeCore/AttributeDesc.h"
#include "DeclarativeCore/AttributeTable.h"
#include "DeclarativeUI/Layout/Flex.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

/// A row over one of the flex box's enumerations, as its number.
template <class Enum>
void AddBoxRow(AttributeTable& table, std::string_view name, Enum juce::FlexBox::*member, bool selectsAxis)
{
    table.Add(name, AttributeDesc(
                        AttributeValue(static_cast<std::int64_t>(0)),
                        [member](const AttributesHolder& holder) -> AttributeValue
                        {
                            const Flex& flex = static_cast<const Flex&>(holder);
                            return AttributeValue(static_cast<std::int64_t>(flex.GetFlexBox().*member));
                        },
                        [member, selectsAxis](AttributesHolder& holder, const AttributeValue& value)
                        {
                            Flex& flex = static_cast<Flex&>(holder);
                            flex.GetFlexBox().*member = static_cast<Enum>(value.ToIntChecked());
                            if (selectsAxis)
                                flex.SelectAxisInfo();
                        }));
}

AttributeTable BuildFlexTable(const std::string& name)
{
    AttributeTable table(name, SmartComponent::GetSmartTable());
    AddBoxRow(table, "direction", &juce::FlexBox::flexDirection, true);
    AddBoxRow(table, "wrap", &juce::FlexBox::flexWrap, true);
    AddBoxRow(table, "vertical-align", &juce::FlexBox::alignContent, false);
    AddBoxRow(table, "align-items", &juce::FlexBox::alignItems, false);
    AddBoxRow(table, "horizontal-align", &juce::FlexBox::justifyContent, false);
    table.AddMember<Flex>("ignore-visible-state", &Flex::mIgnoreVisibleState, false);
    table.AddMember<Flex>("ignore-own-visible-state", &Flex::mIgnoreOwnVisibleState, false);
    table.AddMember<Flex>("force-scale-resize", &Flex::mForceChildrenScaleResize, true);
    table.AddMember<Flex>("adapt-to-children-length", &Flex::mAdaptToChildrenLength, false);
    table.AddMember<Flex>("animate-resize", &Flex::mAnimateResize, false);
    table.AddMember<Flex>("animation-duration", &Flex::mAnimationDurationMs,
                          Flex::kDefaultAnimationDurationMs);
    table.AddMember<Flex>("easing-type", &Flex::mEasingType, Flex::kDefaultEasingType);
    table.AddMember<Flex>("animation-frames-per-second", &Flex::mAnimationFramesPerSecond,
                          Flex::kDefaultFramesPerSecond);
    return table;
}

} // namespace

const AttributeTable& Flex::GetAttributeTable() const
{
    // Built once and shared by every Flex; named after the first asker's axis.
    static const AttributeTable table = BuildFlexTable(IsColumn() ? "flex-vertical" : "flex-horizontal");
    return table;
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
