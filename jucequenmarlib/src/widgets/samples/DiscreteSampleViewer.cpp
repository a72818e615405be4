#include "widgets/samples/DiscreteSampleViewer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <juce_opengl/juce_opengl.h>

#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "graphics/OpenGL/IFilterScreen.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

using namespace juce::gl;

constexpr float kLargest = std::numeric_limits<float>::max();
constexpr float kRadiusEpsilon = 1.1920929e-7f;
constexpr float kQuarterTurn = 1.5707964f;

} // namespace

std::unique_ptr<DeclarativeUI::SmartComponent>
DiscreteSampleViewer::Create(const DeclarativeUI::ComponentCreation& creation)
{
    DeclarativeUI::SShared& shared = creation.mContext.GetRegistry();
    const auto [memory, slot] = SourceOf(creation);
    auto viewer = std::make_unique<DiscreteSampleViewer>(creation.mName, memory, slot);
    viewer->ReadCurveColours(creation);
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&creation.mElement);
    const auto& constants = shared.GetDoubleConstants();
    viewer->SetBarGeometry(XMLUtils::GetAttributeWithMax<float>("bar-width", &creation.mElement, style,
                                                                constants, kDefaultBarWidth, kLargest),
                           XMLUtils::GetAttributeWithMax<float>("bar-padding", &creation.mElement, style,
                                                                constants, kDefaultBarPadding, kLargest));
    return viewer;
}

void DiscreteSampleViewer::SetBarGeometry(float width, float padding)
{
    mBarWidth = width;
    mBarPadding = padding;
}

void DiscreteSampleViewer::LayoutChildren()
{
    ISampleViewer::LayoutChildren();
    BuildTemplate();
}

void DiscreteSampleViewer::BuildTemplate()
{
    const float w = GetComponentScale() * mBarWidth;
    const float r = w / 2.0f;
    const float radius = std::min(r - kRadiusEpsilon, GetCurrentDrawable().GetRoundedCornersSize());
    mTemplate.clear();
    if (radius <= 0.0f)
    {
        mTemplate = {{0.0f, r}, {0.0f, -r}, {w, -r}, {w, r}};
        return;
    }
    const int segments = static_cast<int>(std::ceil(radius / 2.0f)) + 1;
    const juce::Point<float> centres[] = {
        {radius, r - radius}, {radius, radius - r}, {w - radius, radius - r}, {w - radius, r - radius}};
    // Round the bar: top left, bottom left, bottom right, top right.
    const float startAngles[] = {kQuarterTurn, 2.0f * kQuarterTurn, 3.0f * kQuarterTurn, 0.0f};
    const float step = kQuarterTurn / static_cast<float>(segments);
    for (int corner = 0; corner < 4; ++corner)
        for (int k = 0; k <= segments; ++k)
        {
            const float angle = startAngles[corner] + step * static_cast<float>(k);
            mTemplate.push_back(
                {centres[corner].x + radius * std::cos(angle), centres[corner].y + radius * std::sin(angle)});
        }
}

void DiscreteSampleViewer::BuildShapes()
{
    mTriangles.clear();
    mBarCount = 0;
    const float scale = GetComponentScale();
    const float w = scale * mBarWidth;
    const float pitch = scale * mBarPadding + w;
    const std::size_t columns = mFirst.size();
    if (pitch <= 0.0f || columns == 0)
        return;
    if (mTemplate.empty())
        BuildTemplate();
    mBarCount = static_cast<std::size_t>((static_cast<float>(columns) + scale * mBarPadding) / pitch);
    const float amplitude = (mDrawHeight - w) / 2.0f;
    const auto height = static_cast<float>(getHeight());
    for (std::size_t bar = 0; bar < mBarCount; ++bar)
    {
        const auto from = static_cast<std::size_t>(static_cast<float>(bar) * pitch);
        const std::size_t to =
            std::min(columns, static_cast<std::size_t>(static_cast<float>(bar + 1) * pitch));
        float low = kLargest;
        float high = -kLargest;
        for (const std::vector<SampleColumn>* channel : {&mFirst, &mSecond})
            for (std::size_t c = from; c < to && c < channel->size(); ++c)
            {
                low = std::min(low, (*channel)[c].minimum);
                high = std::max(high, (*channel)[c].maximum);
            }
        if (high < low)
            continue; // no columns under the bar
        const float left = static_cast<float>(bar) * pitch + mLeft;
        const juce::Point<float> centre(left + w / 2.0f, (height + amplitude * (low + high)) / 2.0f);
        const float extent = amplitude * (high - low) / 2.0f;
        const auto placed = [&](const juce::Point<float>& p)
        { return juce::Point<float>(p.x + left, centre.y + p.y + (p.y >= 0.0f ? extent : -extent)); };
        for (std::size_t k = 0; k < mTemplate.size(); ++k)
        {
            mTriangles.push_back(centre);
            mTriangles.push_back(placed(mTemplate[k]));
            mTriangles.push_back(placed(mTemplate[(k + 1) % mTemplate.size()]));
        }
    }
}

void DiscreteSampleViewer::DrawShapes()
{
    if (mTriangles.empty())
        return;
    const juce::Colour colour = GetCurrentCurveColour();
    const juce::Rectangle<float> bounds(0.0f, 0.0f, static_cast<float>(getWidth()),
                                        static_cast<float>(getHeight()));
    IFilterScreen::DrawStencilMaskedGL(reinterpret_cast<const float*>(mTriangles.data()),
                                       static_cast<int>(mTriangles.size()), 0, GL_TRIANGLES,
                                       [&] { IFilterScreen::DrawRectangleGL(bounds, colour); });
}

} // namespace Quenmar::JuceQuenmarLib
