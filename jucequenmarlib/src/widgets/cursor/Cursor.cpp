#include "widgets/cursor/Cursor.h"

#include <cmath>
#include <limits>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "graphics/StateColours.h"

namespace Quenmar::JuceQuenmarLib
{

using DeclarativeUI::SmartComponent;

namespace
{
constexpr float kMaxFloat = std::numeric_limits<float>::max();

/// True for a margin that is set (above 0) or unreadable (not a number).
bool MarginUsed(float margin)
{
    return !(margin <= 0.0f);
}
} // namespace

Cursor::Cursor(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator, int paramId)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlled(generator, paramId, this), ISmartComponentListener(name), mParamId(paramId)
{
}

Cursor::~Cursor() = default;

std::unique_ptr<Cursor> Cursor::Create(const rapidxml::xml_node<>& node, const std::string& name,
                                       DeclarativeUI::SShared& shared)
{
    const auto binding = DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    const int id = binding.ids.empty() ? binding.id : binding.ids.front();
    auto cursor = std::make_unique<Cursor>(name, shared.GetParamControllerGenerator(), id);
    cursor->SetAttributes(node, shared);
    return cursor;
}

void Cursor::SetAttributes(const rapidxml::xml_node<>& node, DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    const auto& numbers = shared.GetDoubleConstants();
    const auto number = [&](const char* attribute, float current)
    { return XMLUtils::GetAttributeWithMax<float>(attribute, &node, style, numbers, current, kMaxFloat); };
    const auto colour = [&](const char* attribute, juce::Colour current)
    { return ReadColourAttribute(attribute, &node, style, shared, current); };
    mHorizontal = XMLUtils::GetBoolAttribute("horizontal", &node, style, mHorizontal != 0, numbers) ? 1 : 0;
    mMarginTop = number("margin-top", mMarginTop);
    mMarginBottom = number("margin-bottom", mMarginBottom);
    mMarginLeft = number("margin-left", mMarginLeft);
    mMarginRight = number("margin-right", mMarginRight);
    if (IsHorizontal() && (MarginUsed(mMarginTop) || MarginUsed(mMarginBottom)))
        QUENMAR_THROW(
            GetTitle() +
            ": you cannot use margin-top or margin-bottom attr if cursor drag direction is horizontal");
    if (!IsHorizontal() && (MarginUsed(mMarginLeft) || MarginUsed(mMarginRight)))
        QUENMAR_THROW(
            GetTitle() +
            ": you cannot use margin-left or margin-right attr if cursor drag direction is vertical");
    mThickness = number("cursor-thickness", mThickness);
    mLineColour = colour("cursor-color", mLineColour);
    mCornerSize = number("cursor-corner-size", mCornerSize);
    mSelectorHoverOnly =
        XMLUtils::GetBoolAttribute("selector-hover-only", &node, style, mSelectorHoverOnly, numbers);
    mClampToEdges =
        XMLUtils::GetBoolAttribute("selector-clamp-to-edges", &node, style, mClampToEdges, numbers);
    mOverlayColour = colour("upper-overlay-color", mOverlayColour);
}

float Cursor::Scale() const
{
    return GetScale();
}

// ---- Geometry ------------------------------------------------------------------------------------

void Cursor::UpdateGeometry()
{
    const float s = Scale();
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    if (IsHorizontal())
    {
        mLine.setSize(s * mThickness, h);
        mOverlay.setSize(w - s * (mMarginLeft + mMarginRight), h);
    }
    else
    {
        mLine.setSize(w, s * mThickness);
        mOverlay.setSize(w, h - s * (mMarginTop + mMarginBottom));
    }
    UpdatePosition();
}

float Cursor::ClampCentre(float c, float start, float end, float size) const
{
    if (!mClampToEdges)
        return c;
    if (c > end - size / 2.0f)
        return end - size / 2.0f;
    if (c < start + size / 2.0f)
        return start + size / 2.0f;
    return c;
}

void Cursor::UpdatePosition()
{
    const float s = Scale();
    if (IsHorizontal())
    {
        const float start = s * mMarginLeft;
        const float end = static_cast<float>(getWidth()) - s * mMarginRight;
        const float c =
            (static_cast<float>(getWidth()) - s * mMarginLeft - s * mMarginRight) * mValue + start;
        mOverlay.setX(std::min(c, end));
        mOverlay.setWidth(end - mOverlay.getX());
        mLine.setX(ClampCentre(c, start, end, mLine.getWidth()) - mLine.getWidth() / 2.0f);
        if (mSelector != nullptr)
        {
            const auto x =
                static_cast<int>(ClampCentre(c, start, end, static_cast<float>(mSelector->getWidth())));
            mSelector->setCentrePosition(x, mSelector->getY() + mSelector->getHeight() / 2);
        }
        return;
    }
    const float start = s * mMarginTop;
    const float end = static_cast<float>(getHeight()) - s * mMarginBottom;
    const float c =
        (static_cast<float>(getHeight()) - s * mMarginTop - s * mMarginBottom) * (1.0f - mValue) + start;
    mOverlay.setY(std::min(c, end));
    mOverlay.setHeight(end - mOverlay.getY());
    mLine.setY(ClampCentre(c, start, end, mLine.getHeight()) - mLine.getHeight() / 2.0f);
    if (mSelector != nullptr)
    {
        const auto y =
            static_cast<int>(ClampCentre(c, start, end, static_cast<float>(mSelector->getHeight())));
        mSelector->setCentrePosition(mSelector->getX() + mSelector->getWidth() / 2, y);
    }
}

juce::Rectangle<float> Cursor::HitArea() const
{
    const bool line = mLine.getWidth() > 0.0f && mLine.getHeight() > 0.0f;
    const bool selector = mSelector != nullptr && mSelector->getWidth() > 0 && mSelector->getHeight() > 0;
    juce::Rectangle<float> area = mLine;
    if (selector)
        area = line ? mLine.getUnion(mSelector->getBounds().toFloat()) : mSelector->getBounds().toFloat();
    if (!(area.getWidth() > 0.0f && area.getHeight() > 0.0f))
        area = mLine;
    return area;
}

bool Cursor::hitTest(int x, int y)
{
    const juce::Rectangle<float> area = HitArea();
    const auto px = static_cast<float>(x);
    const auto py = static_cast<float>(y);
    return px >= area.getX() && py >= area.getY() && px < area.getRight() && py < area.getBottom();
}

// ---- Painting and model --------------------------------------------------------------------------

void Cursor::PaintBackground(juce::Graphics& g)
{
    g.setColour(mOverlayColour);
    g.fillRect(mOverlay);
    g.setColour(mLineColour);
    if (mCornerSize > 0.0f)
        g.fillRoundedRectangle(mLine, Scale() * mCornerSize);
    else
        g.fillRect(mLine);
}

void Cursor::UpdateViewFromModel(int paramId)
{
    float value = GetParameterController(paramId).GetValue();
    if (!(value >= 0.0f))
        value = 0.0f;
    else if (value > 1.0f)
        value = 1.0f;
    if (value == mValue)
        return;
    mValue = value;
    UpdatePosition();
    repaint();
}

void Cursor::HandleDrag(juce::Point<float> position)
{
    // A parameter name the plug-in does not know binds no controller: there
    // is nothing to write, and a failure here would escape into the host.
    if (!HasControllers())
        return;
    DeclarativeUI::IParameterController& controller = GetParameterController(mParamId);
    const int n = controller.GetNbValues();
    if (!(n - 1 > 0))
        return;
    const auto d = static_cast<float>(n - 1);
    const float current = controller.GetValue();
    const float s = Scale();
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    const float e =
        IsHorizontal()
            ? (position.x - s * mMarginLeft) / ((w - s * mMarginLeft - s * mMarginRight) / d)
            : (h - s * mMarginBottom - position.y) / ((h - s * mMarginTop - s * mMarginBottom) / d);
    float k = std::round(e);
    if (!(k <= d))
        k = d;
    if (k < 0.0f)
        k = 0.0f;
    const float next = std::trunc(k) / d;
    if (next == current)
        return;
    controller.BeginEdit();
    controller.SetValue(next, true);
    controller.EndEdit();
}

void Cursor::RestorePointer(const juce::MouseEvent& event)
{
    const juce::Rectangle<float> onScreen = localAreaToGlobal(mLine);
    const juce::Point<float> down = event.getMouseDownScreenPosition().toFloat();
    const juce::Point<int> target =
        IsHorizontal() ? juce::Point<int>(static_cast<int>(onScreen.getCentreX()), juce::roundToInt(down.y))
                       : juce::Point<int>(juce::roundToInt(down.x), static_cast<int>(onScreen.getCentreY()));
    RestoreMouseCursorPosition(this, event, target);
}

// ---- Children and layout -------------------------------------------------------------------------

void Cursor::UpdateAfterChildrenLoading()
{
    mSelector = FindChild(GetTitle() + kSelectorSuffix, false);
    if (mSelector != nullptr)
    {
        mSelector->AddListener(this);
        if (mSelectorHoverOnly)
            mSelector->setVisible(false);
    }
    // The bar starts where the parameter already stands, not at 0.
    if (HasControllers())
        UpdateViewFromModel(mParamId);
    UpdateGeometry();
}

void Cursor::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    UpdateGeometry();
}

// ---- Pointer -------------------------------------------------------------------------------------

juce::MouseCursor Cursor::AxisPointer() const
{
    return IsHorizontal() ? juce::MouseCursor::LeftRightResizeCursor : juce::MouseCursor::UpDownResizeCursor;
}

void Cursor::mouseEnter(const juce::MouseEvent& event)
{
    SmartComponent::mouseEnter(event);
    setMouseCursor(AxisPointer());
    if (mSelectorHoverOnly && mSelector != nullptr)
        mSelector->setVisible(true);
}

void Cursor::mouseExit(const juce::MouseEvent& event)
{
    SmartComponent::mouseExit(event);
    setMouseCursor(juce::MouseCursor::NormalCursor);
    if (mSelector != nullptr && mSelectorHoverOnly && !hitTest(event.x, event.y))
        mSelector->setVisible(false);
}

void Cursor::mouseDown(const juce::MouseEvent& event)
{
    SmartComponent::mouseDown(event);
    event.source.enableUnboundedMouseMovement(true);
}

void Cursor::mouseDrag(const juce::MouseEvent& event)
{
    HandleDrag(event.position);
    SmartComponent::mouseDrag(event);
}

void Cursor::mouseUp(const juce::MouseEvent& event)
{
    SmartComponent::mouseUp(event);
    RestorePointer(event);
}

void Cursor::onSmartComponentMouseEnter(SmartComponent* component, const juce::MouseEvent& /*event*/)
{
    if (component == mSelector && mSelector != nullptr)
        mSelector->setMouseCursor(AxisPointer());
}

void Cursor::onSmartComponentMouseExit(SmartComponent* component, const juce::MouseEvent& event)
{
    if (component != mSelector || mSelector == nullptr)
        return;
    mSelector->setMouseCursor(juce::MouseCursor::NormalCursor);
    const juce::MouseEvent local = event.getEventRelativeTo(this);
    if (mSelectorHoverOnly && !hitTest(local.x, local.y))
        mSelector->setVisible(false);
}

void Cursor::onSmartComponentMouseDown(SmartComponent* component, const juce::MouseEvent& event)
{
    if (component == mSelector && mSelector != nullptr)
        event.source.enableUnboundedMouseMovement(true);
}

void Cursor::onSmartComponentMouseUp(SmartComponent* component, const juce::MouseEvent& event)
{
    if (component == mSelector && mSelector != nullptr)
        RestorePointer(event.getEventRelativeTo(this));
}

void Cursor::onSmartComponentMouseDrag(SmartComponent* component, const juce::MouseEvent& event)
{
    if (component == mSelector && mSelector != nullptr)
        HandleDrag(event.getEventRelativeTo(this).position);
}

} // namespace Quenmar::JuceQuenmarLib
