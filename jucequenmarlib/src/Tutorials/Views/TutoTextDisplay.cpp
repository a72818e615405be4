#include "Tutorials/Views/TutoTextDisplay.h"

#include "graphics/TextDrawable.h"

#include <cmath>

namespace Quenmar::JuceQuenmarLib
{

TutoTextDisplay::TutoTextDisplay(const std::string& name, TutorialTextFormats formats)
    : SmartComponent(name), mFormats(std::move(formats))
{
}

std::unique_ptr<DeclarativeUI::SmartComponent> TutoTextDisplay::Create(const rapidxml::xml_node<>& element,
                                                                       const std::string& name,
                                                                       DeclarativeUI::SShared& registry)
{
    return std::make_unique<TutoTextDisplay>(name, ReadTutorialTextFormats(element, registry, name, false));
}

void TutoTextDisplay::SetContent(const std::vector<TutorialTextItem>& items)
{
    if (&items != &mItems)
        mItems = items;
    Layout();
}

void TutoTextDisplay::Layout()
{
    if (mItems.empty())
        return;
    const int width = getWidth();
    const float scale = GetScale();
    DeleteAllSmartChildren();
    int y = 0;
    for (std::size_t index = 0; index < mItems.size(); ++index)
    {
        const TutorialTextItem& item = mItems[index];
        // Only the reader's eleven tags have a format and a name.
        if (item.mStyle < 0 || static_cast<std::size_t>(item.mStyle) >= kTutorialTextStyleNames.size())
            continue;
        const std::string name =
            kChildPrefix + std::string(kTutorialTextStyleNames[item.mStyle]) + "_" + std::to_string(index);
        if (item.mStyle == static_cast<int>(TutorialTextStyle::kImage))
            y += AddPictureChild(item, name, y, width);
        else
            y += AddTextChild(item, name, y, width, scale);
    }
    setSize(width, y);
}

int TutoTextDisplay::AddPictureChild(const TutorialTextItem& item, const std::string& name, int y, int width)
{
    auto child = std::make_unique<SmartComponent>(name);
    child->SetImagePath(kPictureKey, kPictureFolder + item.mText, 0);
    int imageWidth = 0;
    int imageHeight = 0;
    // A picture that cannot be loaded takes no room, rather than a height
    // divided by its missing width.
    const bool sized = child->GetImageSize(kPictureKey, imageWidth, imageHeight) && imageWidth > 0;
    const int height = sized
                           ? static_cast<int>(static_cast<double>(imageHeight) *
                                              (static_cast<double>(width) / static_cast<double>(imageWidth)))
                           : 0;
    child->setBounds(0, y, width, height);
    addAndMakeVisible(*child);
    AddSmartChild(std::move(child));
    return height;
}

int TutoTextDisplay::AddTextChild(const TutorialTextItem& item, const std::string& name, int y, int width,
                                  float scale)
{
    const TutorialTextFormat& format = mFormats[static_cast<std::size_t>(item.mStyle)];
    const float size = scale * format.mFontSize;
    const juce::Font font = format.mFont.withPointHeight(size);
    // Measured as written: capitals are drawn in the same lines.
    juce::GlyphArrangement glyphs;
    glyphs.addJustifiedText(font, juce::String::fromUTF8(item.mText.c_str()), 0.0f, 0.0f,
                            static_cast<float>(width), juce::Justification::horizontallyJustified);
    const int height = static_cast<int>(glyphs.getBoundingBox(0, -1, true).getHeight());

    auto child = std::make_unique<SmartComponent>(name);
    child->SetText(item.mText);
    child->setBounds(0, y, width, height);
    // In the tree first: the size is stored divided by the GUI scale the child inherits.
    addAndMakeVisible(*child);
    TextDrawable& text = child->GetMainDrawable().GetTextPart();
    text.SetFont(font);
    text.SetFontSize(size);
    text.SetJustification(juce::Justification::horizontallyJustified);
    text.SetLayoutMode(TextDrawable::kMultiLine);
    text.SetColour(format.mTextColour);
    text.SetCaseMode(format.mUppercase ? TextDrawable::kCaseUpper : TextDrawable::kCaseNone);
    AddSmartChild(std::move(child));
    return height + static_cast<int>(scale * format.mSpacingAfter);
}

} // namespace Quenmar::JuceQuenmarLib
