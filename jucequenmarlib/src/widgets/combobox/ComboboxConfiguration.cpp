// How a combo box is configured: its XML attributes, the display order and
// its text syntax, excluded, disabled and renamed values, sub-menus, and the
// attribute table "combobox".

#include <algorithm>
#include <limits>
#include <map>

#include "DeclarativeCore/AttributeRows.h"
#include "error/CException.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "stlutils/utils.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "graphics/AColour.h"
#include "widgets/ParameterWidgetBinding.h"
#include "widgets/ParamTooltipManager.h"
#include "widgets/combobox/Combobox.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr const char* kGuiCategory = "gui";
constexpr const char* kOriginSetDisplayOrder = "Quenmar::JuceQuenmarLib::Combobox::SetDisplayOrder";
constexpr const char* kOriginAddSubMenu = "Quenmar::JuceQuenmarLib::Combobox::AddSubMenu";
constexpr const char* kOriginAttributes = "Quenmar::JuceQuenmarLib::Combobox::SetComboboxAttributes";

/// The pairs "value text,shown text" separated by ";"; the pairs that do not
/// split into exactly two pieces are handed to bad.
template <class Bad> std::map<std::string, std::string> ParseRenamedPairs(const std::string& text, Bad bad)
{
    std::map<std::string, std::string> pairs;
    for (const std::string& pair : stlutils::Split(text, ";"))
    {
        const std::vector<std::string> parts = stlutils::Split(pair, ",");
        if (parts.size() != 2)
        {
            bad(pair);
            continue;
        }
        pairs[parts[0]] = parts[1];
    }
    return pairs;
}

} // namespace

// ---- Creation
// ---------------------------------------------------------------------------------------------------

std::unique_ptr<DeclarativeUI::SmartComponent> Combobox::Create(const Node& node, const std::string& name,
                                                                DeclarativeUI::SShared& shared)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    std::vector<int> ids{binding.id};
    bool single = true;
    bool additional = false;
    const auto main = std::find(binding.titles.begin(), binding.titles.end(), "main-param");
    if (main != binding.titles.end())
    {
        single = false;
        ids = {binding.ids[static_cast<std::size_t>(main - binding.titles.begin())]};
        const auto second = std::find(binding.titles.begin(), binding.titles.end(), "additional-param");
        if (second != binding.titles.end())
        {
            ids.push_back(binding.ids[static_cast<std::size_t>(second - binding.titles.begin())]);
            additional = true;
        }
    }
    auto box = std::make_unique<Combobox>(name, binding.generator, ids);
    box->SetComboboxAttributes(node, shared, binding, single);
    if (additional)
    {
        box->CheckParamDiscreteCount(ids[1], 2);
        box->mHasAdditionalParameter = true;
    }
    return box;
}

void Combobox::SetComboboxAttributes(const Node& node, DeclarativeUI::SShared& shared,
                                     const DeclarativeUI::ParametersAttributes& binding, bool singleParameter)
{
    const Node* style = shared.GetPredefinedStyleNode(&node);
    const ExpressionHashConstants& constants = shared.GetDoubleConstants();
    const std::string name = GetTitle();
    auto find = [&](const char* attribute) { return XMLUtils::FindAttribute(attribute, &node, style); };
    auto text = [&](const XMLUtils::Attribute* attribute)
    { return shared.ResolveConstants(std::string(attribute->value(), attribute->value_size())); };
    auto boolean = [&](const char* attribute, bool fallback)
    { return XMLUtils::GetBoolAttribute(attribute, &node, style, fallback, constants); };

    DeclarativeUI::ParametersAttributes::InitFromNode(node, name, shared, binding, *this, singleParameter);
    InitMidiAssignables(shared.GetMidiAssignmentManager(), this);
    InitFromXML(node, shared);
    mItemHeight = XMLUtils::GetIntAttributeWithMax("item-height", &node, style, mItemHeight, constants,
                                                   std::numeric_limits<int>::max());
    mHeader = boolean("header", mHeader);
    mUsesIcon = boolean("uses-icon", mUsesIcon);
    if (mUsesIcon)
        if (const XMLUtils::Attribute* active = find("bg-active-color"))
            mActiveBackgroundColour = AColour::ColourFromXmlAttribute(active, shared);
    if (const XMLUtils::Attribute* header = find("header-name"))
        if (std::string value = text(header); !value.empty())
            mHeaderName = std::move(value);

    const XMLUtils::Attribute* order = find("display-order");
    const XMLUtils::Attribute* excluded = find("exclude-elements");
    if (order != nullptr && excluded != nullptr)
        throw CException(name + ": display-order and exclude-elements are not compatible", kOriginAttributes,
                         0);
    if (order != nullptr)
        SetDisplayOrder(text(order));
    else if (excluded != nullptr)
        SetExcludedElements(stlutils::Split(text(excluded), ","));
    if (const XMLUtils::Attribute* disabled = find("disable-elements"))
        if (const std::vector<std::string> texts = stlutils::Split(text(disabled), ","); !texts.empty())
            SetDisabledElements(texts);
    if (const XMLUtils::Attribute* renamed = find("renamed-elements"))
    {
        if (const std::string value = text(renamed); !value.empty())
        {
            const std::map<std::string, std::string> pairs = ParseRenamedPairs(
                value, [&name](const std::string&)
                { throw CException(name + ": renamed-elements badly formatted", kOriginAttributes, 0); });
            const std::vector<std::string>& texts = GetParameterController(-1).GetTextArray();
            for (const auto& [valueText, shown] : pairs)
                if (std::find(texts.begin(), texts.end(), valueText) == texts.end())
                    QUENMAR_THROW(name + ": renamed-elements: '" + valueText + "' not found in text array.");
            mReplacementTexts = std::unordered_map<std::string, std::string>(pairs.begin(), pairs.end());
            UpdateTextValue();
        }
    }
    for (const Node* child = node.first_node("submenu"); child != nullptr;
         child = child->next_sibling("submenu"))
    {
        const XMLUtils::Attribute* title = XMLUtils::FindAttribute("title", child, nullptr);
        const XMLUtils::Attribute* childOrder = XMLUtils::FindAttribute("display-order", child, nullptr);
        const std::string titleText = title == nullptr ? std::string() : text(title);
        const std::string orderText = childOrder == nullptr ? std::string() : text(childOrder);
        if (!titleText.empty() && !orderText.empty())
            AddSubMenu(titleText, orderText);
    }
    mShowPopup = boolean("show-popup", mShowPopup);
    mUpdateSelectedText = boolean("update-selected-text", mUpdateSelectedText);
    mForceNotify = boolean("force-notify-param", mForceNotify);
    mAlignPopupRight = boolean("align-popup-right", mAlignPopupRight);
    ParamTooltipManager::AddComponent(*this, *this, shared.GetTooltipManager(), binding);
}

// ---- Display order
// ---------------------------------------------------------------------------------------------------

void Combobox::ThrowBadOrder(const std::string& text, const std::string& suffix, const char* origin) const
{
    throw CException("display-order " + text + " attribute on component " + GetTitle() + suffix, origin, 0);
}

std::vector<std::string> Combobox::ExpandOrder(const std::string& text, bool refuseNegative,
                                               const char* origin) const
{
    std::vector<std::string> pieces = stlutils::Split(text, "_");
    std::vector<std::pair<int, int>> ranges;
    for (const std::string& piece : pieces)
    {
        const std::size_t dash = piece.find('-');
        if (dash == std::string::npos)
            continue;
        ranges.emplace_back(std::stoi(piece.substr(0, dash)), std::stoi(piece.substr(dash + 1)));
    }
    for (const auto& [first, last] : ranges)
    {
        const std::string written = std::to_string(first) + "-" + std::to_string(last);
        const auto found = std::find(pieces.begin(), pieces.end(), written);
        // A descending range (5-3) is outside the syntax: refused as not well formed.
        if (found == pieces.end() || last < first || (refuseNegative && (first < 0 || last < 0)))
            ThrowBadOrder(text, " not well formed", origin);
        std::vector<std::string> expanded;
        for (int value = first; value <= last; ++value)
            expanded.push_back(std::to_string(value));
        const auto at = pieces.erase(found);
        pieces.insert(at, expanded.begin(), expanded.end());
    }
    return pieces;
}

void Combobox::SetDisplayOrder(const std::string& text)
{
    const std::vector<std::string> pieces = ExpandOrder(text, false, kOriginSetDisplayOrder);
    if (pieces.size() > static_cast<std::size_t>(ValueCount()))
        ThrowBadOrder(text, " not well formed (idxVstX_idxVstY_...)", kOriginSetDisplayOrder);
    std::vector<int> order;
    order.reserve(pieces.size());
    for (const std::string& piece : pieces)
        order.push_back(std::stoi(piece));
    SetDisplayOrder(order);
}

void Combobox::SetDisplayOrder(const std::vector<int>& order)
{
    const int count = ValueCount();
    std::fill(mParamToDisplay.begin(), mParamToDisplay.end(), -1);
    std::fill(mDisplayToParam.begin(), mDisplayToParam.end(), -1);
    mDisplayCount = 0;
    for (std::size_t position = 0; position < order.size(); ++position)
    {
        const int index = order[position];
        if (index < 0 || index >= count)
            throw CException("display-order attribute on component " + GetTitle() +
                                 " out of order for indexParam " +
                                 std::to_string(static_cast<std::uint32_t>(index)),
                             kOriginSetDisplayOrder, 0);
        if (position >= static_cast<std::size_t>(count))
            throw CException("display-order attribute on component " + GetTitle() +
                                 " out of order for indexDisplay " + std::to_string(position),
                             kOriginSetDisplayOrder, 0);
        mParamToDisplay[static_cast<std::size_t>(index)] = static_cast<int>(position);
        mDisplayToParam[position] = index;
        mDisplayCount = static_cast<std::uint32_t>(position + 1);
    }
    mMainCount = mDisplayCount;
    UpdateViewFromModel(-1);
}

void Combobox::SetExcludedElements(const std::vector<std::string>& texts)
{
    const std::vector<std::string>& values = GetParameterController(-1).GetTextArray();
    for (const std::string& text : texts)
        if (std::find(values.begin(), values.end(), text) == values.end())
            QUENMAR_THROW(GetTitle() + ": exclude-elements: '" + text + "' not found in text array.");
    std::vector<int> order;
    for (std::size_t index = 0; index < values.size(); ++index)
        if (std::find(texts.begin(), texts.end(), values[index]) == texts.end())
            order.push_back(static_cast<int>(index));
    SetDisplayOrder(order);
}

void Combobox::SetDisabledElements(const std::vector<std::string>& texts)
{
    const std::vector<std::string>& values = GetParameterController(-1).GetTextArray();
    for (const std::string& text : texts)
        if (std::find(values.begin(), values.end(), text) == values.end())
            QUENMAR_THROW(GetTitle() + ": disable-elements: '" + text + "' not found in text array.");
    for (std::size_t index = 0; index < values.size() && index < mDisabled.size(); ++index)
        if (std::find(texts.begin(), texts.end(), values[index]) != texts.end())
            mDisabled[index] = true;
}

void Combobox::AddSubMenu(const std::string& title, const std::string& displayOrder)
{
    SubMenu record{title, {}, true};
    const int count = ValueCount();
    for (const std::string& piece : ExpandOrder(displayOrder, true, kOriginAddSubMenu))
    {
        const int index = std::stoi(piece);
        if (index < 0 || index >= count)
            ThrowBadOrder(displayOrder, " out of order for indexParam " + std::to_string(index),
                          kOriginAddSubMenu);
        const std::uint32_t position = mDisplayCount;
        if (position >= static_cast<std::uint32_t>(count))
            ThrowBadOrder(displayOrder, " out of order for indexDisplay " + std::to_string(position),
                          kOriginAddSubMenu);
        record.mPositions.push_back(static_cast<int>(position));
        mParamToDisplay[static_cast<std::size_t>(index)] = static_cast<int>(position);
        mDisplayToParam[position] = index;
        ++mDisplayCount;
    }
    mSubMenus.push_back(std::move(record));
}

// ---- Texts shown in the view
// --------------------------------------------------------------------------------------

void Combobox::AddRenamedElements(const std::string& text)
{
    if (text.empty())
        return;
    const std::string name = GetTitle();
    AddMainViewReplacementText(
        ParseRenamedPairs(text,
                          [&name](const std::string& pair)
                          {
                              QUENMAR_LOG(kGuiCategory, LogLevel::Error, QUENMAR_HERE, "Combobox ",
                                          ::Quenmar::MakeNamedValue("getName()", name),
                                          " received a badly formatted replacement text: ", pair);
                          }));
}

void Combobox::AddMainViewReplacementText(const std::map<std::string, std::string>& replacements)
{
    const std::vector<std::string>& values = GetParameterController(-1).GetTextArray();
    for (const auto& [valueText, shown] : replacements)
    {
        if (std::find(values.begin(), values.end(), valueText) == values.end())
        {
            QUENMAR_LOG(kGuiCategory, LogLevel::Error, QUENMAR_HERE, "Combobox ",
                        ::Quenmar::MakeNamedValue("getName()", GetTitle()),
                        " received a non valid replacement text: ", valueText);
            continue;
        }
        mReplacementTexts[valueText] = shown;
        UpdateTextValue();
    }
}

// ---- Attribute table
// ------------------------------------------------------------------------------------------------

namespace
{

AttributeTable BuildComboboxTable()
{
    AttributeTable table("combobox", DeclarativeUI::SmartComponent::GetSmartTable());
    AddWidgetRow<Combobox>(
        table, "header", true, [](const Combobox& box) { return box.mHeader; },
        [](Combobox& box, const AttributeValue& value) { box.mHeader = value.AsBool(); });
    AddWidgetRow<Combobox>(
        table, "header-name", std::string(), [](const Combobox& box) { return box.mHeaderName; },
        [](Combobox& box, const AttributeValue& value) { box.mHeaderName = value.AsString(); });
    AddWidgetRow<Combobox>(
        table, "show-popup", true, [](const Combobox& box) { return box.mShowPopup; },
        [](Combobox& box, const AttributeValue& value) { box.mShowPopup = value.AsBool(); });
    AddWidgetRow<Combobox>(
        table, "uses-icon", false, [](const Combobox& box) { return box.mUsesIcon; },
        [](Combobox& box, const AttributeValue& value) { box.mUsesIcon = value.AsBool(); });
    AddWidgetRow<Combobox>(
        table, "bg-active-color", juce::Colour(ComboboxView::kUnsetColour),
        [](const Combobox& box) { return box.mActiveBackgroundColour; },
        [](Combobox& box, const AttributeValue& value) { box.mActiveBackgroundColour = value.AsColour(); });
    AddWidgetRow<Combobox>(
        table, "default-text", std::string(), [](const Combobox& box) { return box.GetDefaultText(); },
        [](Combobox& box, const AttributeValue& value) { box.SetDefaultText(value.AsString()); });
    AddWidgetRow<Combobox>(
        table, "item-height", std::int64_t{-1},
        [](const Combobox& box) { return std::int64_t{box.mItemHeight}; },
        [](Combobox& box, const AttributeValue& value) { box.mItemHeight = value.ToIntChecked(); });
    return table;
}

} // namespace

const AttributeTable& Combobox::GetComboboxTable()
{
    static const AttributeTable table = BuildComboboxTable();
    return table;
}

} // namespace Quenmar::JuceQuenmarLib
