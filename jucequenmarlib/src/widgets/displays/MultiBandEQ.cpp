#include "widgets/displays/MultiBandEQ.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "graphics/AColour.h"
#include "graphics/ColourFromHexString.h"
#include "Utils/Guarded.h"
#include "widgets/GridEmphasis.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr float kLogMinFrequency = 1.0f;
constexpr float kDecadeSpan = 3.4771214f;
constexpr float kPointSize = 64.0f;
constexpr float kSilentMagnitude = 1e-6f;
constexpr float kUnlimited = std::numeric_limits<float>::max();
constexpr float kMinorGridAlpha = 0.5f;
constexpr float kGradientMiddle = 0.5f;

const struct
{
    const char* text;
    Band::Type type;
} kBandTypes[] = {{"LowShelf", Band::kLowShelf}, {"HiShelf", Band::kHighShelf}, {"Peak", Band::kPeak}};

std::uint8_t AlphaOfAmount(float amount)
{
    if (amount <= 0.0f)
        return 0;
    if (amount >= 1.0f)
        return 255;
    return static_cast<std::uint8_t>(std::lround(amount * 255.0f));
}

} // namespace

MultiBandEQ::MultiBandEQ(const std::string& name, const ParamListArgs& args)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlledWithParamList(args.WithLeadingNames({"EditedBand", "Scale"}), this)
{
    mGainAxis.SetRange(-kGainRange, kGainRange);
    RegisterSlots();
}

MultiBandEQ::~MultiBandEQ()
{
    for (auto& point : mPoints)
        removeChildComponent(point.get());
}

void MultiBandEQ::RegisterSlots()
{
    RegisterSlot<const std::string&>(
        "SetPointsColor", std::function<void(const std::string&)>(
                              [this](const std::string& text)
                              {
                                  Guarded(getName().toStdString() + " SetPointsColor",
                                          [&]
                                          {
                                              const juce::Colour colour = ColourFromHexString(text);
                                              mPointStyle.mColour = colour;
                                              for (auto& point : mPoints)
                                                  point->SetColour(colour);
                                          });
                              }));
    RegisterSlot<const std::string&>("SetAlphaColor",
                                     std::function<void(const std::string&)>(
                                         [this](const std::string& text)
                                         {
                                             Guarded(getName().toStdString() + " SetAlphaColor",
                                                     [&]
                                                     {
                                                         mFillColour = ColourFromHexString(text);
                                                         repaint();
                                                     });
                                         }));
}

std::unique_ptr<DeclarativeUI::SmartComponent>
MultiBandEQ::Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    auto view = std::make_unique<MultiBandEQ>(
        name, ParamListArgs{{}, binding.titles, binding.ids, shared.GetParamControllerGenerator()});
    view->ReadAttributes(node, shared);
    for (const auto* child = node.first_node("band"); child != nullptr; child = child->next_sibling("band"))
    {
        const DeclarativeUI::ParametersAttributes bandBinding =
            DeclarativeUI::ParametersAttributes::Parse(*child, name, shared, "param");
        const std::string type = XMLUtils::GetRequiredStringAttribute("type", child, nullptr, name);
        const auto* found = std::find_if(std::begin(kBandTypes), std::end(kBandTypes),
                                         [&](const auto& entry) { return type == entry.text; });
        if (found == std::end(kBandTypes))
            QUENMAR_THROW("[MultiBandEQ] Unknown band type : " + type + ".");
        Band::DefaultMappings defaults;
        defaults.frequency = XMLUtils::GetPlainBoolAttribute("default-freq-mapping", child, nullptr, false);
        defaults.gain = XMLUtils::GetPlainBoolAttribute("default-gain-mapping", child, nullptr, false);
        defaults.q = XMLUtils::GetPlainBoolAttribute("default-q-mapping", child, nullptr, false);
        view->AddBand(std::make_unique<Band>(view.get(), found->type, view->GetBandCount(),
                                             shared.GetParamControllerGenerator(), bandBinding.titles,
                                             bandBinding.ids, defaults));
    }
    if (view->IsBound(kEditedBand))
    {
        const int values = view->GetParameterController(view->RoleId(kEditedBand)).GetNbValues();
        if (static_cast<int>(view->GetBandCount()) != values)
            QUENMAR_THROW("multibandeq " + name + ": the number of bands (" +
                          std::to_string(view->GetBandCount()) +
                          ") must match the number of values in the EditedBand param (" +
                          std::to_string(values) + ").");
    }
    return view;
}

void MultiBandEQ::ReadAttributes(const rapidxml::xml_node<>& node, DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    const auto& constants = shared.GetDoubleConstants();
    if (const auto* grid = XMLUtils::FindAttribute("grid-color", &node, nullptr))
        mGridColour = AColour::ParseColour(shared, grid->value());
    mLineThickness = XMLUtils::GetAttributeWithMax<float>("line-thickness", &node, style, constants,
                                                          mLineThickness, kUnlimited);
    mFillAlphaAmount = XMLUtils::GetAttributeWithMax<float>("pretty-alpha-amount", &node, style, constants,
                                                            mFillAlphaAmount, kUnlimited);
    if (const auto* colour = XMLUtils::FindAttribute("alpha-color", &node, style))
        mFillColour = AColour::ParseColour(shared, colour->value());
    ReadPointStyle(node, shared);
}

void MultiBandEQ::AddBand(std::unique_ptr<Band> band)
{
    const std::size_t index = mBands.size();
    auto point = std::make_unique<DraggablePoint>(getName().toStdString() + std::to_string(index), *this,
                                                  static_cast<int>(index), juce::Point<int>());
    point->setSize(static_cast<int>(kPointSize), static_cast<int>(kPointSize));
    addAndMakeVisible(point.get());
    mPoints.push_back(std::move(point));
    mBands.push_back(std::move(band));
}

// ---- Axis and layout -------------------------------------------------------------------------------

float MultiBandEQ::ColumnFrequency(int x, int w)
{
    const float t = w > 1 ? std::clamp(static_cast<float>(x) / static_cast<float>(w - 1), 0.0f, 1.0f) : 0.0f;
    return std::clamp(std::pow(10.0f, kLogMinFrequency + t * kDecadeSpan), kMinFrequency, kMaxFrequency);
}

void MultiBandEQ::BuildGrid()
{
    float step = 10.0f;
    int exponent = 1;
    float previous = kMinFrequency;
    for (int x = 0; x < static_cast<int>(mFrequencies.size()); ++x)
    {
        const float f = mFrequencies[static_cast<std::size_t>(x)];
        const float e = f / step;
        if (std::floor(e) != std::floor(previous / step))
        {
            mMinorColumns.push_back(x);
            if (e >= 10.0f)
            {
                mDecadeColumns.push_back(x);
                ++exponent;
                step = std::pow(10.0f, static_cast<float>(exponent));
            }
        }
        previous = f;
    }
}

void MultiBandEQ::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    const int w = std::max(0, getWidth());
    mFrequencies.resize(static_cast<std::size_t>(w));
    mCurve.resize(static_cast<std::size_t>(w));
    mMinorColumns.clear();
    mDecadeColumns.clear();
    const int size = static_cast<int>(kPointSize * GetRenderScale());
    for (auto& point : mPoints)
        point->setSize(size, size);
    for (int x = 0; x < w; ++x)
        mFrequencies[static_cast<std::size_t>(x)] = ColumnFrequency(x, w);
    BuildGrid();
    for (auto& band : mBands)
    {
        band->SetFrequencies(mFrequencies);
        band->ComputeResponse(false);
    }
    ComputeTotalResponse();
    for (std::size_t i = 0; i < mPoints.size(); ++i)
        PlacePoint(i);
}

void MultiBandEQ::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    for (auto& band : mBands)
        band->RefreshAllParams();
    UpdateSelectedPoint();
}

// ---- Response and points ---------------------------------------------------------------------------

void MultiBandEQ::ComputeTotalResponse()
{
    std::fill(mCurve.begin(), mCurve.end(), 1.0f);
    for (const auto& band : mBands)
    {
        if (!band->IsActive())
            continue;
        const std::vector<float>& response = band->GetResponse();
        for (std::size_t i = 0; i < mCurve.size() && i < response.size(); ++i)
            mCurve[i] *= response[i];
    }
    const auto rows = static_cast<float>(Height() - 1);
    for (float& value : mCurve)
    {
        const float db = 20.0f * std::log10(std::max(value, kSilentMagnitude));
        value = (1.0f - (db + kGainRange) / (2.0f * kGainRange)) * rows;
    }
}

void MultiBandEQ::PlacePoint(std::size_t index)
{
    if (index >= mBands.size() || index >= mPoints.size())
        return;
    const Band& band = *mBands[index];
    DraggablePoint& point = *mPoints[index];
    point.setVisible(band.IsActive());
    if (!band.IsActive())
        return;
    const float f = std::clamp(band.GetFrequency(), kMinFrequency, kMaxFrequency);
    const float t = std::clamp((std::log10(f) - kLogMinFrequency) / kDecadeSpan, 0.0f, 1.0f);
    const auto x = static_cast<float>(getWidth() - 1) * t;
    const auto y =
        (1.0f - (band.GetGain() + kGainRange) / (2.0f * kGainRange)) * static_cast<float>(Height() - 1);
    point.SetCentrePosition(static_cast<int>(x), static_cast<int>(y));
}

void MultiBandEQ::UpdateSelectedPoint()
{
    if (!IsBound(kEditedBand))
        return;
    const int selected = GetParameterController(RoleId(kEditedBand)).GetDiscreteIndex();
    for (std::size_t k = 0; k < mPoints.size(); ++k)
    {
        const bool on = static_cast<int>(k) == selected;
        if (mPoints[k]->IsCircled() == on)
            continue;
        mPoints[k]->SetCircled(on);
        mPoints[k]->repaint();
    }
}

void MultiBandEQ::UpdateViewFromModel(int paramId)
{
    if (paramId == Band::kUnbound)
        return;
    if (paramId == RoleId(kEditedBand))
        UpdateSelectedPoint();
    else if (paramId == RoleId(kScale))
        repaint();
}

void MultiBandEQ::BandChanged(Band& /*band*/, std::size_t index)
{
    ComputeTotalResponse();
    PlacePoint(index);
    repaint();
}

// ---- Point gestures --------------------------------------------------------------------------------

void MultiBandEQ::PointDragged(DraggablePoint& /*point*/, int index, juce::Point<int> centre,
                               const juce::MouseEvent& event)
{
    if (index < 0 || static_cast<std::size_t>(index) >= mBands.size())
        return;
    Band& band = *mBands[static_cast<std::size_t>(index)];
    const int w = getWidth();
    const int h = Height();
    if (event.mods.isLeftButtonDown())
    {
        const float frequency = ColumnFrequency(std::clamp(centre.x, 0, std::max(0, w - 1)), w);
        const float y = static_cast<float>(std::clamp(centre.y, 0, std::max(0, h - 1)));
        const float gain = mGainAxis.NormalizedToValue(1.0f - y / static_cast<float>(std::max(1, h - 1)));
        band.SetFreqAndGain(frequency, gain);
    }
    else if (event.mods.isRightButtonDown())
    {
        const float step = band.GetGain() < 0.0f ? -kQPerPixel : kQPerPixel;
        band.ChangeQ((event.position.y - mLastRightDragY) * step);
        mLastRightDragY = event.position.y;
    }
}

void MultiBandEQ::PointPressed(DraggablePoint& /*point*/, int index, juce::Point<int> /*position*/,
                               const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
        mLastRightDragY = event.position.y;
    if (!IsBound(kEditedBand) || index < 0)
        return;
    DeclarativeUI::IParameterController& edited = GetParameterController(RoleId(kEditedBand));
    const int count = edited.GetNbValues();
    SetParamValue(RoleId(kEditedBand),
                  count > 1 ? static_cast<float>(index) / static_cast<float>(count - 1) : 0.0f, true);
    UpdateSelectedPoint();
}

void MultiBandEQ::PointDoubleClicked(DraggablePoint& /*point*/, int index, const juce::MouseEvent& /*event*/)
{
    if (index < 0 || static_cast<std::size_t>(index) >= mBands.size())
        return;
    Band& band = *mBands[static_cast<std::size_t>(index)];
    band.SetFreqAndGain(band.GetFrequency(), 0.0f);
}

bool MultiBandEQ::PointMouseWheelMoved(DraggablePoint& /*point*/, int index,
                                       const juce::MouseEvent& /*event*/,
                                       const juce::MouseWheelDetails& wheel)
{
    if (index < 0 || static_cast<std::size_t>(index) >= mBands.size())
        return false;
    Band& band = *mBands[static_cast<std::size_t>(index)];
    band.ChangeQ(wheel.isReversed == (band.GetGain() < 0.0f) ? wheel.deltaY : -wheel.deltaY);
    return true;
}

// ---- Painting --------------------------------------------------------------------------------------

void MultiBandEQ::PaintBackground(juce::Graphics& g)
{
    Guarded(getName().toStdString() + " PaintBackground", [&] { PaintCurve(g); });
}

void MultiBandEQ::PaintCurve(juce::Graphics& g)
{
    const int w = getWidth();
    const int h = Height();
    const float h2 = static_cast<float>(h) / 2.0f;
    const float k = IsBound(kScale) ? GetParameterController(RoleId(kScale)).GetValue() : 1.0f;
    const ADrawable& look = GetCurrentDrawable();
    g.setColour(look.GetBackground().GetColour());
    g.fillRect(getLocalBounds());
    g.setColour(mGridColour);
    g.fillRect(juce::Rectangle<float>(0.0f, h2 - 1.0f, static_cast<float>(w), 2.0f));
    if (mCurve.empty())
        return;
    const juce::Colour minor = GridEmphasis::ScaleAlpha(mGridColour, kMinorGridAlpha);
    juce::Path curve;
    curve.startNewSubPath(0.0f, (mCurve[0] - h2) * k + h2);
    std::size_t nextDecade = 0;
    std::size_t nextMinor = 0;
    for (int x = 1; x < w && static_cast<std::size_t>(x) < mCurve.size(); ++x)
    {
        while (nextDecade < mDecadeColumns.size() && mDecadeColumns[nextDecade] < x)
            ++nextDecade;
        while (nextMinor < mMinorColumns.size() && mMinorColumns[nextMinor] < x)
            ++nextMinor;
        if (nextDecade < mDecadeColumns.size() && mDecadeColumns[nextDecade] == x)
        {
            g.setColour(mGridColour);
            g.fillRect(x, 0, 1, h);
        }
        else if (nextMinor < mMinorColumns.size() && mMinorColumns[nextMinor] == x)
        {
            g.setColour(minor);
            g.fillRect(x, 0, 1, h);
        }
        curve.lineTo(static_cast<float>(x), (mCurve[static_cast<std::size_t>(x)] - h2) * k + h2);
    }
    const juce::Colour border = look.GetBorderPart().GetColour();
    const juce::Colour fill =
        (mFillColour.getAlpha() == 0 ? border : mFillColour).withAlpha(AlphaOfAmount(mFillAlphaAmount));
    juce::Path area(curve);
    area.lineTo(static_cast<float>(w), h2);
    area.lineTo(0.0f, h2);
    area.closeSubPath();
    juce::ColourGradient gradient(fill, 0.0f, 0.0f, fill, 0.0f, static_cast<float>(h), false);
    gradient.addColour(kGradientMiddle, fill.withAlpha(static_cast<std::uint8_t>(0)));
    g.setGradientFill(gradient);
    g.fillPath(area);
    g.setColour(border);
    g.strokePath(curve, juce::PathStrokeType(mLineThickness, juce::PathStrokeType::mitered,
                                             juce::PathStrokeType::butt));
}

} // namespace Quenmar::JuceQuenmarLib
