#pragma once

#include "widgets/buttons/Button.h"

#include <cstdint>
#include <string>

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// The look of the live panel's song and preset buttons, read from the
/// panel's (or the preset list's) element and its predefined style.
struct PlaylistLiveItemAttributes
{
    static constexpr int kDefaultItemHeight = 60;
    static constexpr int kMaxLength = 2147483647;
    /// The share of a button's height its text takes.
    static constexpr float kFontShare = 0.44f;

    std::uint32_t mTextColourActive = 0;
    std::uint32_t mTextColourInactive = 0;
    std::uint32_t mBackgroundColourActive = 0;
    std::uint32_t mHoverColour = 0;
    /// Unscaled pixels.
    std::int32_t mItemHeight = kDefaultItemHeight;
    std::int32_t mTextX = 0;

    /// An absent attribute keeps its value; a bad expression throws CException.
    void ReadItemAttributes(const rapidxml::xml_node<>& node, const DeclarativeUI::SShared& shared);
};

/// A song or preset button of the live panel: a push button that keeps its
/// state colours so the browsing cursor can mark it and clear the mark again.
class PlaylistLiveButton : public Button
{
public:
    explicit PlaylistLiveButton(const std::string& name) : Button(name, false) {}

    /// The button's colours, font and text place from the attributes at GUI scale `scale`.
    void ApplyItemAttributes(const PlaylistLiveItemAttributes& attributes, float scale);
    void SetUntoggledBackground(juce::Colour colour);
    /// The browsing cursor's mark: the hover colour of the present state as background.
    void SetCursorMark(bool marked);
    bool HasCursorMark() const { return mCursorMark; }
    /// The height of the text (in pixels at the present scale).
    float GetTextHeight() const { return GetTextPart().GetScaledFontSize(); }

private:
    juce::Colour mUntoggledBackground;
    juce::Colour mToggledBackground;
    /// Unset (transparent white) when the button has no hover colour.
    juce::Colour mHoverColour{SmartComponent::kUnsetColour};
    bool mCursorMark = false;
};

} // namespace Quenmar::JuceQuenmarLib
