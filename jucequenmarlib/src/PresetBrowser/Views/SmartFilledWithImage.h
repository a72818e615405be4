#pragma once

#include "PresetBrowser/Views/SmartFilledComponent.h"

namespace Quenmar::JuceQuenmarLib
{

/// A filter list whose items show the picture of their name from the list's
/// image folder ("smartfilledwithimage"; "smartfilledbankimage" for the
/// banks), inset by "image-horizontal-padding" and "image-top-padding" with
/// corners rounded by "image-corner", and the name on a strip at the bottom.
/// An item without a picture shows its name alone. Message thread only.
class SmartFilledWithImage : public SmartFilledComponent
{
public:
    /// The picture's insets and corner radius; a list that gives none keeps
    /// the pictures 15 pixels in from the sides and the top, square-cornered.
    struct ImageLayout
    {
        int mHorizontalPadding = 15;
        int mTopPadding = 15;
        int mCorner = 0;
    };

    SmartFilledWithImage(const std::string& name, Style style, ImageLayout layout);

    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    /// The picture insets and corners a list's node (and its predefined style) gives it.
    static ImageLayout ReadImageLayout(const rapidxml::xml_node<>& node, DeclarativeUI::SShared& shared);

    const ImageLayout& GetImageLayout() const { return mLayout; }
    /// Where the item's picture is drawn inside its box.
    juce::Rectangle<int> ImageArea(juce::Rectangle<int> box) const;

protected:
    void PaintItemContent(juce::Graphics& g, int index, juce::Rectangle<int> box, juce::Colour text) override;
    /// The picture and the name under it are drawn over the item.
    bool ItemShowsItsText(int index) const override
    {
        (void)index;
        return false;
    }

private:
    ImageLayout mLayout;
};

} // namespace Quenmar::JuceQuenmarLib
