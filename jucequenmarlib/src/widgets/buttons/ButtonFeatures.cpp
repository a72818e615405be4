#include "widgets/buttons/ButtonFeatures.h"

#include <algorithm>
#include <cfloat>
#include <climits>

#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "math/ArithmeticExpression.h"
#include "widgets/buttons/BoundButtonSupport.h"
#include "widgets/buttons/IButton.h"
#include "xml/xml_tools.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
using Node = rapidxml::xml_node<>;

std::string ResolvedText(const char* name, const Node* node, const Node* style,
                         const DeclarativeUI::SShared& shared)
{
    const auto* attribute = XMLUtils::FindAttribute(name, node, style);
    if (attribute == nullptr)
        return {};
    return shared.ResolveConstants(std::string(attribute->value(), attribute->value_size()));
}
} // namespace

int ParseFeatureSide(const std::string& text, const std::string& owner)
{
    constexpr int kOneSideLetter = 1;
    return ADrawable::GetSidesFromAttribute(text, owner, kOneSideLetter);
}

// ---- Mouse-over group ------------------------------------------------------------------------------------

WithMouseOverGroup::MouseOverListener::MouseOverListener(IButton& button)
    : MouseEnterGroup(button), mButton(button)
{
}

void WithMouseOverGroup::MouseOverListener::OnMouseEnterGroup(const juce::MouseEvent& /*event*/)
{
    mButton.SetSimulatedHover(true);
    if (mButton.GetRepaintsOnMouseActivity())
        mButton.repaint();
}

void WithMouseOverGroup::MouseOverListener::OnMouseExitGroup(const juce::MouseEvent& /*event*/)
{
    mButton.SetSimulatedHover(false);
    if (mButton.GetRepaintsOnMouseActivity())
        mButton.repaint();
}

void WithMouseOverGroup::SetAttributes(const Node* /*node*/, const Node* /*style*/,
                                       const DeclarativeUI::SShared& /*shared*/)
{
    mListener.reset();
    mListener = std::make_unique<MouseOverListener>(GetButton());
}

// ---- Toggle switch
// -----------------------------------------------------------------------------------------

WithToggleSwitch::WithToggleSwitch()
{
    mShadow.mEnabled = true;
    mShadow.mColour = juce::Colour(0xFF000000u);
    mSwitchHover.SetParentDrawable(&mSwitch);
    mSwitchDisable.SetParentDrawable(&mSwitch);
    mSwitchActive.SetParentDrawable(&mSwitch);
    mSwitchHoverActive.SetParentDrawable(&mSwitchActive);
    mSwitchDisableActive.SetParentDrawable(&mSwitchActive);
}

void WithToggleSwitch::SetAttributes(const Node* node, const Node* style,
                                     const DeclarativeUI::SShared& shared)
{
    IButton& button = GetButton();
    mSwitch.SetRepaintHandler(&button);
    mSwitch.SetParentBounds(button.getLocalBounds().toFloat());
    const std::pair<const char*, ADrawable*> looks[] = {
        {"switch-", &mSwitch},
        {"switch-hover-", &mSwitchHover},
        {"switch-disable-", &mSwitchDisable},
        {"switch-active-", &mSwitchActive},
        {"switch-hover-active-", &mSwitchHoverActive},
        {"switch-disable-active-", &mSwitchDisableActive},
    };
    for (const auto& [prefix, look] : looks)
        look->InitFromXML(node, style, shared, prefix, true);
    ShadowSettings::ReadDropAttributes(mShadow, node, style, shared, "switch-");
    const std::string name = button.getName().toStdString();
    if (const std::string text = ResolvedText("switch-pos", node, style, shared); !text.empty())
        mPosition = ParseFeatureSide(text, name);
    if (const std::string text = ResolvedText("switch-active-pos", node, style, shared); !text.empty())
        mActivePosition = ParseFeatureSide(text, name);
    Place(mSwitch, mPosition);
    Place(mSwitchActive, mActivePosition);
}

void WithToggleSwitch::Place(ADrawable& drawable, int position)
{
    const IButton& button = GetButton();
    const float width = static_cast<float>(button.getWidth());
    const float height = static_cast<float>(button.getHeight());
    const juce::Rectangle<float> bounds = drawable.GetBounds();
    const float w = bounds.getWidth();
    const float h = bounds.getHeight();
    const float margin = std::min((height - h) / 2.0f, (width - w) / 2.0f);
    juce::Point<float> origin;
    if (position == ADrawable::kTop || position == ADrawable::kLeft)
        origin = {margin, margin};
    else if (position == ADrawable::kBottom)
        origin = {margin, height - h - margin};
    else if (position == ADrawable::kRight)
        origin = {width - w - margin, margin};
    drawable.SetBounds({origin.x, origin.y, w, h});
}

void WithToggleSwitch::Layout()
{
    IButton& button = GetButton();
    if (IDrawable::FindScaleSource(&mSwitch) == nullptr)
        mSwitch.SetScaleSource(IDrawable::FindScaleSource(&button.GetMainDrawable()));
    mSwitch.SetParentBounds(button.getLocalBounds().toFloat());
}

ADrawable& WithToggleSwitch::CurrentSwitchDrawable()
{
    const IButton& button = GetButton();
    const bool on = button.GetToggleState();
    if (button.IsDisabled())
        return on ? mSwitchDisableActive : mSwitchDisable;
    if (button.IsHighlighted())
        return on ? mSwitchHoverActive : mSwitchHover;
    return on ? mSwitchActive : mSwitch;
}

void WithToggleSwitch::Paint(juce::Graphics& g)
{
    ADrawable& look = CurrentSwitchDrawable();
    const float scale = IDrawable::FindScale(&look);
    if (mShadow.mEnabled && mShadow.mColour.getAlpha() != 0 && static_cast<int>(scale * mShadow.mRadius) >= 1)
        ShadowSettings::DrawForPath(mShadow, g, look.GetOutlineShape().ToPath(), scale);
    look.Draw(g);
}

// ---- Icon
// ----------------------------------------------------------------------------------------------------

void WithIcon::InitParents()
{
    // The icon takes its font and colours from the button's label unless it has its own.
    mIcon.SetParentDrawable(&GetButton().GetMainDrawable().GetTextPart());
    mIconHover.SetParentDrawable(&mIcon);
    mIconDisable.SetParentDrawable(&mIcon);
    mIconActive.SetParentDrawable(&mIcon);
    mIconHoverActive.SetParentDrawable(&mIconActive);
    mIconDisableActive.SetParentDrawable(&mIconActive);
}

void WithIcon::SetAttributes(const Node* node, const Node* style, const DeclarativeUI::SShared& shared)
{
    InitParents();
    const std::pair<const char*, TextDrawable*> icons[] = {
        {"icon-", &mIcon},
        {"icon-hover-", &mIconHover},
        {"icon-disable-", &mIconDisable},
        {"icon-active-", &mIconActive},
        {"icon-hover-active-", &mIconHoverActive},
        {"icon-disable-active-", &mIconDisableActive},
    };
    for (const auto& [prefix, icon] : icons)
        icon->InitFromXML(node, style, shared, prefix, false);
    const std::string element(node->name(), node->name_size());
    if (const auto* linked = XMLUtils::FindAttribute("icon-linked-text-colors", node, style))
        mLinkedTextColours = xml_tools::AttributeToBool(linked, element);
    if (const std::string text = ResolvedText("icon-auto-position", node, style, shared); !text.empty())
    {
        mAutoPosition = ParseFeatureSide(text, GetButton().getName().toStdString());
        if (mAutoPosition == ADrawable::kAllSides)
            QUENMAR_THROW(
                "[WithIcon] Cannot use '1' as a valid icon-auto-position. Must either be 't', 'b', 'l' "
                "or 'r'.");
    }
    mAutoPositionPadding =
        XMLUtils::GetFloatAttributeWithMax("icon-auto-position-padding", node, style, mAutoPositionPadding,
                                           shared.GetDoubleConstants(), FLT_MAX);
}

TextDrawable& WithIcon::CurrentIcon()
{
    const IButton& button = GetButton();
    const bool on = button.GetToggleState();
    if (button.IsDisabled())
        return on ? mIconDisableActive : mIconDisable;
    if (button.IsHighlighted())
        return on ? mIconHoverActive : mIconHover;
    return on ? mIconActive : mIcon;
}

void WithIcon::UpdateIcon()
{
    IButton& button = GetButton();
    TextDrawable& text = button.GetCurrentDrawable().GetTextPart();
    TextDrawable& icon = CurrentIcon();
    if (mLinkedTextColours && icon.GetColour() != text.GetColour())
    {
        icon.SetColour(text.GetColour());
        if (IDrawable::RepaintHandler* handler = IDrawable::FindRepaintHandler(&icon))
            handler->RepaintRequested(icon);
    }
    if (mAutoPosition == 0)
        return;
    const float width = static_cast<float>(button.getWidth());
    const float height = static_cast<float>(button.getHeight());
    const juce::Rectangle<float> whole(0.0f, 0.0f, width, height);
    text.SetBounds(whole);
    icon.SetBounds(whole);
    const juce::Rectangle<float> textSize = text.MeasureText(text.GetDisplayText(), false);
    const juce::Rectangle<float> iconSize = icon.MeasureText(icon.GetDisplayText(), false);
    const float tw = textSize.getWidth();
    const float th = textSize.getHeight();
    const float iw = iconSize.getWidth();
    const float ih = iconSize.getHeight();
    const float padding = std::max(0.0f, button.GetScale() * mAutoPositionPadding);
    const bool horizontal = mAutoPosition == ADrawable::kLeft || mAutoPosition == ADrawable::kRight;
    const float total = horizontal ? tw + iw : th + ih;
    const float span = horizontal ? width : height;
    const float margin = std::max(0.0f, (span - (total + padding)) / 2.0f);
    switch (mAutoPosition)
    {
    case ADrawable::kTop:
        icon.SetBounds({0.0f, margin, width, ih});
        text.SetBounds({0.0f, ih + margin + padding, width, std::min(height - (ih + margin + padding), th)});
        break;
    case ADrawable::kBottom:
        icon.SetBounds({0.0f, height - margin - ih, width, ih});
        text.SetBounds({0.0f, margin, width, std::min(height - 2.0f * margin - ih, th)});
        break;
    case ADrawable::kLeft:
        icon.SetBounds({margin, 0.0f, iw, height});
        text.SetBounds({iw + margin + padding, 0.0f, std::min(width - (iw + margin + padding), tw), height});
        break;
    case ADrawable::kRight:
        icon.SetBounds({width - margin - iw, 0.0f, iw, height});
        text.SetBounds({margin, 0.0f, std::min(width - 2.0f * margin - iw, tw), height});
        break;
    default:
        text.SetBounds(textSize);
        icon.SetBounds(iconSize);
        break;
    }
}

// ---- Step button
// ----------------------------------------------------------------------------------------------

void WithParamIncrement::SetAttributes(const Node* node, const Node* style,
                                       const DeclarativeUI::SShared& shared)
{
    IButton& button = GetButton();
    const std::string name = button.getName().toStdString();
    const DeclarativeUI::IParameterController* controller = BoundButtonSupport::MainController(button);
    if (controller == nullptr)
        QUENMAR_THROW("[WithParamIncrement] " + name + " doesn't control any parameter.");
    if (!controller->IsDiscrete())
        QUENMAR_THROW("[WithParamIncrement] " + name + " doesn't control a discrete parameter.");
    const int count = controller->GetNbValues();
    // The increment is reduced modulo the number of values: without values
    // there is nothing to step through.
    if (count <= 0)
        QUENMAR_THROW("[WithParamIncrement] " + name + " controls a discrete parameter without values.");
    button.SetMonostable(true);
    mIncrement = XMLUtils::GetIntAttributeWithMax("increment", node, style, mIncrement,
                                                  shared.GetDoubleConstants(), INT_MAX) %
                 count;
    if (const auto* wrap = XMLUtils::FindAttribute("wrap", node, style))
        mWrap = xml_tools::AttributeToBool(wrap, std::string(node->name(), node->name_size()));
    const std::vector<std::string> skipped = shared.GetAttributeAsList(node, style, "skip-values", ",");
    if (skipped.empty())
        return;
    mAllowed.assign(static_cast<std::size_t>(count), true);
    for (const std::string& text : skipped)
    {
        const auto index =
            static_cast<unsigned int>(ArithmeticExpression::Evaluate(text, shared.GetDoubleConstants()));
        if (index >= static_cast<unsigned int>(count))
            QUENMAR_THROW("[WithParamIncrement] " + name + ": invalid skipped value " +
                          std::to_string(index) + ". Parameter only has " + std::to_string(count) +
                          " discrete values.");
        mAllowed[index] = false;
    }
    if (std::none_of(mAllowed.begin(), mAllowed.end(), [](bool allowed) { return allowed; }))
        QUENMAR_THROW("[WithParamIncrement] " + name +
                      ": all its values are skipped; at least one must stay selectable.");
}

float WithParamIncrement::GetValueForState(bool state) const
{
    const IButton& button = GetButton();
    const float current = BoundButtonSupport::MainValue(button);
    if (state == !button.GetClickOnMouseDown())
        return current;
    const DeclarativeUI::IParameterController* controller = BoundButtonSupport::MainController(button);
    const int count = controller != nullptr ? controller->GetNbValues() : 0;
    if (count <= 0)
        return current;
    const int index = std::max(0, std::min(static_cast<int>(static_cast<float>(count) * current), count - 1));
    int first = 0;
    int last = count - 1;
    if (!mAllowed.empty())
    {
        first = static_cast<int>(std::find(mAllowed.begin(), mAllowed.end(), true) - mAllowed.begin());
        last = count - 1 -
               static_cast<int>(std::find(mAllowed.rbegin(), mAllowed.rend(), true) - mAllowed.rbegin());
    }
    auto bound = [&](long long candidate)
    {
        if (mWrap)
            return static_cast<int>(((candidate % count) + count) % count);
        return static_cast<int>(std::clamp<long long>(candidate, first, last));
    };
    int next = bound(static_cast<long long>(index) + mIncrement);
    const int direction = mIncrement >= 1 ? 1 : -1;
    for (int moves = 0; moves < count && !mAllowed.empty() && !mAllowed[static_cast<std::size_t>(next)];
         ++moves)
    {
        const int previous = next;
        next = bound(static_cast<long long>(next) + direction);
        if (next == previous)
            break;
    }
    return count - 1 == 0 ? 0.0f : static_cast<float>(next) / static_cast<float>(count - 1);
}

} // namespace Quenmar::JuceQuenmarLib
