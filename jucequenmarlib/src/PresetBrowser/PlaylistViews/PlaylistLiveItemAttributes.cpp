#include "PresetBrowser/PlaylistViews/PlaylistLiveItemAttributes.h"

#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "graphics/AColour.h"

namespace Quenmar::JuceQuenmarLib
{

void PlaylistLiveItemAttributes::ReadItemAttributes(const rapidxml::xml_node<>& node,
                                                    const DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    const auto colour = [&](const char* name, std::uint32_t& field)
    {
        if (const auto* found = XMLUtils::FindAttribute(name, &node, style))
            field = AColour::ColourFromXmlAttribute(found, shared).getARGB();
    };
    colour("item-text-color-active", mTextColourActive);
    colour("item-text-color-inactive", mTextColourInactive);
    colour("item-bg-color-active", mBackgroundColourActive);
    colour("item-hover-color", mHoverColour);
    mItemHeight = XMLUtils::GetIntAttributeWithMax("item-height", &node, style, mItemHeight,
                                                   shared.GetDoubleConstants(), kMaxLength);
    mTextX = XMLUtils::GetIntAttributeWithMax("item-text-x-pos", &node, style, mTextX,
                                              shared.GetDoubleConstants(), kMaxLength);
}

void PlaylistLiveButton::ApplyItemAttributes(const PlaylistLiveItemAttributes& attributes, float scale)
{
    SetOffTextColour(juce::Colour(attributes.mTextColourInactive));
    SetOnTextColour(juce::Colour(attributes.mTextColourActive));
    mHoverColour = juce::Colour(attributes.mHoverColour);
    SetHoverBackground(mHoverColour);
    mToggledBackground = juce::Colour(attributes.mBackgroundColourActive);
    SetActiveBackgroundColour(mToggledBackground);
    GetTextPart().SetJustification(juce::Justification::centredLeft);
    SetBorder(false);
    const float textX = static_cast<float>(attributes.mTextX) * scale;
    const juce::Rectangle<float> text = GetTextPart().GetBounds();
    GetTextPart().SetBounds({textX, text.getY(), static_cast<float>(getWidth()) - textX, text.getHeight()});
    repaint();
}

void PlaylistLiveButton::SetUntoggledBackground(juce::Colour colour)
{
    mUntoggledBackground = colour;
    SetBackgroundColourInactive(colour);
}

void PlaylistLiveButton::SetCursorMark(bool marked)
{
    mCursorMark = marked;
    const bool on = GetToggleState();
    juce::Colour background = on ? mToggledBackground : mUntoggledBackground;
    if (marked)
        // A toggled button's hover colour is its toggled background; without a
        // hover colour an untoggled one keeps its own.
        background = on ? mToggledBackground
                        : (mHoverColour.getARGB() == SmartComponent::kUnsetColour ? mUntoggledBackground
                                                                                  : mHoverColour);
    GetMainDrawable().SetBackgroundColour(background);
    repaint();
}

} // namespace Quenmar::JuceQuenmarLib
