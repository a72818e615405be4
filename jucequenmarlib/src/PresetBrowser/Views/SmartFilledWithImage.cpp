#include "PresetBrowser/Views/SmartFilledWithImage.h"
#include "graphics/ImageFileDecoder.h"

#include "DeclarativeCore/SShared.h"
#include "PresetBrowser/Views/FilterListVocabulary.h"

#include <algorithm>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr int kMaxImagePadding = 500;
/// The share of the item's height the name's strip takes under the picture: a
/// name on two lines keeps each at 9 pixels in the shipped bank tiles where a
/// 1280x800 screen opens the panel.
constexpr float kNameStripRatio = 0.3f;
constexpr float kNameFontRatio = 0.8f;
/// A name too wide for its tile at that size goes on two smaller lines
/// rather than lose its end.
constexpr int kNameLines = 2;
/// Never squeezed narrower than this share of its width.
constexpr float kNameLeastHorizontalScale = 0.9f;
} // namespace

SmartFilledWithImage::SmartFilledWithImage(const std::string& name, Style style, ImageLayout layout)
    : SmartFilledComponent(name, std::move(style)), mLayout(layout)
{
    // Each picture is a focus stop of its own, reached with Tab.
    SetArrowKeysNavigation(false);
    SetAccessibilityTitleEnd(FilterListKeyboard::kTabHint);
    SetFocusResultListAfterClick(true);
}

std::unique_ptr<DeclarativeUI::SmartComponent> SmartFilledWithImage::Create(const rapidxml::xml_node<>& node,
                                                                            const std::string& name,
                                                                            DeclarativeUI::SShared& shared)
{
    return std::make_unique<SmartFilledWithImage>(name, ReadStyle(node, name, shared),
                                                  ReadImageLayout(node, shared));
}

SmartFilledWithImage::ImageLayout SmartFilledWithImage::ReadImageLayout(const rapidxml::xml_node<>& node,
                                                                        DeclarativeUI::SShared& shared)
{
    namespace V = FilterListVocabulary;
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    const ExpressionHashConstants& constants = shared.GetDoubleConstants();
    const auto read = [&](const char* attribute, int absent)
    {
        return std::max(0, XMLUtils::GetIntAttributeWithMax(attribute, &node, style, absent, constants,
                                                            kMaxImagePadding));
    };
    ImageLayout layout;
    layout.mHorizontalPadding = read(V::kImageHorizontalPadding, layout.mHorizontalPadding);
    layout.mTopPadding = read(V::kImageTopPadding, layout.mTopPadding);
    layout.mCorner = read(V::kImageCorner, layout.mCorner);
    return layout;
}

juce::Rectangle<int> SmartFilledWithImage::ImageArea(juce::Rectangle<int> box) const
{
    const int strip = static_cast<int>(static_cast<float>(box.getHeight()) * kNameStripRatio);
    return box.withTrimmedTop(mLayout.mTopPadding)
        .withTrimmedBottom(strip)
        .reduced(mLayout.mHorizontalPadding, 0);
}

void SmartFilledWithImage::PaintItemContent(juce::Graphics& g, int index, juce::Rectangle<int> box,
                                            juce::Colour text)
{
    const std::string& name = GetNames()[static_cast<std::size_t>(index)];
    const std::string path = GetImagePathForName(name);
    const juce::Image image =
        path.empty() ? juce::Image()
                     : ImageFileDecoder::ReadFileCached(juce::File(juce::String::fromUTF8(path.c_str())));
    const juce::Rectangle<int> area = ImageArea(box);
    const float fontHeight = static_cast<float>(box.getBottom() - area.getBottom()) * kNameFontRatio;
    g.setColour(text);
    if (!image.isValid() || area.isEmpty())
    {
        // The name alone, in the size the names under the pictures have.
        g.setFont(juce::Font(fontHeight));
        g.drawFittedText(juce::String::fromUTF8(name.c_str()), box, juce::Justification::centred, kNameLines,
                         kNameLeastHorizontalScale);
        return;
    }
    {
        const juce::Graphics::ScopedSaveState state(g);
        juce::Path clip;
        clip.addRoundedRectangle(area.toFloat(), static_cast<float>(mLayout.mCorner));
        g.reduceClipRegion(clip);
        g.drawImage(image, area.toFloat(), juce::RectanglePlacement::fillDestination);
    }
    const juce::Rectangle<int> strip = box.withTop(area.getBottom());
    g.setFont(juce::Font(fontHeight));
    g.drawFittedText(juce::String::fromUTF8(name.c_str()), strip, juce::Justification::centred, kNameLines,
                     kNameLeastHorizontalScale);
}

} // namespace Quenmar::JuceQuenmarLib
