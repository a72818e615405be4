#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include "error/CException.h"
#include "math/ArithmeticExpression.h"
#include "stlutils/NumberText.h"
#include "stlutils/utils.h"
#include "xml/xml_tools.h"
#include "DeclarativeCore/BuilderConstants.h"
#include "DeclarativeCore/DeclarativeConstants.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/SmartComponentLookAndFeel.h"
#include "Utils/XMLUtils.h"
#include "graphics/AColour.h"
#include "graphics/ComponentFXStack.h"
#include "graphics/QuenmarImageManager.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

using Attribute = rapidxml::xml_attribute<>;
using Node = rapidxml::xml_node<>;

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr float kFloatMax = std::numeric_limits<float>::max();
constexpr double kNotGiven = -1.0;

/// The position and size words.
constexpr std::string_view kAttrX = "x";
constexpr std::string_view kAttrY = "y";
constexpr std::string_view kAttrW = "w";
constexpr std::string_view kAttrH = "h";
/// An "excluded-region" coordinate that centres the region.
constexpr std::string_view kCentredCoordinate = "c";
/// The drawable words and state prefixes that the fitting and the looks read.
constexpr std::string_view kAttrTextMultiline = "text-multiline";
constexpr std::string_view kHoverPrefix = "hover-";
constexpr std::string_view kDisablePrefix = "disable-";
/// The file ending of pictures that are drawings, sized by their bounds.
constexpr std::string_view kSvgExtension = ".svg";
std::string Raw(const Attribute& attribute)
{
    return {attribute.value(), attribute.value_size()};
}

/// Reading context of one component's element.
class Reader
{
public:
    Reader(const Node* element, const Node* style, SmartComponent& component, SShared& shared)
        : mElement(element), mStyle(style), mComponent(component), mShared(shared),
          mName(component.GetTitle())
    {
    }

    const Attribute* Find(std::string_view name) const
    {
        return XMLUtils::FindAttribute(name, mElement, mStyle);
    }
    bool Has(std::string_view name) const { return Find(name) != nullptr; }

    double Expression(const Attribute& attribute) const
    {
        return ArithmeticExpression::Evaluate(std::string_view(attribute.value(), attribute.value_size()),
                                              mShared.GetDoubleConstants());
    }
    std::optional<double> OptionalExpression(std::string_view name) const
    {
        const Attribute* attribute = Find(name);
        if (attribute == nullptr)
            return std::nullopt;
        return Expression(*attribute);
    }
    /// Required expression: "[<name>: ]Attribute (<attribute>) required not defined".
    double RequiredExpression(std::string_view name) const
    {
        const Attribute* attribute = Find(name);
        if (attribute == nullptr)
            XMLUtils::Detail::ThrowRequiredNotDefined(name, mName);
        return Expression(*attribute);
    }
    bool PlainBool(std::string_view name, bool defaultValue) const
    {
        return XMLUtils::GetPlainBoolAttribute(name, mElement, mStyle, defaultValue);
    }
    bool Bool(std::string_view name, bool defaultValue) const
    {
        return XMLUtils::GetBoolAttribute(name, mElement, mStyle, defaultValue, mShared.GetDoubleConstants());
    }
    int Int(std::string_view name, int defaultValue) const
    {
        return XMLUtils::GetIntAttributeWithMax(name, mElement, mStyle, defaultValue,
                                                mShared.GetDoubleConstants(), kIntMax);
    }
    float Float(std::string_view name, float defaultValue) const
    {
        return XMLUtils::GetFloatAttributeWithMax(name, mElement, mStyle, defaultValue,
                                                  mShared.GetDoubleConstants(), kFloatMax);
    }
    std::optional<std::string> Text(std::string_view name) const
    {
        const Attribute* attribute = Find(name);
        if (attribute == nullptr)
            return std::nullopt;
        return mShared.ResolveConstants(Raw(*attribute));
    }
    std::optional<juce::Colour> Colour(std::string_view name) const
    {
        const Attribute* attribute = Find(name);
        if (attribute == nullptr)
            return std::nullopt;
        return AColour::ColourFromXmlAttribute(attribute, mShared);
    }
    void SetVariable(std::string_view name, double value)
    {
        mShared.SetDoubleConstant(std::string(name), value);
    }
    void RemoveVariable(std::string_view name) { mShared.RemoveDoubleConstant(std::string(name)); }

    const Node* mElement;
    const Node* mStyle;
    SmartComponent& mComponent;
    SShared& mShared;
    std::string mName;
};

/// Sets the parent and previous-sibling variables.
void SetParentContext(Reader& reader)
{
    SmartComponent& component = reader.mComponent;
    juce::Component* parent = component.getParentComponent();
    if (parent == nullptr)
        return;
    reader.SetVariable(kParentWidthVariable, parent->getWidth());
    reader.SetVariable(kParentHeightVariable, parent->getHeight());
    auto* smartParent = dynamic_cast<SmartComponent*>(parent);
    if (smartParent == nullptr || smartParent->GetSmartChildCount() == 0)
        return;
    SmartComponent* previous = smartParent->FindChild(smartParent->GetLastAddedChildName(), false);
    if (previous == nullptr)
        QUENMAR_THROW("Error when getting previous component of component " + reader.mName);
    const juce::Rectangle<int> box = previous->getBounds();
    reader.SetVariable(kPreviousLeftVariable, box.getX());
    reader.SetVariable(kPreviousRightVariable, box.getRight());
    reader.SetVariable(kPreviousCentreXVariable, box.getX() + box.getWidth() / 2);
    reader.SetVariable(kPreviousTopVariable, box.getY());
    reader.SetVariable(kPreviousBottomVariable, box.getBottom());
    reader.SetVariable(kPreviousCentreYVariable, box.getY() + box.getHeight() / 2);
}

/// The space left from a position (or around a centre) in a parent dimension.
double FillFor(double position, std::optional<double> centre, double parentSize)
{
    if (centre.has_value())
        return 2.0 * std::min(*centre, parentSize - *centre);
    return parentSize - position;
}

double Variable(const SShared& shared, std::string_view name)
{
    const auto found = shared.GetDoubleConstants().find(std::string(name));
    return found == shared.GetDoubleConstants().end() ? 0.0 : found->second;
}

/// The size of the component's background picture: an SVG drawing's bounds,
/// else the pixel size; nothing when neither is known.
std::optional<juce::Rectangle<double>> BackgroundImageSize(const SmartComponent& component)
{
    const std::string path = component.GetImagePath(std::string(kAttrBgImage));
    if (path.size() >= kSvgExtension.size() &&
        path.compare(path.size() - kSvgExtension.size(), kSvgExtension.size(), kSvgExtension) == 0)
    {
        const juce::Drawable* drawing = QuenmarImageManager::GetInstance().GetDrawable(path);
        if (drawing == nullptr)
            return std::nullopt;
        const juce::Rectangle<float> bounds = drawing->getDrawableBounds();
        if (!(bounds.getWidth() > 0.0f && bounds.getHeight() > 0.0f))
            return std::nullopt;
        return juce::Rectangle<double>(0.0, 0.0, bounds.getWidth(), bounds.getHeight());
    }
    int width = 0;
    int height = 0;
    if (!component.GetImageSize(std::string(kAttrBgImage), width, height) || width <= 0 || height <= 0)
        return std::nullopt;
    return juce::Rectangle<double>(0.0, 0.0, width, height);
}

/// Steps of position and size; returns {x, y, w, h}.
juce::Rectangle<double> ReadGeometry(Reader& reader)
{
    SmartComponent& component = reader.mComponent;
    const std::string& name = reader.mName;
    double x = kNotGiven;
    double y = kNotGiven;
    double defaultW = component.getWidth() > 0 ? component.getWidth() : kNotGiven;
    double defaultH = component.getHeight() > 0 ? component.getHeight() : kNotGiven;

    if (const Attribute* image = reader.Find(kAttrBgImage))
    {
        const std::string path = reader.mShared.ResolveConstants(Raw(*image));
        if (!component.SetImagePath(std::string(kAttrBgImage), path, 1))
            QUENMAR_THROW("Can't find background image " + Raw(*image) + " for component " + name);
        component.SetImagePath(std::string(kAttrBgImageHover), path, 1);
        const std::optional<juce::Rectangle<double>> size = BackgroundImageSize(component);
        defaultW = size ? size->getWidth() : kNotGiven;
        defaultH = size ? size->getHeight() : kNotGiven;
    }

    const std::optional<double> offsetX = reader.OptionalExpression(kAttrOffsetX);
    const std::optional<double> offsetY = reader.OptionalExpression(kAttrOffsetY);
    const SShared& shared = reader.mShared;
    if (offsetX.has_value())
        x = *offsetX + Variable(shared, kPreviousRightVariable);
    if (offsetY.has_value())
        y = *offsetY + Variable(shared, kPreviousBottomVariable);
    if (offsetX.has_value() && !offsetY.has_value())
        y = Variable(shared, kPreviousTopVariable);
    if (offsetY.has_value() && !offsetX.has_value())
        x = Variable(shared, kPreviousLeftVariable);
    // The aspect source of kAttrScale: the picture's size, or the size the
    // component came with; placing after a sibling does not change it.
    const double sourceW = defaultW;
    const double sourceH = defaultH;
    if (offsetX.has_value() || offsetY.has_value())
    {
        defaultW = Variable(shared, kPreviousRightVariable) - Variable(shared, kPreviousLeftVariable);
        defaultH = Variable(shared, kPreviousBottomVariable) - Variable(shared, kPreviousTopVariable);
    }

    std::optional<double> centreX;
    std::optional<double> centreY;
    if (!reader.Has(kAttrX) && !offsetX.has_value())
        centreX = reader.OptionalExpression(kAttrCenterX);
    if (!reader.Has(kAttrY) && !offsetY.has_value())
        centreY = reader.OptionalExpression(kAttrCenterY);
    if (!centreX.has_value())
    {
        if (x == kNotGiven)
            x = reader.RequiredExpression(kAttrX);
        else if (reader.Has(kAttrX))
            x = reader.RequiredExpression(kAttrX);
    }
    if (!centreY.has_value())
    {
        if (y == kNotGiven)
            y = reader.RequiredExpression(kAttrY);
        else if (reader.Has(kAttrY))
            y = reader.RequiredExpression(kAttrY);
    }

    reader.SetVariable(kFillVariable, FillFor(x, centreX, Variable(shared, kParentWidthVariable)));
    const Attribute* wAttribute = reader.Find(kAttrW);
    const bool wScale = wAttribute != nullptr && Raw(*wAttribute) == kAttrScale;
    double w = defaultW;
    if (wAttribute == nullptr && defaultW == kNotGiven)
        XMLUtils::Detail::ThrowRequiredNotDefined(kAttrW, name);
    if (wAttribute != nullptr && !wScale)
        w = reader.Expression(*wAttribute);

    reader.SetVariable(kFillVariable, FillFor(y, centreY, Variable(shared, kParentHeightVariable)));
    const Attribute* hAttribute = reader.Find(kAttrH);
    const bool hScale = hAttribute != nullptr && Raw(*hAttribute) == kAttrScale;
    double h = defaultH;
    const std::string scaleOnlyWithImage = name + ": '" + std::string(kAttrScale) +
                                           "' is available only when using an image to deduce the size.";
    if (hAttribute == nullptr && defaultH == kNotGiven)
        XMLUtils::Detail::ThrowRequiredNotDefined(kAttrH, name);
    if (hScale)
    {
        if (wScale)
            QUENMAR_THROW(name + ": can't use '" + std::string(kAttrScale) + "' for both w and h.");
        if (!(sourceW > 0.0 && sourceH > 0.0))
            QUENMAR_THROW(scaleOnlyWithImage);
        h = sourceH * w / sourceW;
    }
    else if (hAttribute != nullptr)
    {
        h = reader.Expression(*hAttribute);
    }

    if (h <= 0.0)
        QUENMAR_THROW("Height is negative or null for component " + name +
                      " (h=" + FormatFixed(h, kFixedDecimals) + ")");
    if (wScale)
    {
        if (!(sourceW > 0.0 && sourceH > 0.0))
            QUENMAR_THROW(scaleOnlyWithImage);
        w = sourceW * h / sourceH;
    }
    if (w <= 0.0)
        QUENMAR_THROW("Width is negative or null for component " + name +
                      " (w=" + FormatFixed(w, kFixedDecimals) + ")");
    if (centreX.has_value())
        x = *centreX - w / 2.0;
    if (centreY.has_value())
        y = *centreY - h / 2.0;
    return {x, y, w, h};
}

void ReadResizeMode(Reader& reader)
{
    const std::optional<double> resizing = reader.OptionalExpression(kAttrIsResizing);
    const bool hasDesktop = reader.Has(kAttrUsingDesktopScale);
    const bool desktop = reader.PlainBool(kAttrUsingDesktopScale, false);
    const bool scale = reader.Bool(kAttrUsingScale, false);
    if (!resizing.has_value() && !hasDesktop && !scale)
        return;
    if (scale && desktop)
        QUENMAR_THROW(reader.mName + ": Can't use both 'using-scale' and 'using-desktop-scale'");
    if (scale)
        reader.mComponent.SetResizeMode(SmartComponent::kResizeUsingScale);
    else if (desktop)
        reader.mComponent.SetResizeMode(SmartComponent::kResizeUsingDesktopScale);
    else if (resizing.value_or(0.0) > 0.0)
        reader.mComponent.SetResizeMode(SmartComponent::kResizeProportional);
    else
        reader.mComponent.SetResizeMode(SmartComponent::kResizeNone);
}

void CheckBounds(const Reader& reader, const juce::Rectangle<double>& box)
{
    SmartComponent& component = reader.mComponent;
    juce::Component* parent = component.getParentComponent();
    if (!reader.mShared.IsCheckingComponentBounds() || !component.mCheckBounds || parent == nullptr)
        return;
    const std::string& name = reader.mName;
    if (box.getX() < 0.0)
        QUENMAR_THROW("Position X is negative for component " + name +
                      " (x=" + FormatFixed(box.getX(), kFixedDecimals) + ")");
    if (box.getY() < 0.0)
        QUENMAR_THROW("Position Y is negative for component " + name +
                      " (y=" + FormatFixed(box.getY(), kFixedDecimals) + ")");
    const std::string parentName = parent->getName().toStdString();
    if (box.getRight() > parent->getWidth())
        QUENMAR_THROW("Horizontal Bounds Failure: " + name +
                      " (x:" + FormatFixed(box.getX(), kFixedDecimals) +
                      ",w:" + FormatFixed(box.getWidth(), kFixedDecimals) +
                      ",right:" + FormatFixed(box.getRight(), kFixedDecimals) + ")" +
                      " Parent : " + parentName + " (w:" + std::to_string(parent->getWidth()) + ")\n");
    if (box.getBottom() > parent->getHeight())
        QUENMAR_THROW("Vertical Bounds Failure: " + name + " (y:" + FormatFixed(box.getY(), kFixedDecimals) +
                      ",h:" + FormatFixed(box.getHeight(), kFixedDecimals) +
                      ",bot:" + FormatFixed(box.getBottom(), kFixedDecimals) + ")" +
                      " Parent : " + parentName + " (h:" + std::to_string(parent->getHeight()) + ")\n");
}

std::vector<std::string> SplitComma(const std::string& text)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true)
    {
        const std::size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            return parts;
        start = comma + 1;
    }
}

double Evaluate(const SShared& shared, const std::string& text)
{
    return ArithmeticExpression::Evaluate(text, shared.GetDoubleConstants());
}

void ReadRegions(Reader& reader)
{
    SmartComponent& component = reader.mComponent;
    const double width = component.getWidth();
    const double height = component.getHeight();
    if (const std::optional<std::string> region = reader.Text(kAttrExcludedRegion))
    {
        const std::vector<std::string> parts = SplitComma(*region);
        if (parts.size() != 4)
            QUENMAR_THROW("Excluded region must explicit x, y, w & h coordinates for component " +
                          reader.mName);
        const double w = Evaluate(reader.mShared, parts[2]);
        const double h = Evaluate(reader.mShared, parts[3]);
        const double x =
            parts[0] == kCentredCoordinate ? (width - w) / 2.0 : Evaluate(reader.mShared, parts[0]);
        const double y =
            parts[1] == kCentredCoordinate ? (height - h) / 2.0 : Evaluate(reader.mShared, parts[1]);
        component.mExcludedRegion = {static_cast<float>(x / width), static_cast<float>(y / height),
                                     static_cast<float>(w / width), static_cast<float>(h / height)};
    }
    if (reader.Has(kAttrExtendPaintingBoundsBy))
    {
        const std::vector<std::string> parts = reader.mShared.GetAttributeAsList(
            reader.mElement, reader.mStyle, std::string(kAttrExtendPaintingBoundsBy), ",");
        if (parts.size() != 4)
            QUENMAR_THROW("Extended painting bounds must explicit l, t, r & b offsets for component " +
                          reader.mName);
        const double l = Evaluate(reader.mShared, parts[0]);
        const double t = Evaluate(reader.mShared, parts[1]);
        const double r = Evaluate(reader.mShared, parts[2]);
        const double b = Evaluate(reader.mShared, parts[3]);
        component.mPaintingBoundsExtension = {-l / width, -t / height, (width + l + r) / width,
                                              (height + t + b) / height};
    }
}

void ReadMouseAndImages(Reader& reader)
{
    SmartComponent& component = reader.mComponent;
    if (reader.Has(kAttrAlphaHitTest))
        component.mAlphaHitTestOff = !reader.PlainBool(kAttrAlphaHitTest, true);
    if (const Attribute* threshold = reader.Find(kAttrAlphaHitTestThreshold))
        component.mAlphaHitTestThreshold = Stof(Raw(*threshold));
    if (reader.Has(kAttrInterceptMouse) && !reader.Bool(kAttrInterceptMouse, true))
        component.setInterceptsMouseClicks(false, reader.Bool(kAttrAllowClickOnChildren, false));

    const Attribute* hover = reader.Find(kAttrHoverBgImage);
    if (hover == nullptr)
        hover = reader.Find(kAttrBgImageHover);
    if (hover != nullptr && !component.SetImagePath(std::string(kAttrBgImageHover),
                                                    reader.mShared.ResolveConstants(Raw(*hover)), 1))
        QUENMAR_THROW("Can't find background image hover " + Raw(*hover) + " for component " + reader.mName);
    component.mBgImageCorners = reader.Bool(kAttrBgImageCorners, false);
    const float marginX = reader.Float(kAttrBgImageMarginX, 0.0f);
    const float marginY = reader.Float(kAttrBgImageMarginY, 0.0f);
    if (marginX < component.getWidth())
        component.mBgImageMarginX = marginX;
    if (marginY < component.getHeight())
        component.mBgImageMarginY = marginY;
}

void ReadColours(Reader& reader)
{
    SmartComponent& component = reader.mComponent;
    if (auto colour = reader.Colour(kAttrHoverColor))
        component.GetHoverDrawable().SetBackgroundColour(*colour);
    if (auto colour = reader.Colour(kAttrBgDisableColor))
        component.GetDisabledDrawable().SetBackgroundColour(*colour);
    if (auto colour = reader.Colour(kAttrTextDisableColor))
        component.GetDisabledDrawable().SetTextColour(*colour);
    if (auto colour = reader.Colour(kAttrBorderDisableColor))
        component.GetDisabledDrawable().SetBorderColour(*colour);
    if (auto colour = reader.Colour(kAttrDisableColor))
        component.mDisableColour = *colour;
    if (auto colour = reader.Colour(kAttrOpenglOverlayColor))
        component.mOpenGLOverlayColour = *colour;
}

void ReadStateAndTooltip(Reader& reader)
{
    SmartComponent& component = reader.mComponent;
    if (reader.Has(kAttrDisable))
        component.setEnabled(!reader.Bool(kAttrDisable, false));
    component.SetReactToMouseWhenDisabled(reader.Bool(kAttrReactToMouseWhenDisabled, false));
    if (auto url = reader.Text(kAttrUrl))
        component.SetUrl(*url);
    component.SetRotation(reader.Float(kAttrRotate, 0.0f));

    if (auto tooltip = reader.Text(kAttrTooltip))
        component.mTooltip = *tooltip;
    component.mTooltipDelayMs = reader.Int(kAttrTooltipDelayMs, SmartComponent::kDefaultTooltipDelayMs);
    component.mTooltipOffsetX = reader.Int(kAttrTooltipOffsetX, 1);
    component.mTooltipOffsetXLeft = reader.Int(kAttrTooltipOffsetXLeft, 1);
    component.mTooltipOffsetY = reader.Int(kAttrTooltipOffsetY, 1);
    component.mTooltipOnLeft = reader.Bool(kAttrTooltipOnLeft, false);
    if (auto container = reader.Text(kAttrTooltipContainer))
    {
        const auto& components = reader.mShared.GetComponents();
        const auto found = components.find(*container);
        auto* target = found == components.end() ? nullptr : dynamic_cast<juce::Component*>(found->second);
        if (target == nullptr)
            QUENMAR_THROW("The tooltip container " + *container + " has not been found.");
        component.mTooltipContainer = target;
    }
    if (reader.OptionalExpression(kAttrHide).value_or(0.0) > 0.0)
        component.Hide();
}

void ReadClippingAndHosting(Reader& reader)
{
    SmartComponent& component = reader.mComponent;
    if (reader.PlainBool(kAttrClipChildren, false))
    {
        if (reader.Has(kAttrExcludedRegion))
            QUENMAR_THROW(reader.mName + ": excluded-region and clip-children are incompatible");
        component.mClipChildren = true;
        component.mClipInsideBorders = reader.PlainBool(kAttrClipInsideBorders, false);
    }
    component.setBroughtToFrontOnMouseClick(reader.PlainBool(kAttrBringToFrontOnClick, false));
    if (reader.mShared.IsHosted())
    {
        if (reader.PlainBool(kAttrHideIfHosted, false))
            component.Hide();
        if (reader.PlainBool(kAttrDisableIfHosted, false))
            component.setEnabled(false);
    }
    if (reader.Bool(kAttrBgNoise, false))
    {
        component.mNoise = true;
        const std::string texture = XMLUtils::GetRequiredAttribute(reader.mShared, kAttrBgNoiseTexture,
                                                                   reader.mElement, reader.mStyle, "");
        component.SetImagePath(kAttrBgNoiseTexture, texture, 1);
        component.mNoiseAlpha = reader.Float(kAttrBgNoiseAlpha, 1.0f);
    }
}

void ReadTextFitting(Reader& reader)
{
    SmartComponent& component = reader.mComponent;
    const bool fitHeight = reader.Bool(kAttrFitHeightToText, false);
    const bool fitWidth = reader.Bool(kAttrFitWidthToText, false);
    const std::string& name = reader.mName;
    if (fitHeight && fitWidth)
        QUENMAR_THROW(name + ": fit-height-to-text and fit-width-to-text are incompatible");
    const bool multiline = reader.Bool(kAttrTextMultiline, false);
    if (fitHeight)
    {
        if (component.GetTextPart().GetEllipsize())
            QUENMAR_THROW(name + ": fit-height-to-text=\"1\" is not compatible with ellipsize=\"1\"");
        component.SetFitHeightToText(true);
        if (multiline)
        {
            // The padding is part of the fitted height already: nothing extra on top.
            component.SetPaddingForFitToText(reader.Int(kAttrPaddingForFitToText, 0));
            component.FitHeightToText(component.GetText(), 0);
        }
    }
    if (fitWidth)
    {
        if (multiline)
            QUENMAR_THROW(name + ": fit-width-to-text and text-multiline are incompatible");
        component.SetFitWidthToText(true);
        component.SetPaddingForFitToText(reader.Int(kAttrPaddingForFitToText, 0));
        component.FitWidthToText();
    }
}

void ReadPopupPosition(Reader& reader)
{
    const std::optional<std::string> text = reader.Text(kAttrPopupPosition);
    if (!text.has_value())
        return;
    const std::vector<std::string> parts = SplitComma(*text);
    if (parts.size() != 2)
        QUENMAR_THROW("Poupup position must be defined as a string \"x,y\" for component " + reader.mName);
    int coordinates[2] = {0, 0};
    for (int i = 0; i < 2; ++i)
    {
        const std::string& part = parts[static_cast<std::size_t>(i)];
        std::size_t used = 0;
        try
        {
            coordinates[i] = std::stoi(part, &used);
        }
        catch (const std::exception&)
        {
            used = 0;
        }
        if (used == 0 || used != part.size())
            QUENMAR_THROW("x and y position for popup must be integers for component " + reader.mName);
    }
    reader.mComponent.SetPopupPosition({coordinates[0], coordinates[1]});
}

} // namespace

void SmartComponent::ReadFlexItemAttributes(const Node* element, const Node* style, const SShared& shared)
{
    const auto& constants = shared.GetDoubleConstants();
    auto readInt = [&](const FlexItemWord& word)
    {
        return XMLUtils::GetIntAttributeWithMax(word.mWord, element, style, word.mDefault, constants,
                                                kFlexItemMaximum);
    };
    const int order = readInt(kAttrFlexOrder);
    const int flex = readInt(kAttrFlex);
    const int minWidth = readInt(kAttrMinWidth);
    const int maxWidth = readInt(kAttrMaxWidth);
    const int minHeight = readInt(kAttrMinHeight);
    const int maxHeight = readInt(kAttrMaxHeight);
    const int marginLeft = readInt(kAttrFlexMarginLeft);
    const int marginRight = readInt(kAttrFlexMarginRight);
    const int marginTop = readInt(kAttrFlexMarginTop);
    const int marginBottom = readInt(kAttrFlexMarginBottom);
    const bool forceScale =
        XMLUtils::GetBoolAttribute(kAttrForceScaleResize, element, style, true, constants);
    const std::string word = shared.ResolveConstants(
        XMLUtils::GetStringAttribute(kAttrAlignSelf, element, style, std::string(kAlignAuto)));
    const auto& alignments = GetFlexAlignmentMap();
    const auto found = alignments.find(word);
    if (found == alignments.end())
        QUENMAR_THROW(word + ": '" + word + "' doesn't exist.");
    mAlignSelf = found->second;
    mFlexOrder = order;
    mFlex = flex;
    mMinWidth = minWidth;
    mMaxWidth = maxWidth;
    mMinHeight = minHeight;
    mMaxHeight = maxHeight;
    mFlexMarginLeft = marginLeft;
    mFlexMarginRight = marginRight;
    mFlexMarginTop = marginTop;
    mFlexMarginBottom = marginBottom;
    mForceScaleResize = forceScale;
}

void SmartComponent::GetSmartComponentAttribute(const Node* element, SmartComponent& component,
                                                SShared& shared)
{
    const Node* style = shared.GetPredefinedStyleNode(element);
    Reader reader(element, style, component, shared);
    SetParentContext(reader);
    if (auto* parent = dynamic_cast<SmartComponent*>(component.getParentComponent());
        parent != nullptr && parent->IsFlexContainer())
        component.ReadFlexItemAttributes(element, style, shared);

    const juce::Rectangle<double> box = ReadGeometry(reader);

    component.mCheckBounds = reader.PlainBool(kAttrCheckBounds, true);
    if (reader.Has(kAttrShouldSaveBounds))
        component.SetShouldSaveBounds(reader.PlainBool(kAttrShouldSaveBounds, true));
    ReadResizeMode(reader);
    if (reader.Has(kAttrSaveBufferToImage))
        component.setBufferedToImage(reader.PlainBool(kAttrSaveBufferToImage, false));
    if (reader.Has(kAttrIsOpaque))
    {
        const bool opaque = reader.PlainBool(kAttrIsOpaque, false);
        if (opaque != component.isOpaque())
        {
            component.setOpaque(opaque);
            component.repaint();
        }
    }
    CheckBounds(reader, box);

    component.setBounds(static_cast<int>(box.getX()), static_cast<int>(box.getY()),
                        static_cast<int>(box.getWidth()), static_cast<int>(box.getHeight()));
    component.mDeclaredBounds = component.getBounds();
    reader.SetVariable(kThisWidthConstant, component.getWidth());
    reader.SetVariable(kThisHeightConstant, component.getHeight());

    const juce::Rectangle<float> area(0.0f, 0.0f, static_cast<float>(component.getWidth()),
                                      static_cast<float>(component.getHeight()));
    component.GetMainDrawable().SetBounds(area);
    component.GetMainDrawable().InitFromXML(element, style, shared, "", false);
    if (XMLUtils::HasAttribute(kHoverPrefix, element, style))
    {
        component.GetHoverDrawable().InitFromXML(element, style, shared, std::string(kHoverPrefix), false);
        component.SetRepaintsOnMouseActivity(true);
    }
    if (XMLUtils::HasAttribute(kDisablePrefix, element, style))
        component.GetDisabledDrawable().InitFromXML(element, style, shared, std::string(kDisablePrefix),
                                                    false);

    ReadRegions(reader);
    ReadMouseAndImages(reader);
    ReadColours(reader);
    ReadStateAndTooltip(reader);
    ReadClippingAndHosting(reader);
    ReadTextFitting(reader);
    ReadPopupPosition(reader);
    ReadComponentLookAndFeel(component, element, style, shared);

    if (auto effects = ComponentFXStack::Create(component, component, element, style, shared))
        component.SetEffects(std::move(effects));

    // The widget's own attributes still see the parent's layout variables;
    // the drawables are laid out inside the component afterwards.
    component.ReadCustomAttributes(element, style, shared);
    reader.RemoveVariable(kThisWidthConstant);
    reader.RemoveVariable(kThisHeightConstant);
    component.ReadExtraDrawables(element, shared);
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
