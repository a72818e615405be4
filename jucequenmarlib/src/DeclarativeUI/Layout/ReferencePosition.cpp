#include "DeclarativeUI/Layout/ReferencePosition.h"

#include <algorithm>
#include <cmath>

#include "DeclarativeCore/SShared.h"
#include "DeclarativeUI/SmartComponent.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "stlutils/NumberText.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

using DeclarativeUI::SmartComponent;

constexpr const char* kGuiCategory = "gui";
constexpr const char* kAttrX = "rf-x";
constexpr const char* kOldX = "custom-comp-x";
constexpr const char* kAttrY = "rf-y";
constexpr const char* kOldY = "custom-comp-y";
constexpr const char* kAttrAlignment = "rf-alignment";
constexpr const char* kOldAlignment = "custom-comp-placement";
constexpr const char* kAttrPadding = "rf-padding-alignment";
constexpr const char* kOldPadding = "padding-around-comp";
constexpr const char* kAttrChangePosition = "rf-change-comp-pos";
constexpr const char* kOldChangePosition = "change-comp-pos";
constexpr const char* kObsoleteXRel = "custom-comp-x-rel";
constexpr const char* kObsoleteYRel = "custom-comp-y-rel";
constexpr const char* kBadAlignment = "bad alignment syntax for reference position: ";
constexpr int kIntMaximum = 2147483647;
constexpr int kFloatDecimals = 6;
constexpr float kHalf = 0.5f;

/// The current name when present, else the older one (warned), else none.
const char* ChooseName(const XMLUtils::Node* element, const XMLUtils::Node* style, const char* current,
                       const char* older, const std::string& owner)
{
    if (XMLUtils::FindAttribute(current, element, style) != nullptr)
        return current;
    if (XMLUtils::FindAttribute(older, element, style) == nullptr)
        return nullptr;
    QUENMAR_LOG(kGuiCategory, LogLevel::Warning, "Old xml parameter used for component ", owner, ": replace ",
                older, " by ", current);
    return older;
}

/// An obsolete relative padding: the nearest integer, the alignment centred.
bool ReadObsoletePadding(const XMLUtils::Node* element, const XMLUtils::Node* style, const char* name,
                         const std::string& owner, const DeclarativeUI::SShared& shared,
                         std::int32_t& padding)
{
    const XMLUtils::Attribute* attribute = XMLUtils::FindAttribute(name, element, style);
    if (attribute == nullptr)
        return false;
    padding = static_cast<std::int32_t>(
        std::lround(XMLUtils::Detail::Evaluate(attribute, shared.GetDoubleConstants())));
    QUENMAR_LOG(kGuiCategory, LogLevel::Warning, "Old xml parameter used for component ", owner, ": replace ",
                name, " by alignment and padding.");
    return true;
}

void ReadCoordinate(const XMLUtils::Node* element, const XMLUtils::Node* style, const char* current,
                    const char* older, const std::string& owner, const DeclarativeUI::SShared& shared,
                    float& value)
{
    if (const char* name = ChooseName(element, style, current, older, owner))
        value = static_cast<float>(XMLUtils::Detail::Evaluate(XMLUtils::FindAttribute(name, element, style),
                                                              shared.GetDoubleConstants()));
}

std::string Quoted(const std::string& text)
{
    return kBadAlignment + std::string("\"") + text + "\"";
}

std::string FloatText(float value)
{
    return FormatFixed(static_cast<double>(value), kFloatDecimals);
}

/// The reference's top-left corner in the coordinates of the component's parent.
juce::Point<float> ReferenceOrigin(const SmartComponent& component, const SmartComponent& reference)
{
    const juce::Component* parent = component.getParentComponent();
    return parent->getLocalPoint(reference.getParentComponent(), reference.getPosition()).toFloat();
}

} // namespace

void ReferencePosition::ReadReferenceAttributes(const Node* element, const Node* style,
                                                const std::string& ownerName,
                                                const DeclarativeUI::SShared& shared)
{
    if (ReadObsoletePadding(element, style, kObsoleteXRel, ownerName, shared, mPaddingX))
        mAlignment = kCentred;
    ReadCoordinate(element, style, kAttrX, kOldX, ownerName, shared, mX);
    if (ReadObsoletePadding(element, style, kObsoleteYRel, ownerName, shared, mPaddingY))
        mAlignment = kCentred;
    ReadCoordinate(element, style, kAttrY, kOldY, ownerName, shared, mY);
    if (const char* name = ChooseName(element, style, kAttrAlignment, kOldAlignment, ownerName))
    {
        mAlignment = ParseAlignment(XMLUtils::GetRequiredAttribute(shared, name, element, style, ownerName));
        if (mAlignment != kNoAlignment && (mX != kUnset || mY != kUnset))
            QUENMAR_THROW(ownerName + " : " + kAttrAlignment + " is not compatible with rf-{x|y}[-rel]");
        const char* padding = ChooseName(element, style, kAttrPadding, kOldPadding, ownerName);
        const int value = padding == nullptr
                              ? 0
                              : XMLUtils::GetIntAttributeWithMax(padding, element, style, 0,
                                                                 shared.GetDoubleConstants(), kIntMaximum);
        mPaddingX = value;
        mPaddingY = value;
    }
    const char* change = ChooseName(element, style, kAttrChangePosition, kOldChangePosition, ownerName);
    mChangeComponentPosition = change == nullptr || XMLUtils::GetBoolAttribute(change, element, style, true,
                                                                               shared.GetDoubleConstants());
}

std::int32_t ReferencePosition::ParseAlignmentItem(char side, char second)
{
    const bool outside = second == 'O';
    switch (side)
    {
    case 'T':
        return outside ? kTopOutside : kTopInside;
    case 'B':
        return outside ? kBottomOutside : kBottomInside;
    case 'L':
        return outside ? kLeftOutside : kLeftInside;
    case 'R':
        return outside ? kRightOutside : kRightInside;
    default:
        QUENMAR_THROW(Quoted(std::string{side, second}));
    }
}

std::int32_t ReferencePosition::ParseAlignment(const std::string& text)
{
    if (text == "0")
        return kNoAlignment;
    if (text.empty())
        QUENMAR_THROW(Quoted(text));
    std::size_t p = 0;
    std::int32_t code = kCentred;
    if (text[0] == 'C')
        p = 1;
    else
    {
        if (text.size() < 2)
            QUENMAR_THROW(Quoted(text));
        code = ParseAlignmentItem(text[0], text[1]);
        p = 2;
    }
    if (p >= text.size() || text[p] == 'C')
        return code;
    if (p + 1 >= text.size())
        QUENMAR_THROW(Quoted(text));
    return code | ParseAlignmentItem(text[p], text[p + 1]);
}

void ReferencePosition::ResolveReferences(SmartComponent& root)
{
    for (const std::string& name : mReferenceNames)
    {
        SmartComponent* found = root.FindChild(name, true);
        if (found == nullptr)
            QUENMAR_THROW("[SmartComponent] Mandatory child " + name + " not found");
        mReferences[name] = found;
        mReferenceName = name;
    }
}

SmartComponent* ReferencePosition::FindReference() const
{
    const auto found = mReferences.find(mReferenceName);
    return found == mReferences.end() ? nullptr : found->second;
}

void ReferencePosition::ComputePositionFromAlignment(SmartComponent& component)
{
    const SmartComponent* reference = FindReference();
    const juce::Component* parent = component.getParentComponent();
    if (reference == nullptr || parent == nullptr)
        return;
    const juce::Point<float> origin = ReferenceOrigin(component, *reference);
    const float rx = origin.x;
    const float ry = origin.y;
    const auto rw = static_cast<float>(reference->getWidth());
    const auto rh = static_cast<float>(reference->getHeight());
    const auto w = static_cast<float>(component.getWidth());
    const auto h = static_cast<float>(component.getHeight());
    const float scale = component.GetComponentScale();
    const float px = scale * static_cast<float>(mPaddingX);
    const float py = scale * static_cast<float>(mPaddingY);
    float y = ry + rh * kHalf - h * kHalf;
    switch (mAlignment == kNoAlignment ? kCentred : mAlignment & kVerticalMask)
    {
    case kTopOutside:
        y = ry - h + py;
        break;
    case kTopInside:
        y = ry + rh - h + py;
        break;
    case kBottomOutside:
        y = ry + rh - py;
        break;
    case kBottomInside:
        y = ry - py;
        break;
    default:
        break;
    }
    float x = rx + rw * kHalf - w * kHalf;
    switch (mAlignment == kNoAlignment ? kCentred : mAlignment & kHorizontalMask)
    {
    case kLeftOutside:
        x = rx - w + px;
        break;
    case kLeftInside:
        x = rx + rw - w + px;
        break;
    case kRightInside:
        x = rx - px;
        break;
    case kRightOutside:
        x = rx + rw - px;
        break;
    default:
        break;
    }
    const auto pw = static_cast<float>(parent->getWidth());
    const auto ph = static_cast<float>(parent->getHeight());
    mY = y < 0.0f ? 0.0f : std::min(y, ph - h);
    mX = x < 0.0f ? 0.0f : std::min(x, pw - w);
}

void ReferencePosition::InitRefPosition(SmartComponent& component)
{
    const SmartComponent* reference = FindReference();
    const juce::Component* parent = component.getParentComponent();
    if (reference == nullptr || parent == nullptr)
        return;
    const int w = component.getWidth();
    const int h = component.getHeight();
    if (mAlignment == kNoAlignment)
    {
        if (mX == kUnset && mY == kUnset)
        {
            const juce::Point<float> origin = ReferenceOrigin(component, *reference);
            mX = origin.x;
            mY = origin.y - static_cast<float>(h);
        }
        else
            mExplicitPosition = true;
    }
    else
        ComputePositionFromAlignment(component);
    const int pw = parent->getWidth();
    const int ph = parent->getHeight();
    const std::string referenceName = reference->getName().toStdString();
    if (!(mX >= 0.0f))
        QUENMAR_THROW("Component not well positionned - x:" + FloatText(mX));
    if (static_cast<float>(w) + mX > static_cast<float>(pw))
        QUENMAR_THROW("Component too large - x:" + FloatText(mX) + " w:" + std::to_string(w) +
                      " pw:" + std::to_string(pw) + " for component " + referenceName);
    if (!(mY >= 0.0f))
        QUENMAR_THROW("Component not well positionned - y:" + FloatText(mY));
    if (static_cast<float>(h) + mY > static_cast<float>(ph))
        QUENMAR_THROW("Component too high - y:" + FloatText(mY) + " h:" + std::to_string(h) +
                      " ph:" + std::to_string(ph) + " for component " + referenceName);
    mX /= static_cast<float>(pw);
    mY /= static_cast<float>(ph);
}

void ReferencePosition::ApplyOnLayout(SmartComponent& component)
{
    const juce::Component* parent = component.getParentComponent();
    if (mReferences.empty() || parent == nullptr)
        return;
    const auto pw = static_cast<float>(parent->getWidth());
    const auto ph = static_cast<float>(parent->getHeight());
    // A parent not laid out yet has no size to take fractions of.
    if (!mExplicitPosition && pw > 0.0f && ph > 0.0f)
    {
        ComputePositionFromAlignment(component);
        mX /= pw;
        mY /= ph;
    }
    if (mChangeComponentPosition)
        component.setTopLeftPosition(static_cast<int>(pw * mX), static_cast<int>(ph * mY));
}

} // namespace Quenmar::JuceQuenmarLib
