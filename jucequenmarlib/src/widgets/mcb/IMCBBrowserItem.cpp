#include "widgets/mcb/IMCBBrowserItem.h"

#include <cmath>

#include "DeclarativeCore/AttributeTable.h"
#include "DeclarativeCore/SShared.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "MultiColumnBrowser/MCBItemLooks.h"
#include "Utils/XMLUtils.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr const char* kListNamesAttribute = "list-names";
constexpr const char* kListNameSeparators = ";";
constexpr const char* kListNamesLogCategory = "GUI";

/// The node's own attribute, else its predefined style's; empty when neither has it.
std::string AttributeText(const Button::Node& node, const DeclarativeUI::SShared& shared, const char* name)
{
    const auto* attribute = XMLUtils::FindAttribute(name, &node, shared.GetPredefinedStyleNode(&node));
    return attribute != nullptr ? std::string(attribute->value(), attribute->value_size()) : std::string();
}

juce::Colour ReadOptionalColour(const Button::Node& node, const char* name,
                                const DeclarativeUI::SShared& shared)
{
    const std::string text = AttributeText(node, shared, name);
    return text.empty() ? kButtonUnsetColour : juce::Colour(shared.ReadColour(text));
}

bool IsSet(juce::Colour colour)
{
    return colour != kButtonUnsetColour;
}

/// The template's font, size, justification and text style, not its bounds:
/// a row is laid out from its own place, and the template's text box would
/// move and cut the row's text. The size is the template's at scale 1 made
/// this row's pixels, since the two may read different GUI scales (a list's
/// own template copy sits outside the window).
void CopyTextLook(const TextDrawable& from, TextDrawable& to)
{
    const float unscaledSize = from.GetScaledFontSize() / from.GetScale();
    to.SetFont(from.GetFont());
    to.SetFontSize(unscaledSize * to.GetScale());
    to.SetJustification(from.GetJustification());
    to.SetCaseMode(from.GetCaseMode());
    to.SetCharSpacing(from.GetCharSpacing());
    to.SetUnderline(from.GetUnderline());
    to.SetGlow(from.GetGlow());
    to.SetEllipsize(from.GetEllipsize());
    to.SetLayoutMode(from.GetLayoutMode());
    to.SetFittedMaxLines(from.GetFittedMaxLines());
    to.SetFittedMaxAmount(from.GetFittedMaxAmount());
    to.SetAutoReduceFontSize(from.GetAutoReduceFontSize());
}

} // namespace

IMCBBrowserItem::IMCBBrowserItem(const std::string& name)
    : Button(name, true), ISmartComponentListener(name + "_Listener")
{
}

IMCBBrowserItem::~IMCBBrowserItem() = default;

void IMCBBrowserItem::SetSelected(bool on)
{
    SetToggleState(on);
    mIsSelected = on;
}

void IMCBBrowserItem::ReadItemAttributes(const Node& node, const DeclarativeUI::SShared& shared)
{
    mListNames = shared.GetAttributeAsList(&node, shared.GetPredefinedStyleNode(&node), kListNamesAttribute,
                                           kListNameSeparators);
    if (mListNames.empty())
        QUENMAR_LOG(kListNamesLogCategory, LogLevel::Debug, "Mandatory attribute ", kListNamesAttribute,
                    " not found or is empty for component : ", getName().toStdString());
    mToggle = GetToggleAttribute(node, shared);
    SetToggleAttributes(mToggle);
    mOnText = mToggle.textColourActive;
    mOnBackground = mToggle.backgroundColourActive;
    mPreSelectedColours.mText = ReadOptionalColour(node, "text-color-pre-selected", shared);
    mPreSelectedColours.mBackground = ReadOptionalColour(node, "bg-color-pre-selected", shared);
    mPreSelectedColours.mBorder = ReadOptionalColour(node, "border-color-pre-selected", shared);
    mPreSelectedColours.mSet = IsSet(mPreSelectedColours.mText) || IsSet(mPreSelectedColours.mBackground) ||
                               IsSet(mPreSelectedColours.mBorder);
    if (HasIconFlag(node, nullptr, shared))
        SetIconAttributes(GetIconAttribute(node, shared));
    if (HasSwitchFlag(node, nullptr, shared))
    {
        SwitchAttributes record = GetSwitch();
        GetSwitchAttributes(shared, node, record);
        SetSwitch(record);
    }
}

const AttributeTable& IMCBBrowserItem::GetItemBaseTable()
{
    static const AttributeTable table = []
    {
        AttributeTable built("button", Button::GetButtonTable());
        const auto colourRow = [&built](const char* name, juce::Colour PreSelectedColours::*colour)
        {
            built.Add(name, AttributeDesc(
                                AttributeValue(kButtonUnsetColour),
                                [colour](const AttributesHolder& holder)
                                {
                                    const auto& item = static_cast<const IMCBBrowserItem&>(holder);
                                    return AttributeValue(item.mPreSelectedColours.*colour);
                                },
                                [colour](AttributesHolder& holder, const AttributeValue& value)
                                {
                                    // The set flag stays as the description left it.
                                    auto& item = static_cast<IMCBBrowserItem&>(holder);
                                    item.mPreSelectedColours.*colour = value.AsColour();
                                }));
        };
        colourRow("text-color-pre-selected", &PreSelectedColours::mText);
        colourRow("bg-color-pre-selected", &PreSelectedColours::mBackground);
        colourRow("border-color-pre-selected", &PreSelectedColours::mBorder);
        return built;
    }();
    return table;
}

void IMCBBrowserItem::CopyItemBaseFrom(const IMCBBrowserItem& other)
{
    mSubMenuIconTemplate = other.mSubMenuIconTemplate;
    mDeleteIconTemplate = other.mDeleteIconTemplate;
    mPreSelectedColours = other.mPreSelectedColours;
    mListNames = other.mListNames;
    SetReportsClicks(other.GetReportsClicks());
}

void IMCBBrowserItem::SetOnBackgroundColour(juce::Colour colour)
{
    // Copies take the toggle attributes and selection reapplies the on
    // colour: both keep the declared colour unless they change with it.
    mToggle.backgroundColourActive = colour;
    mOnBackground = colour;
    SetActiveBackgroundColour(colour);
}

void IMCBBrowserItem::CopyFromTemplate(const IMCBBrowserItem& rowTemplate)
{
    mToggle = rowTemplate.mToggle;
    mOnText = rowTemplate.mOnText;
    mOnBackground = rowTemplate.mOnBackground;
    SetOffTextColour(rowTemplate.GetOffTextColour());
    SetToggleAttributes(mToggle);
    ApplyStateTextColours(GetToggleState());
    CopyTextLook(rowTemplate.GetTextPart(), GetTextPart());
    Button::UpdateAfterChildrenLoading();
    mSubMenuIconTemplate = rowTemplate.mSubMenuIconTemplate;
    mDeleteIconTemplate = rowTemplate.mDeleteIconTemplate;
}

void IMCBBrowserItem::InitFromTemplate(const IMCBBrowserItem& rowTemplate, long row,
                                       juce::Point<float> separatorSize)
{
    LayoutFromTemplate(rowTemplate, separatorSize);
    setName(row == -1 ? rowTemplate.getName() : rowTemplate.getName() + "_" + juce::String(row));
    CopyFromTemplate(rowTemplate);
}

void IMCBBrowserItem::LayoutFromTemplate(const IMCBBrowserItem& rowTemplate, juce::Point<float> separatorSize)
{
    using MultiColumnBrowser::MCBItemLooks::Bounds;
    const float scale = GetComponentScale();
    const int perLine = mOwner != nullptr ? mOwner->GetItemsPerLine() : 1;
    const auto area = rowTemplate.getBounds();
    const Bounds placed = MultiColumnBrowser::MCBItemLooks::LayoutRow(
        {area.getX(), area.getY(), area.getWidth(), area.getHeight()}, scale, static_cast<int>(mRow), perLine,
        separatorSize.x, separatorSize.y);
    setBounds(placed.mX, placed.mY, placed.mWidth, placed.mHeight);
    if (mSubMenuIcon != nullptr && mSubMenuIconTemplate != nullptr)
        PlaceIcon(*mSubMenuIcon, *mSubMenuIconTemplate, scale);
    if (mDeleteIcon != nullptr && mDeleteIconTemplate != nullptr)
        PlaceIcon(*mDeleteIcon, *mDeleteIconTemplate, scale);
}

void IMCBBrowserItem::PlaceIcon(DeclarativeUI::SmartComponent& icon,
                                const DeclarativeUI::SmartComponent& iconTemplate, float scale)
{
    const auto b = iconTemplate.getBounds();
    icon.setBounds(static_cast<int>(b.getX() * scale), static_cast<int>(b.getY() * scale),
                   static_cast<int>(std::floor(b.getWidth() * scale)),
                   static_cast<int>(std::floor(b.getHeight() * scale)));
    // The row lays its children out again from what it recorded of them.
    icon.UpdateLayoutInParent();
}

DeclarativeUI::SmartComponent* IMCBBrowserItem::CreateIcon(const std::string& suffix,
                                                           const DeclarativeUI::SmartComponent& iconTemplate)
{
    auto icon = std::make_unique<DeclarativeUI::SmartComponent>(getName().toStdString() + suffix);
    auto* added = AddSmartChild(std::move(icon));
    addAndMakeVisible(added);
    added->ShareGuiScale(IDrawable::FindScaleSource(this));
    // The template declares the icon's picture and colours; a bare component would draw nothing.
    added->CopyAttributes(iconTemplate);
    // The template is declared at scale 1 and kept out of the window: its
    // bounds are this row's only at scale 1, and an unscaled icon would
    // stand out of a zoomed row.
    PlaceIcon(*added, iconTemplate, GetComponentScale());
    // The template may be hidden; whether the icon shows is the caller's choice.
    added->setVisible(true);
    return added;
}

void IMCBBrowserItem::CreateIcons(const IMCBBrowserItem& /*rowTemplate*/, bool isLeaf, bool removable)
{
    if (mSubMenuIconTemplate != nullptr && !isLeaf && mSubMenuIcon == nullptr)
    {
        mSubMenuIcon = CreateIcon(kSubMenuIconSuffix, *mSubMenuIconTemplate);
        mSubMenuIcon->setVisible(false);
    }
    const bool soundDesign = mOwner != nullptr && mOwner->IsSoundDesignMode();
    if (mDeleteIconTemplate != nullptr && removable && (!mIsFactory || soundDesign) && mDeleteIcon == nullptr)
    {
        mDeleteIcon = CreateIcon(kDeleteIconSuffix, *mDeleteIconTemplate);
        mDeleteIcon->AddListener(this);
        mDeleteIcon->setVisible(false);
    }
}

void IMCBBrowserItem::ApplyPreSelectedColours(const IMCBBrowserItem& rowTemplate)
{
    const PreSelectedColours& colours = rowTemplate.mPreSelectedColours;
    if (IsSet(colours.mText))
        SetOnTextColour(colours.mText);
    if (IsSet(colours.mBackground))
        SetActiveBackgroundColour(colours.mBackground);
    if (IsSet(colours.mBorder))
        SetActiveBorderColour(colours.mBorder);
}

void IMCBBrowserItem::ApplySelectedColours(const IMCBBrowserItem& rowTemplate)
{
    if (IsSet(rowTemplate.mOnText))
        SetOnTextColour(rowTemplate.mOnText);
    if (IsSet(rowTemplate.mOnBackground))
        SetActiveBackgroundColour(rowTemplate.mOnBackground);
    if (IsSet(rowTemplate.mToggle.borderColourActive))
        SetActiveBorderColour(rowTemplate.mToggle.borderColourActive);
}

void IMCBBrowserItem::ApplyState(const IMCBBrowserItem& rowTemplate, int state, long /*row*/)
{
    if (mSubMenuIcon != nullptr)
        mSubMenuIcon->setVisible(false);
    switch (state)
    {
    case kNormal:
        SetSelected(false);
        break;
    case kPreSelected:
        if (!rowTemplate.mPreSelectedColours.mSet)
            break;
        ApplyPreSelectedColours(rowTemplate);
        if (mSubMenuIcon != nullptr)
            mSubMenuIcon->setVisible(true);
        SetToggleState(true);
        break;
    case kSelected:
    case kSelectedAndPreSelected:
        ApplySelectedColours(rowTemplate);
        if (mSubMenuIcon != nullptr)
            mSubMenuIcon->setVisible(state == kSelectedAndPreSelected);
        SetSelected(true);
        break;
    default:
        break;
    }
}

void IMCBBrowserItem::UpdateAfterChildrenLoading()
{
    const std::string name = getName().toStdString();
    if (mSubMenuIconTemplate == nullptr)
        mSubMenuIconTemplate = FindChild(name + kSubMenuIconSuffix, true);
    if (mDeleteIconTemplate == nullptr)
        mDeleteIconTemplate = FindChild(name + kDeleteIconSuffix, true);
    // The row's clicks are browser actions (mouse up); its listeners do not hear them as clicks.
    SetReportsClicks(false);
    Button::UpdateAfterChildrenLoading();
}

juce::Image IMCBBrowserItem::GetStateImage(bool on) const
{
    return Button::GetStateImage(on && mIsSelected);
}

void IMCBBrowserItem::mouseEnter(const juce::MouseEvent& event)
{
    const bool soundDesign = mOwner != nullptr && mOwner->IsSoundDesignMode();
    if (mDeleteIcon != nullptr && (!mIsFactory || soundDesign))
        mDeleteIcon->setVisible(true);
    if (mOwner != nullptr)
        mOwner->OnRowMouseEnter(event);
    Button::mouseEnter(event);
}

void IMCBBrowserItem::mouseExit(const juce::MouseEvent& event)
{
    if (mDeleteIcon != nullptr &&
        mDeleteIcon->getBounds().contains(event.getEventRelativeTo(this).getPosition()))
        return;
    if (mDeleteIcon != nullptr)
        mDeleteIcon->setVisible(false);
    Button::mouseExit(event);
}

void IMCBBrowserItem::mouseDown(const juce::MouseEvent& event)
{
    if (event.getNumberOfClicks() <= 1)
        Button::mouseDown(event);
}

void IMCBBrowserItem::mouseUp(const juce::MouseEvent& event)
{
    SmartComponent::mouseUp(event);
    if (event.getNumberOfClicks() > 1)
        return;
    SetToggleState(true);
    if (mOwner != nullptr)
        mOwner->OnItemClicked(mOwner->GetListIndex(), mRow);
}

void IMCBBrowserItem::mouseDoubleClick(const juce::MouseEvent& /*event*/)
{
    if (mOwner != nullptr)
        mOwner->OnItemDoubleClicked(true);
}

void IMCBBrowserItem::onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                              const juce::MouseEvent& event)
{
    if (component == mDeleteIcon && mDeleteIcon != nullptr && !event.mouseWasDraggedSinceMouseDown() &&
        mOwner != nullptr)
        mOwner->RequestRemove(mOwner->GetListIndex(), mRow);
}

void IMCBBrowserItem::onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* component,
                                                 const juce::MouseEvent& /*event*/)
{
    if (component != mDeleteIcon)
        return;
    // The pointer left the row for its own icon: the row keeps its hover look.
    SetSimulatedHover(true);
    if (GetRepaintsOnMouseActivity())
        repaint();
}

void IMCBBrowserItem::onSmartComponentMouseExit(DeclarativeUI::SmartComponent* component,
                                                const juce::MouseEvent& event)
{
    if (component != mDeleteIcon)
        return;
    SetSimulatedHover(false);
    if (GetRepaintsOnMouseActivity())
        repaint();
    mouseExit(event);
}

} // namespace Quenmar::JuceQuenmarLib
