#include "widgets/localpresets/LocalPresetPopupItem.h"

#include <algorithm>
#include <cmath>

#include "graphics/LookAndFeel/BaseLookAndFeel.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr float kLighten = 0.8333333f;
constexpr int kWidthPadding = 50;
constexpr float kIconHeight = 0.75f;
constexpr float kDeleteWidth = 0.12f;
constexpr int kMinDeleteWidth = 3;
constexpr std::uint32_t kUnsetColour = 0x00FFFFFFu;

juce::Font IconFont()
{
    if (auto* look = dynamic_cast<BaseLookAndFeel*>(&juce::LookAndFeel::getDefaultLookAndFeel()))
        return look->GetSymbolFont();
    return {};
}
} // namespace

LocalPresetPopupItem::LocalPresetPopupItem(const Settings& settings,
                                           std::shared_ptr<LocalPresetMenuContext> context)
    : SmartComponent(settings.text), mIconFont(IconFont()), mDeletable(settings.deletable),
      mCurrent(settings.current), mHighlightedTextColour(settings.highlightedTextColour),
      mContext(std::move(context))
{
    SetText(settings.text);
    GetTextPart().SetFont(settings.font);
    GetTextPart().SetFontSize(settings.font.getHeight());
    GetTextPart().SetColour(settings.textColour);
    if (settings.hoverColour.getARGB() != kUnsetColour)
    {
        GetHoverDrawable().GetBackground().SetColour(settings.hoverColour);
        SetRepaintsOnMouseActivity(true);
        if (mCurrent)
            GetBackground().SetColour(Lightened(settings.hoverColour));
    }
    mIdealWidth = static_cast<int>(std::ceil(
                      settings.font.getStringWidthFloat(juce::String::fromUTF8(settings.text.c_str())))) +
                  static_cast<int>(kWidthPadding * settings.guiScale);
    mIdealHeight = settings.height;
}

juce::Colour LocalPresetPopupItem::Lightened(juce::Colour colour)
{
    auto lighten = [](std::uint8_t c)
    { return static_cast<std::uint8_t>(255.0f - static_cast<float>(255 - c) * kLighten); };
    return juce::Colour(lighten(colour.getRed()), lighten(colour.getGreen()), lighten(colour.getBlue()),
                        colour.getAlpha());
}

juce::Rectangle<int> LocalPresetPopupItem::TextArea(int width, int height, bool deletable)
{
    const int w = std::max(0, width - 2);
    const int h = std::max(0, height - 2);
    const int m = std::min(w, h * 5 / 4);
    const int d =
        std::min(deletable ? static_cast<int>(static_cast<float>(width) * kDeleteWidth) + kMinDeleteWidth
                           : kMinDeleteWidth,
                 w - m);
    return {m + 1, 1, w - m - d, h};
}

juce::Rectangle<int> LocalPresetPopupItem::DeleteArea(int width, int height, bool deletable)
{
    const juce::Rectangle<int> text = TextArea(width, height, deletable);
    const int w = std::max(0, width - 2);
    const int d = w - text.getRight() + 1;
    return {w - d + 1, 1, d, text.getHeight()};
}

bool LocalPresetPopupItem::IsMenuHighlighted() const
{
    const auto* holder = dynamic_cast<const juce::PopupMenu::CustomComponent*>(getParentComponent());
    return holder != nullptr && holder->isItemHighlighted();
}

void LocalPresetPopupItem::PaintBackground(juce::Graphics& g)
{
    // The base draws the background (and the hover one) but not the text: the
    // entry lays its text out itself beside the delete mark.
    const std::string text = GetText();
    GetTextPart().SetText("");
    SmartComponent::PaintBackground(g);
    GetTextPart().SetText(text);
    const bool highlighted = IsMenuHighlighted();
    if (highlighted)
        g.fillAll(GetHoverDrawable().GetBackground().GetColour());

    const juce::Colour colour = highlighted || mCurrent ? mHighlightedTextColour : GetTextPart().GetColour();
    g.setColour(colour);
    g.setFont(GetTextPart().GetScaledFont());
    g.drawFittedText(juce::String::fromUTF8(text.c_str()), TextArea(getWidth(), getHeight(), mDeletable),
                     juce::Justification::centredLeft, 1);
    if (!mDeletable)
        return;
    g.setFont(mIconFont.withHeight(kIconHeight * static_cast<float>(getHeight())));
    g.drawText(juce::String::fromUTF8(kDeleteIcon), DeleteArea(getWidth(), getHeight(), mDeletable),
               juce::Justification::centred, false);
}

void LocalPresetPopupItem::mouseDown(const juce::MouseEvent& event)
{
    SmartComponent::mouseDown(event);
    PressAt(event.position.x);
}

void LocalPresetPopupItem::PressAt(float x)
{
    if (mDeletable && mContext != nullptr &&
        static_cast<float>(juce::roundToInt(x)) > kDeleteZoneStart * static_cast<float>(getWidth()))
        mContext->deleteMark = true;
}

LocalPresetPopupMenuItem::LocalPresetPopupMenuItem(std::unique_ptr<LocalPresetPopupItem> item)
    : mItem(std::move(item))
{
    addAndMakeVisible(*mItem);
    mItem->setInterceptsMouseClicks(false, false);
    setInterceptsMouseClicks(false, false);
}

LocalPresetPopupMenuItem::~LocalPresetPopupMenuItem()
{
    Listen(nullptr);
}

void LocalPresetPopupMenuItem::Listen(juce::Component* parent)
{
    if (mListened != nullptr)
        mListened->removeMouseListener(this);
    mListened = parent;
    if (parent != nullptr)
        parent->addMouseListener(this, false);
}

void LocalPresetPopupMenuItem::parentHierarchyChanged()
{
    if (getParentComponent() != mListened.getComponent())
        Listen(getParentComponent());
}

void LocalPresetPopupMenuItem::mouseDown(const juce::MouseEvent& event)
{
    if (event.eventComponent != nullptr)
        mItem->PressAt(mItem->getLocalPoint(event.eventComponent, event.position).x);
}

void LocalPresetPopupMenuItem::getIdealSize(int& idealWidth, int& idealHeight)
{
    idealWidth = mItem->GetIdealWidth();
    idealHeight = mItem->GetIdealHeight();
}

void LocalPresetPopupMenuItem::resized()
{
    mItem->setBounds(getLocalBounds());
}

} // namespace Quenmar::JuceQuenmarLib
