#include "widgets/sliders/views/SoftImageKnob.h"

#include <cfloat>

#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "widgets/sliders/SliderMemberAttribute.h"
#include "widgets/sliders/features/FeatureXml.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr const char* kCenterImage = "center-image";
constexpr const char* kCenterHoverImage = "center-hover-image";
constexpr const char* kSpanHoverImage = "span-hover-image";
constexpr const char* kRelativePrefix = "center-image-relative-";

bool HasAttributeStarting(const rapidxml::xml_node<>* node, const std::string& prefix)
{
    if (node == nullptr)
        return false;
    for (const auto* attribute = node->first_attribute(); attribute != nullptr;
         attribute = attribute->next_attribute())
        if (std::string(attribute->name(), attribute->name_size()).rfind(prefix, 0) == 0)
            return true;
    return false;
}

} // namespace

SoftImageKnob::SoftImageKnob(const std::string& name, const ISliderAttribute& settings,
                             DeclarativeUI::IParameterControllerGenerator* generator,
                             const std::vector<int>& paramIds)
    : SoftKnob(name, settings, generator, paramIds)
{
}

void SoftImageKnob::mouseEnter(const juce::MouseEvent& event)
{
    SoftKnob::mouseEnter(event);
    repaint();
}

void SoftImageKnob::mouseExit(const juce::MouseEvent& event)
{
    SoftKnob::mouseExit(event);
    repaint();
}

void SoftImageKnob::SetViewAttributes(const rapidxml::xml_node<>& element,
                                      const DeclarativeUI::SShared& shared)
{
    SoftKnob::SetViewAttributes(element, shared);
    AddTextSlot("SetBgImageColor",
                [this](const std::string& text)
                {
                    ParseHexColour(text, mBgImageColor);
                    repaint();
                });
    AddTextSlot("SetSpanHoverImageColor",
                [this](const std::string& text)
                {
                    ParseHexColour(text, mSpanHoverImageColor);
                    if (mPointerZone == kZoneRing)
                        repaint();
                });
    const FeatureXml read(element, shared);
    const std::string name = GetTitle();
    read.Colour("bg-image-color", mBgImageColor);
    const std::string centre = read.Text(kCenterImage);
    if (!centre.empty() && !SetImagePath(kCenterImage, centre, 1))
        QUENMAR_THROW("Can't find center-image " + centre + " for component " + name);
    const std::string hover = read.Text(kCenterHoverImage);
    if (hover.empty() && !centre.empty())
        SetImagePath(kCenterHoverImage, centre, 1);
    else if (!SetImagePath(kCenterHoverImage, hover, 1))
        QUENMAR_THROW("Can't find center-hover-image " + hover + " for component " + name);
    const std::string span = read.Text(kSpanHoverImage);
    if (!span.empty() && !SetImagePath(kSpanHoverImage, span, 1))
        QUENMAR_THROW("Can't find span-hover-image " + span + " for component " + name);
    mCenterImageRelative =
        HasAttributeStarting(&element, kRelativePrefix) || HasAttributeStarting(read.mStyle, kRelativePrefix);
    if (mCenterImageRelative)
        mCenterImageBounds = {
            read.Float("center-image-relative-x", 0.0f), read.Float("center-image-relative-y", 0.0f),
            read.Float("center-image-relative-w", 1.0f), read.Float("center-image-relative-h", 1.0f)};
    else
        mCenterImageBounds = {read.Float("center-image-x", 0.0f), read.Float("center-image-y", 0.0f),
                              read.Float("center-image-w", -1.0f), read.Float("center-image-h", -1.0f)};
    read.Colour("span-hover-image-color", mSpanHoverImageColor);
}

void SoftImageKnob::UpdateAfterChildrenLoading()
{
    ISlider::UpdateAfterChildrenLoading();
    const juce::Image centre = GetImage(kCenterImage);
    if (!centre.isValid())
        return;
    juce::Rectangle<float>& b = mCenterImageBounds;
    if (mCenterImageRelative)
    {
        const auto w = static_cast<float>(getWidth());
        const auto h = static_cast<float>(getHeight());
        b = {b.getX() * w, b.getY() * h, b.getWidth() * w, b.getHeight() * h};
        return;
    }
    if (b.getWidth() < 0.0f)
        b.setWidth(static_cast<float>(centre.getWidth()));
    if (b.getHeight() < 0.0f)
        b.setHeight(static_cast<float>(centre.getHeight()));
}

void SoftImageKnob::PaintBackgroundImage(juce::Graphics& g)
{
    const juce::Rectangle<float> all = getLocalBounds().toFloat();
    const juce::Image background = GetImage("bg-image");
    if (background.isValid())
    {
        g.setColour(juce::Colours::white);
        g.drawImage(background, all, juce::RectanglePlacement::stretchToFit, false);
        if (mBgImageColor.getAlpha() != 0)
        {
            g.setColour(mBgImageColor);
            g.drawImage(background, all, juce::RectanglePlacement::stretchToFit, true);
        }
    }
    const juce::Image span = GetImage(kSpanHoverImage);
    if (mPointerZone != kZoneRing || !span.isValid())
        return;
    if (mSpanHoverImageColor.getARGB() == kUnsetColour)
    {
        g.setColour(juce::Colours::white);
        g.drawImage(span, all, juce::RectanglePlacement::stretchToFit, false);
    }
    else if (mSpanHoverImageColor.getAlpha() != 0)
    {
        g.setColour(mSpanHoverImageColor);
        g.drawImage(span, all, juce::RectanglePlacement::stretchToFit, true);
    }
}

juce::Rectangle<float> SoftImageKnob::GetCenterImageTarget() const
{
    const float f =
        mReferenceHeight > 0 ? static_cast<float>(getHeight()) / static_cast<float>(mReferenceHeight) : 1.0f;
    const juce::Rectangle<float>& b = mCenterImageBounds;
    return {b.getX() * f, b.getY() * f, b.getWidth() * f, b.getHeight() * f};
}

void SoftImageKnob::PaintCenter(juce::Graphics& g, bool hovered, bool /*enabled*/)
{
    const juce::Colour overlay = GetOverlayColourO();
    const juce::Image image = GetImage(hovered ? kCenterHoverImage : kCenterImage);
    if (image.isValid())
    {
        const juce::Rectangle<float> target = GetCenterImageTarget();
        g.setColour(juce::Colours::white);
        g.drawImage(image, target, juce::RectanglePlacement::stretchToFit, false);
        if (overlay.getAlpha() != 0)
        {
            g.setColour(overlay);
            g.drawImage(image, target, juce::RectanglePlacement::stretchToFit, true);
        }
    }
    PaintCenterText(g);
    PaintCenterValue(g, overlay);
}

const AttributeTable& SoftImageKnob::GetImageKnobTable()
{
    static const AttributeTable table = []
    {
        using K = SoftImageKnob;
        AttributeTable built(kViewKey, SoftKnob::GetKnobTable());
        for (const char* key : {kCenterImage, kCenterHoverImage, kSpanHoverImage})
            built.Add(key, AttributeDesc(AttributeValue(std::string())));
        AddMemberAttribute(built, "bg-image-color", &K::mBgImageColor, juce::Colour(kUnsetColour));
        AddMemberAttribute(built, "span-hover-image-color", &K::mSpanHoverImageColor,
                           juce::Colour(kUnsetColour));
        built.Add("center-image-x", AttributeDesc(AttributeValue(0.0)));
        built.Add("center-image-y", AttributeDesc(AttributeValue(0.0)));
        built.Add("center-image-w", AttributeDesc(AttributeValue(-1.0)));
        built.Add("center-image-h", AttributeDesc(AttributeValue(-1.0)));
        return built;
    }();
    return table;
}

} // namespace Quenmar::JuceQuenmarLib
