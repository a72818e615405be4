#include "widgets/displays/ReverbScreen.h"

#include <cmath>

#include "DeclarativeCore/IParameterController.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "error/CException.h"
#include "widgets/ParamTooltipManager.h"
#include "widgets/editors/NodeAttributeReader.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr juce::uint32 kDefaultColour = 0xff808080u;
/// The front face's inset toward the back, as a share of the room.
constexpr double kDepthShare = 0.1;
constexpr float kBackShare = 0.9f;
constexpr float kEdgeThickness = 0.5f;
constexpr float kOutlineThickness = 1.0f;
constexpr float kFillShare = 0.5f;
constexpr std::size_t kSizeRole = 0;
constexpr std::size_t kFillRole = 1;
} // namespace

std::unique_ptr<DeclarativeUI::SmartComponent> ReverbScreen::Create(const rapidxml::xml_node<>& node,
                                                                    const std::string& name,
                                                                    DeclarativeUI::SShared& shared)
{
    const auto binding = DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    const juce::Colour colour =
        NodeAttributeReader(node, shared).Colour("color", juce::Colour(kDefaultColour));
    auto screen =
        std::make_unique<ReverbScreen>(name, colour, shared.GetParamControllerGenerator(), binding.ids);
    ParamTooltipManager::AddComponent(*screen, *screen, shared.GetTooltipManager(), binding);
    return screen;
}

ReverbScreen::ReverbScreen(const std::string& name, juce::Colour colour,
                           DeclarativeUI::IParameterControllerGenerator* generator,
                           const std::vector<int>& ids)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlled(generator, ids, this), mParamIds(ids), mColour(colour)
{
    if (mParamIds.size() < 2 || mParamIds[kSizeRole] < 0 || mParamIds[kFillRole] < 0)
        QUENMAR_THROW("reverb-screen " + name + " needs its size and fill parameters");
    SetClickOnMouseDown(true);
    UpdateViewFromModel(-1);
}

ReverbScreen::Room ReverbScreen::ComputeRoom(int width, int height, float r)
{
    const float k = (r + 1.0f) * 0.5f;
    const int ws = static_cast<int>(static_cast<float>(width) * k);
    const int hs = static_cast<int>(static_cast<float>(height) * k);
    const int dw = static_cast<int>(ws * kDepthShare);
    const int dh = static_cast<int>(hs * kDepthShare);
    const int left = (width - ws) / 2;
    const int top = (height - hs) / 2;
    const int w1 = ws - dw;
    const int h1 = hs - dh;
    const int w2 = static_cast<int>(static_cast<float>(w1) * kBackShare);
    const int h2 = static_cast<int>(static_cast<float>(h1) * kBackShare);
    const int x2 =
        static_cast<int>(static_cast<float>(w1) * (1.0f - kBackShare) + static_cast<float>(dw + left));
    return {{left, top + dh, w1, h1}, {x2, top, w2, h2}};
}

juce::uint8 ReverbScreen::FillAlpha(float f)
{
    const float alpha = f * kFillShare;
    if (alpha <= 0.0f)
        return 0;
    if (alpha >= 1.0f)
        return 255;
    return static_cast<juce::uint8>(std::lround(alpha * 255.0f));
}

void ReverbScreen::UpdateViewFromModel(int /*paramId*/)
{
    mSize = GetParamControllerAtIdx(kSizeRole).GetValue();
    mFill = GetParamControllerAtIdx(kFillRole).GetValue();
    repaint();
}

void ReverbScreen::PaintBackground(juce::Graphics& g)
{
    const Room room = ComputeRoom(getWidth(), getHeight(), mSize);
    const auto a = room.front.toFloat();
    const auto b = room.back.toFloat();
    juce::Path path;
    path.addRectangle(a);
    path.addRectangle(b);
    const juce::Line<float> edges[] = {{a.getTopLeft(), b.getTopLeft()},
                                       {a.getTopRight(), b.getTopRight()},
                                       {a.getBottomLeft(), b.getBottomLeft()},
                                       {a.getBottomRight(), b.getBottomRight()}};
    for (const auto& edge : edges)
        path.addLineSegment(edge, kEdgeThickness);
    g.setColour(mColour.withAlpha(FillAlpha(mFill)));
    g.fillPath(path);
    g.setColour(mColour);
    g.strokePath(path, juce::PathStrokeType(kOutlineThickness, juce::PathStrokeType::mitered,
                                            juce::PathStrokeType::butt));
}

} // namespace Quenmar::JuceQuenmarLib
