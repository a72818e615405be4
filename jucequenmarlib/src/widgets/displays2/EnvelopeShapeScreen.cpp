#include "widgets/displays2/EnvelopeShapeScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/Guarded.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"

namespace Quenmar::JuceQuenmarLib
{

using DeclarativeUI::SmartComponent;
using GL = JuceQuenmarLib::IFilterScreen;
using namespace juce::gl;

namespace
{
constexpr float kPi = 3.14159265f;
constexpr float kMarginRatio = 0.1f;
constexpr float kWideMarginRatio = 0.2f;
constexpr int kSincShape = 4;
constexpr float kStrokeWidth = 3.0f;
constexpr float kLeftInset = 3.0f;
constexpr juce::uint8 kGrainFillAlpha = 76;
constexpr juce::uint8 kGateFillAlpha = 50;
constexpr float kFivePiOverTwo = 7.853982f;
constexpr float kNinePi = 28.274334f;
constexpr float kTenPi = 31.415928f;
constexpr float kThreePiOverTwo = 4.712389f;
constexpr float kTaperWidth = 0.1f;
constexpr float kAttackEnd = 0.25f;
constexpr float kDecayRate = 1.3333334f;
constexpr const char* kShapeOrderAttribute = "shape-order";

float ExpCurve(float g, float c)
{
    return (std::exp(g * c) - 1.0f) / (std::exp(g) - 1.0f);
}

float FastAttack(float g, float c)
{
    if (c < kAttackEnd)
        return 4.0f * c;
    if (c >= 1.0f)
        return 0.0f;
    return ExpCurve(g, 1.0f - (c - kAttackEnd) * kDecayRate);
}

float RaisedCosineRamp(float c, float a)
{
    return (std::sin((2.0f * c / a - 1.0f) * kPi + kFivePiOverTwo) + 1.0f) * 0.5f;
}

float Taper(float c)
{
    return (std::sin(kTenPi * c + kThreePiOverTwo) + 1.0f) * 0.5f;
}

template <class Screen>
std::unique_ptr<SmartComponent> CreateScreen(const rapidxml::xml_node<>& node, const std::string& name,
                                             DeclarativeUI::SShared& shared, std::size_t count,
                                             const std::string& message)
{
    const auto binding = DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    std::vector<int> order;
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    if (const auto* attribute = XMLUtils::FindAttribute(kShapeOrderAttribute, &node, style))
        order = EnvelopeShapeScreen::ParseShapeOrderFor(shared.ResolveConstants(attribute->value()), count,
                                                        message);
    if (order.empty())
        for (std::size_t i = 0; i < count; ++i)
            order.push_back(static_cast<int>(i));
    DeclarativeUI::IViewControlledWithParamList::ParamListArgs args;
    args.roleNames = EnvelopeShapeScreen::RoleNames();
    args.titles = binding.titles;
    args.ids = binding.ids;
    args.generator = shared.GetParamControllerGenerator();
    return std::make_unique<Screen>(name, args, order);
}
} // namespace

const std::vector<std::string>& EnvelopeShapeScreen::RoleNames()
{
    static const std::vector<std::string> sNames{"env-type", "env-param", "env-param-cont"};
    return sNames;
}

EnvelopeShapeScreen::EnvelopeShapeScreen(const std::string& name, const ParamListArgs& args,
                                         std::vector<int> shapeOrder)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlledWithParamList(args, this), mShapeOrder(std::move(shapeOrder))
{
    mIsOpenGLRendered = true;
}

std::vector<int> EnvelopeShapeScreen::ParseShapeOrderFor(const std::string& text, std::size_t limit,
                                                         const std::string& message)
{
    std::vector<int> order;
    std::size_t begin = 0;
    while (begin <= text.size())
    {
        const std::size_t comma = std::min(text.find(',', begin), text.size());
        const std::string entry = text.substr(begin, comma - begin);
        begin = comma + 1;
        if (!entry.empty())
            order.push_back(std::atoi(entry.c_str()));
    }
    if (order.empty() || order.size() > limit)
        QUENMAR_THROW(message);
    return order;
}

void EnvelopeShapeScreen::UpdateMargins()
{
    const float h = static_cast<float>(getHeight());
    mBottomMargin = kMarginRatio * h;
    mHeight = h - 2.0f * kMarginRatio * h;
}

void EnvelopeShapeScreen::UpdateAfterChildrenLoading()
{
    mCurveDirty = true;
}

void EnvelopeShapeScreen::LayoutChildren()
{
    UpdateMargins();
    mLeft = std::max(kLeftInset * GetRenderScale(), 1.0f);
    mInnerWidth = static_cast<float>(getWidth()) - 2.0f * mLeft;
    mCurveDirty = true;
}

void EnvelopeShapeScreen::PaintBackground(juce::Graphics& /*g*/) {}

void EnvelopeShapeScreen::UpdateViewFromModel(int paramId)
{
    if (paramId == GetParamList()[kEnvParam])
    {
        const float v = GetParameterController(paramId).GetValue();
        if (v != mAmount)
        {
            mAmount = v;
            mCurveDirty = true;
        }
        return;
    }
    if (paramId == GetParamList()[kEnvType] && paramId != kNoParam)
    {
        const int index = GetParameterController(paramId).GetDiscreteIndex();
        // An index past the order (a description out of step with the parameter) keeps the last shape.
        const int shape = mShapeOrder[static_cast<std::size_t>(
            std::clamp(index, 0, static_cast<int>(mShapeOrder.size()) - 1))];
        if (shape != mShape)
        {
            mShape = shape;
            mCurveDirty = true;
            if (MarginsFollowShape())
                UpdateMargins();
        }
    }
    if (mCurveDirty)
        RepaintRenderCache();
}

void EnvelopeShapeScreen::ComputeCurve()
{
    mPoints.clear();
    const int w = getWidth();
    for (int i = 0; i <= w; ++i)
    {
        const float x = static_cast<float>(i);
        float v = 0.0f;
        if (mInnerWidth > 0.0f && mLeft <= x && x <= mLeft + mInnerWidth)
            v = ShapeValue(mShape, (x - mLeft) / mInnerWidth, x);
        mPoints.emplace_back(x, v * mHeight + mBottomMargin);
    }
    GL::BuildThickLineStrip(mPoints, mStroke, kStrokeWidth * GetRenderScale());
    mFill = mPoints;
    mFill.emplace_back(0.0f, mBottomMargin);
    mCurveDirty = false;
}

void EnvelopeShapeScreen::RenderInOpenGL()
{
    // The render pass goes on for the other widgets.
    Guarded(GetTitle() + " RenderInOpenGL", [this] { DrawScreen(); });
}

void EnvelopeShapeScreen::DrawScreen()
{
    if (FindRenderContext() == nullptr)
        return;
    if (mCurveDirty)
        ComputeCurve();
    const juce::Colour colour = GetMainDrawable().GetBackground().GetColour();
    const float W = static_cast<float>(getWidth());
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glOrtho(0.0, W, 0.0, static_cast<double>(getHeight()), -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    GL::DrawInsidePolygonGL(mFill, [&] { DrawFillCover(colour, W); });
    GL::SetColourGL(colour);
    glBegin(GL_TRIANGLE_STRIP);
    for (const auto& vertex : mStroke)
        glVertex2f(vertex.x, vertex.y);
    glEnd();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

void EnvelopeShapeScreen::DrawFillCover(juce::Colour colour, float width) const
{
    const float top = mBottomMargin + mHeight;
    glBegin(GL_QUADS);
    GL::SetColourGL(colour.withAlpha(FillCoverAlpha()));
    glVertex2f(0.0f, top);
    glVertex2f(width, top);
    GL::SetColourGL(colour.withAlpha(static_cast<juce::uint8>(0)));
    glVertex2f(width, mBottomMargin);
    glVertex2f(0.0f, mBottomMargin);
    glEnd();
}

void EnvelopeShapeScreen::mouseDown(const juce::MouseEvent& event)
{
    mLastMouse = event.getMouseDownPosition();
    event.source.enableUnboundedMouseMovement(true);
    SmartComponent::mouseDown(event);
}

void EnvelopeShapeScreen::mouseDrag(const juce::MouseEvent& event)
{
    const int target = GetParamList()[kEnvParamCont];
    const juce::Point<int> p = event.getPosition();
    if (target >= 0)
    {
        const float value = GetParameterController(target).GetValue() +
                            static_cast<float>(mLastMouse.y - p.y) * kDragPerPixel;
        EditParamValue(target, std::clamp(value, 0.0f, 1.0f), false);
    }
    mLastMouse = p;
}

void EnvelopeShapeScreen::mouseUp(const juce::MouseEvent& event)
{
    RestoreMouseCursorPosition(this, event);
    SmartComponent::mouseUp(event);
}

std::unique_ptr<SmartComponent> GrainShapeScreen::Create(const rapidxml::xml_node<>& node,
                                                         const std::string& name,
                                                         DeclarativeUI::SShared& shared)
{
    return CreateScreen<GrainShapeScreen>(
        node, name, shared, kShapeCount,
        "[GrainShapeScreen] grainshapescreen should declare at most 9 shape "
        "indexes separated by ',' in the shape-order attribute");
}

void GrainShapeScreen::UpdateMargins()
{
    if (mShape != kSincShape)
    {
        EnvelopeShapeScreen::UpdateMargins();
        return;
    }
    const float h = static_cast<float>(getHeight());
    mBottomMargin = kWideMarginRatio * h;
    mHeight = h - (kWideMarginRatio + kMarginRatio) * h;
}

float GrainShapeScreen::ShapeValue(int shape, float c, float /*column*/) const
{
    const float a = mAmount;
    const float g = 9.99f * a + 0.01f;
    switch (shape)
    {
    case 0:
    {
        const float l = 0.998f * a + 0.001f;
        return c <= l ? c / l : (c - 1.0f) / (l - 1.0f);
    }
    case 1:
    case 2:
    {
        const float r = a / 2.0f;
        const bool raised = shape == 2;
        if (c < r)
            return raised ? RaisedCosineRamp(c, a) : c / r;
        if (1.0f - c < r)
            return raised ? RaisedCosineRamp(1.0f - c, a) : (1.0f - c) / r;
        return 1.0f;
    }
    case 3:
    {
        const float sigma = 0.24975f * a + 0.00025f;
        return std::exp(-(c - 0.5f) * (c - 0.5f) / (2.0f * sigma * sigma));
    }
    case kSincShape:
    {
        const float d = c - 0.5f;
        if (d == 0.0f)
            return 1.0f;
        const float k = (kNinePi * a + kPi) * d;
        const float m = c < kTaperWidth ? Taper(c) : 1.0f - c < kTaperWidth ? Taper(1.0f - c) : 1.0f;
        return m * std::sin(k + kTenPi) / k;
    }
    case 5:
        return ExpCurve(g, c);
    case 6:
        return ExpCurve(g, 1.0f - c);
    case 7:
        return FastAttack(g, c);
    case 8:
        return FastAttack(g, 1.0f - c);
    default:
        return 0.0f;
    }
}

juce::uint8 GrainShapeScreen::FillCoverAlpha() const
{
    return kGrainFillAlpha;
}

std::unique_ptr<SmartComponent> TranceGateShapeScreen::Create(const rapidxml::xml_node<>& node,
                                                              const std::string& name,
                                                              DeclarativeUI::SShared& shared)
{
    return CreateScreen<TranceGateShapeScreen>(
        node, name, shared, kShapeCount,
        "[TranceGateShapeScreen] TranceGateShapeScreen should declare at most 5 shape indexes separated by "
        "',' in the shape-order attribute");
}

float TranceGateShapeScreen::ShapeValue(int shape, float c, float column) const
{
    const float a = mAmount;
    const float k = 0.99f * a + 0.001f;
    const float h = 7.0f - 14.0f * k;
    switch (shape)
    {
    case 0:
        return c < k ? c / k : (c - 1.0f) / (k - 1.0f);
    case 1:
        return h == 0.0f ? 1.0f - c : ExpCurve(h, 1.0f - c);
    case 2:
        return h == 0.0f ? c : ExpCurve(h, c);
    case 3:
    {
        const double l = (1.0 - static_cast<double>(a)) * 0.4 + 0.1;
        if (c < l)
            return static_cast<float>(c / l);
        return 1.0 - c >= l ? 1.0f : static_cast<float>((1.0 - c) / l);
    }
    case 4:
        return column < (0.75f * a + 0.1f) * mInnerWidth ? 1.0f : 0.0f;
    default:
        return 0.0f;
    }
}

juce::uint8 TranceGateShapeScreen::FillCoverAlpha() const
{
    return kGateFillAlpha;
}

} // namespace Quenmar::JuceQuenmarLib
