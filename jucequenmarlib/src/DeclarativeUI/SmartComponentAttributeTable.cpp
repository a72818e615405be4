#include <mutex>

#include "DeclarativeCore/AttributeDesc.h"
#include "DeclarativeCore/AttributeRows.h"
#include "DeclarativeCore/AttributeTable.h"
#include "DeclarativeCore/DeclarativeConstants.h"
#include "DeclarativeUI/SmartComponent.h"

namespace Quenmar::JuceQuenmarLib
{

void AttributeDesc::MakeStringAttribute(AttributeTable& table, const std::string& name)
{
    using DeclarativeUI::SmartComponent;
    table.Add(name, AttributeDesc(
                        std::string(),
                        [name](const AttributesHolder& holder) -> AttributeValue
                        { return static_cast<const SmartComponent&>(holder).GetImagePath(name); },
                        [name](AttributesHolder& holder, const AttributeValue& value)
                        { static_cast<SmartComponent&>(holder).SetImagePath(name, value.AsString(), 1); }));
}

} // namespace Quenmar::JuceQuenmarLib

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

/// 64/255 as the float the component keeps.
constexpr float kDefaultThreshold = SmartComponent::kDefaultAlphaHitTestThreshold;

const SmartComponent& Of(const AttributesHolder& holder)
{
    return static_cast<const SmartComponent&>(holder);
}
SmartComponent& Of(AttributesHolder& holder)
{
    return static_cast<SmartComponent&>(holder);
}

/// A row over a plain integer member: stored and repainted only when it changes.
void AddIntMember(AttributeTable& table, std::string_view name, std::int32_t SmartComponent::*member,
                  std::int64_t defaultValue)
{
    AddWidgetRow<SmartComponent>(
        table, name, defaultValue,
        [member](const SmartComponent& c) { return static_cast<std::int64_t>(c.*member); },
        [member](SmartComponent& c, const AttributeValue& value)
        {
            const int converted = value.ToIntChecked();
            if (c.*member == converted)
                return;
            c.*member = converted;
            c.repaint();
        });
}

void AddBoolMember(AttributeTable& table, std::string_view name, bool SmartComponent::*member,
                   bool defaultValue)
{
    AddWidgetRow<SmartComponent>(
        table, name, defaultValue, [member](const SmartComponent& c) { return c.*member; },
        [member](SmartComponent& c, const AttributeValue& value)
        {
            const bool converted = value.AsBool();
            if (c.*member == converted)
                return;
            c.*member = converted;
            c.repaint();
        });
}

void AddFloatMember(AttributeTable& table, std::string_view name, float SmartComponent::*member,
                    float defaultValue)
{
    AddWidgetRow<SmartComponent>(
        table, name, static_cast<double>(defaultValue),
        [member](const SmartComponent& c) { return static_cast<double>(c.*member); },
        [member](SmartComponent& c, const AttributeValue& value)
        {
            const float converted = value.ToFloatChecked();
            if (c.*member == converted)
                return;
            c.*member = converted;
            c.repaint();
        });
}

/// A colour of one part of a look.
template <class Look, class Get, class Set>
void AddLookColour(AttributeTable& table, std::string_view name, Look look, Get get, Set set)
{
    AddWidgetRow<SmartComponent>(
        table, name, juce::Colour(SmartComponent::kUnsetColour),
        [look, get](const SmartComponent& c) { return get(look(const_cast<SmartComponent&>(c))); },
        [look, set](SmartComponent& c, const AttributeValue& value)
        {
            set(look(c), value.AsColour());
            c.repaint();
        });
}

AttributeTable BuildSmartTable()
{
    AttributeTable table("SmartComponent", ADrawable::GetTable());
    table.AddPart("hover-",
                  PartAccessor([](const AttributesHolder& holder) -> const AttributesHolder&
                               { return const_cast<SmartComponent&>(Of(holder)).GetHoverDrawable(); },
                               [](AttributesHolder& holder) -> AttributesHolder&
                               { return Of(holder).GetHoverDrawable(); }),
                  ADrawable::GetTable());
    table.AddPart("disable-",
                  PartAccessor([](const AttributesHolder& holder) -> const AttributesHolder&
                               { return const_cast<SmartComponent&>(Of(holder)).GetDisabledDrawable(); },
                               [](AttributesHolder& holder) -> AttributesHolder&
                               { return Of(holder).GetDisabledDrawable(); }),
                  ADrawable::GetTable());

    AddWidgetRow<SmartComponent>(
        table, "title", std::string(),
        [](const SmartComponent& c) { return AttributeValue(std::cref(c.GetTitle())); },
        [](SmartComponent& c, const AttributeValue& value)
        {
            c.SetTitle(value.AsString());
            c.setName(juce::String::fromUTF8(value.AsString().c_str()));
        },
        AttributeDesc::kNotCopied);
    AddWidgetRow<SmartComponent>(
        table, "x", std::int64_t{0},
        [](const SmartComponent& c) { return static_cast<std::int64_t>(c.getX()); },
        [](SmartComponent& c, const AttributeValue& v) { c.setTopLeftPosition(v.ToIntChecked(), c.getY()); });
    AddWidgetRow<SmartComponent>(
        table, "y", std::int64_t{0},
        [](const SmartComponent& c) { return static_cast<std::int64_t>(c.getY()); },
        [](SmartComponent& c, const AttributeValue& v) { c.setTopLeftPosition(c.getX(), v.ToIntChecked()); });
    AddWidgetRow<SmartComponent>(
        table, "w", std::int64_t{0},
        [](const SmartComponent& c) { return static_cast<std::int64_t>(c.getWidth()); },
        [](SmartComponent& c, const AttributeValue& v) { c.SetWidth(v.ToIntChecked()); });
    AddWidgetRow<SmartComponent>(
        table, "h", std::int64_t{0},
        [](const SmartComponent& c) { return static_cast<std::int64_t>(c.getHeight()); },
        [](SmartComponent& c, const AttributeValue& v) { c.SetHeight(v.ToIntChecked()); });
    for (const std::string_view image : {kAttrBgImage, kAttrBgImageHover, kAttrDisableBgImage})
        AttributeDesc::MakeStringAttribute(table, std::string(image));
    AddFloatMember(table, kAttrBgImageMarginX, &SmartComponent::mBgImageMarginX, 0.0f);
    AddFloatMember(table, kAttrBgImageMarginY, &SmartComponent::mBgImageMarginY, 0.0f);
    AddBoolMember(table, kAttrBgImageCorners, &SmartComponent::mBgImageCorners, false);
    AddLookColour(
        table, kAttrHoverColor, [](SmartComponent& c) -> ADrawable& { return c.GetHoverDrawable(); },
        [](ADrawable& d) { return d.GetBackground().GetColour(); },
        [](ADrawable& d, juce::Colour colour) { d.SetBackgroundColour(colour); });
    AddWidgetRow<SmartComponent>(
        table, kAttrDisable, false, [](const SmartComponent& c) { return c.IsDisabled(); },
        [](SmartComponent& c, const AttributeValue& v) { c.setEnabled(!v.AsBool()); });
    AddWidgetRow<SmartComponent>(
        table, kAttrTooltip, std::string(),
        [](const SmartComponent& c) { return AttributeValue(std::cref(c.mTooltip)); },
        [](SmartComponent& c, const AttributeValue& v)
        {
            if (c.mTooltip == v.AsString())
                return;
            c.mTooltip = v.AsString();
            c.repaint();
        });
    AddWidgetRow<SmartComponent>(
        table, kAttrReactToMouseWhenDisabled, false,
        [](const SmartComponent& c) { return c.GetReactToMouseWhenDisabled(); },
        [](SmartComponent& c, const AttributeValue& v) { c.SetReactToMouseWhenDisabled(v.AsBool()); });
    auto disabledLook = [](SmartComponent& c) -> ADrawable& { return c.GetDisabledDrawable(); };
    AddLookColour(
        table, kAttrBgDisableColor, disabledLook, [](ADrawable& d) { return d.GetBackground().GetColour(); },
        [](ADrawable& d, juce::Colour colour) { d.SetBackgroundColour(colour); });
    AddLookColour(
        table, kAttrTextDisableColor, disabledLook, [](ADrawable& d) { return d.GetTextPart().GetColour(); },
        [](ADrawable& d, juce::Colour colour) { d.SetTextColour(colour); });
    AddLookColour(
        table, kAttrBorderDisableColor, disabledLook,
        [](ADrawable& d) { return d.GetBorderPart().GetColour(); },
        [](ADrawable& d, juce::Colour colour) { d.SetBorderColour(colour); });
    AddWidgetRow<SmartComponent>(
        table, kAttrUrl, std::string(),
        [](const SmartComponent& c) { return AttributeValue(std::cref(c.GetUrl())); },
        [](SmartComponent& c, const AttributeValue& v) { c.SetUrl(v.AsString()); });
    AddIntMember(table, kAttrTooltipDelayMs, &SmartComponent::mTooltipDelayMs,
                 SmartComponent::kDefaultTooltipDelayMs);
    AddBoolMember(table, kAttrCheckBounds, &SmartComponent::mCheckBounds, true);
    AddWidgetRow<SmartComponent>(
        table, kAttrShouldSaveBounds, true, [](const SmartComponent& c) { return c.GetShouldSaveBounds(); },
        [](SmartComponent& c, const AttributeValue& v) { c.SetShouldSaveBounds(v.AsBool()); });
    AddWidgetRow<SmartComponent>(
        table, kAttrAlphaHitTest, true, [](const SmartComponent& c) { return !c.mAlphaHitTestOff; },
        [](SmartComponent& c, const AttributeValue& v) { c.mAlphaHitTestOff = !v.AsBool(); });
    AddFloatMember(table, kAttrAlphaHitTestThreshold, &SmartComponent::mAlphaHitTestThreshold,
                   kDefaultThreshold);
    AddWidgetRow<SmartComponent>(
        table, kAttrInterceptMouse, true,
        [](const SmartComponent& c)
        {
            bool self = false;
            bool children = false;
            c.getInterceptsMouseClicks(self, children);
            return self;
        },
        [](SmartComponent& c, const AttributeValue& v)
        {
            bool self = false;
            bool children = false;
            c.getInterceptsMouseClicks(self, children);
            c.setInterceptsMouseClicks(v.AsBool(), children);
        });
    AddWidgetRow<SmartComponent>(
        table, kAttrAllowClickOnChildren, false,
        [](const SmartComponent& c)
        {
            bool self = false;
            bool children = false;
            c.getInterceptsMouseClicks(self, children);
            return children;
        },
        [](SmartComponent& c, const AttributeValue& v)
        {
            bool self = false;
            bool children = false;
            c.getInterceptsMouseClicks(self, children);
            c.setInterceptsMouseClicks(self, v.AsBool());
        });
    AddWidgetRow<SmartComponent>(
        table, kAttrHide, false, [](const SmartComponent& c) { return !c.isVisible(); },
        [](SmartComponent& c, const AttributeValue& v) { c.CloseOrOpen(v.AsBool() ? 1 : 0); });
    AddWidgetRow<SmartComponent>(
        table, kAttrIsResizing, true,
        [](const SmartComponent& c) { return c.GetResizeMode() != SmartComponent::kResizeNone; },
        [](SmartComponent& c, const AttributeValue& v)
        { c.SetResizeMode(v.AsBool() ? SmartComponent::kResizeProportional : SmartComponent::kResizeNone); });
    AddWidgetRow<SmartComponent>(
        table, kAttrUsingScale, false,
        [](const SmartComponent& c) { return c.GetResizeMode() == SmartComponent::kResizeUsingScale; },
        [](SmartComponent& c, const AttributeValue& v)
        {
            if (v.AsBool())
                c.SetResizeMode(SmartComponent::kResizeUsingScale);
        });
    AddWidgetRow<SmartComponent>(
        table, kAttrUsingDesktopScale, false,
        [](const SmartComponent& c) { return c.GetResizeMode() == SmartComponent::kResizeUsingDesktopScale; },
        [](SmartComponent& c, const AttributeValue& v)
        {
            if (v.AsBool())
                c.SetResizeMode(SmartComponent::kResizeUsingDesktopScale);
        });
    AddWidgetRow<SmartComponent>(
        table, kAttrSaveBufferToImage, false,
        [](const SmartComponent& c) { return c.getCachedComponentImage() != nullptr; },
        [](SmartComponent& c, const AttributeValue& v) { c.setBufferedToImage(v.AsBool()); });
    AddWidgetRow<SmartComponent>(
        table, kAttrIsOpaque, false, [](const SmartComponent& c) { return c.isOpaque(); },
        [](SmartComponent& c, const AttributeValue& v) { c.setOpaque(v.AsBool()); });
    AddWidgetRow<SmartComponent>(
        table, kAttrFitHeightToText, false, [](const SmartComponent& c) { return c.GetFitHeightToText(); },
        [](SmartComponent& c, const AttributeValue& v) { c.SetFitHeightToText(v.AsBool()); });
    AddWidgetRow<SmartComponent>(
        table, kAttrFitWidthToText, false, [](const SmartComponent& c) { return c.GetFitWidthToText(); },
        [](SmartComponent& c, const AttributeValue& v) { c.SetFitWidthToText(v.AsBool()); });
    AddWidgetRow<SmartComponent>(
        table, kAttrPaddingForFitToText, std::int64_t{0},
        [](const SmartComponent& c) { return static_cast<std::int64_t>(c.GetPaddingForFitToText()); },
        [](SmartComponent& c, const AttributeValue& v) { c.SetPaddingForFitToText(v.ToIntChecked()); });
    AddIntMember(table, kAttrFlex.mWord, &SmartComponent::mFlex, -1);
    AddIntMember(table, kAttrFlexOrder.mWord, &SmartComponent::mFlexOrder, 0);
    AddIntMember(table, kAttrFlexMarginLeft.mWord, &SmartComponent::mFlexMarginLeft, 0);
    AddIntMember(table, kAttrFlexMarginRight.mWord, &SmartComponent::mFlexMarginRight, 0);
    AddIntMember(table, kAttrFlexMarginTop.mWord, &SmartComponent::mFlexMarginTop, 0);
    AddIntMember(table, kAttrFlexMarginBottom.mWord, &SmartComponent::mFlexMarginBottom, 0);
    AddIntMember(table, kAttrMinWidth.mWord, &SmartComponent::mMinWidth, 0);
    AddIntMember(table, kAttrMinHeight.mWord, &SmartComponent::mMinHeight, 0);
    AddIntMember(table, kAttrMaxWidth.mWord, &SmartComponent::mMaxWidth, -1);
    AddIntMember(table, kAttrMaxHeight.mWord, &SmartComponent::mMaxHeight, -1);
    AddIntMember(table, kAttrAlignSelf, &SmartComponent::mAlignSelf, 0);
    AddBoolMember(table, kAttrForceScaleResize, &SmartComponent::mForceScaleResize, true);
    AddWidgetRow<SmartComponent>(
        table, kAttrBringToFrontOnClick, false,
        [](const SmartComponent& c) { return c.isBroughtToFrontOnMouseClick(); },
        [](SmartComponent& c, const AttributeValue& v) { c.setBroughtToFrontOnMouseClick(v.AsBool()); });
    AddWidgetRow<SmartComponent>(
        table, "juceRepaintOnMouseActivity", false,
        [](const SmartComponent& c) { return c.GetRepaintsOnMouseActivity(); },
        [](SmartComponent& c, const AttributeValue& v) { c.SetRepaintsOnMouseActivity(v.AsBool()); });
    return table;
}

} // namespace

const AttributeTable& SmartComponent::GetSmartTable()
{
    // Built once, on first use from any thread.
    static const AttributeTable table = BuildSmartTable();
    return table;
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
