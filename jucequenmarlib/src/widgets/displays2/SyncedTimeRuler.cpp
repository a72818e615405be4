#include "widgets/displays2/SyncedTimeRuler.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"

namespace Quenmar::JuceQuenmarLib
{

using DeclarativeUI::SmartComponent;

namespace
{
constexpr int kBeatsPerBar = 4;
constexpr int kControlledMaxZoom = 32;
constexpr int kControlledUnit = 32;
constexpr int kResolutions[] = {32, 24, 16, 12, 8, 6, 4};
constexpr float kLevelAlpha[SyncedTimeRuler::kLevels] = {0.5f, 0.4f, 0.3f, 0.25f, 0.2f};
constexpr float kBarLabelRoom = 0.85f;
constexpr float kLabelRoom = 0.3f;
constexpr float kTickRoom = 0.7f;
constexpr float kLabelInset = 10.0f;
constexpr double kMaxNumber = std::numeric_limits<double>::max();

bool IsResolution(int r)
{
    return std::find(std::begin(kResolutions), std::end(kResolutions), r) != std::end(kResolutions);
}

/// Steps per subdivision group: 3 for the triplet resolutions, else 4 (12/16), 6 or 8 (24/32).
int Group(int r)
{
    return r == 12 ? 3 : r == 16 ? 4 : r == 24 ? 6 : 8;
}

int FineSteps(int r, int n)
{
    return r == 12 || r == 16 ? n : r == 24 || r == 32 ? n / 2 : 0;
}

juce::uint8 LevelAlpha(int level)
{
    const float a = kLevelAlpha[level];
    return a <= 0.0f ? 0 : a >= 1.0f ? 255 : static_cast<juce::uint8>(a * 255.0f);
}
} // namespace

SyncedTimeRuler::SyncedTimeRuler(const std::string& name, int rulerHeight, float defaultZoom, int resolution,
                                 int length)
    : TimeRuler(name, static_cast<float>(length), rulerHeight, defaultZoom), mLength(length),
      mResolution(resolution)
{
    SetMaxZoom(std::max(length, 1));
}

std::unique_ptr<SmartComponent> SyncedTimeRuler::Create(const rapidxml::xml_node<>& node,
                                                        const std::string& name,
                                                        DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    const auto& numbers = shared.GetDoubleConstants();
    const auto height =
        XMLUtils::GetOptionalAttributeWithMax<double>("ruler_height", &node, style, numbers, kMaxNumber);
    if (!height)
        QUENMAR_THROW("Time Ruler - undefined ruler height");
    const auto length =
        XMLUtils::GetOptionalAttributeWithMax<double>("length", &node, style, numbers, kMaxNumber);
    if (!length)
        QUENMAR_THROW("Synced Time Ruler - undefined length");
    const bool bound = XMLUtils::FindAttribute("param", &node, nullptr) != nullptr ||
                       node.first_node("multiple_params") != nullptr;
    const float zoom = XMLUtils::GetAttributeWithMax<float>("default_zoom", &node, style, numbers, 1.0f,
                                                            std::numeric_limits<float>::max());
    const auto resolution =
        XMLUtils::GetOptionalAttributeWithMax<double>("resolution", &node, style, numbers, kMaxNumber);
    const int steps = static_cast<int>(*length);
    std::unique_ptr<SyncedTimeRuler> ruler;
    if (!bound)
    {
        if (!resolution)
            QUENMAR_THROW("Synced Time Ruler - undefined resolution");
        // Steps, labels and levels are defined for these resolutions only.
        if (!IsResolution(static_cast<int>(*resolution)))
            QUENMAR_THROW("Synced Time Ruler - resolution must be 4, 6, 8, 12, 16, 24 or 32");
        ruler = std::make_unique<SyncedTimeRuler>(name, static_cast<int>(*height), zoom,
                                                  static_cast<int>(*resolution), steps);
    }
    else
    {
        const auto binding = DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
        if (XMLUtils::FindAttribute("param", &node, nullptr) == nullptr)
            ruler = std::make_unique<SyncableTimeRuler>(name, static_cast<int>(*height), zoom,
                                                        resolution ? static_cast<int>(*resolution) : 0, steps,
                                                        shared.GetParamControllerGenerator(), binding.ids);
        else
            ruler = std::make_unique<SyncedTimeRulerControlled>(
                name, static_cast<int>(*height), zoom, steps, shared.GetParamControllerGenerator(),
                binding.ids.empty() ? binding.id : binding.ids.front());
    }
    if (XMLUtils::FindAttribute("zoom_reset", &node, style) != nullptr)
        ruler->SetZoomReset(XMLUtils::GetBoolAttribute("zoom_reset", &node, style, false, numbers),
                            XMLUtils::GetBoolAttribute("auto_zoom_reset", &node, style, false, numbers));
    if (const auto maxZoom = XMLUtils::GetOptionalAttributeWithMax<int>(
            "max-synced-zoom", &node, style, numbers, std::numeric_limits<int>::max()))
        ruler->SetMaxZoom(*maxZoom);
    ruler->SetTrackpad(XMLUtils::GetBoolAttribute("trackpad-scroll", &node, style, false, numbers),
                       XMLUtils::GetBoolAttribute("trackpad-zoom", &node, style, false, numbers));
    return ruler;
}

void SyncedTimeRuler::SetResolution(int resolution)
{
    mResolution = resolution;
    UpdateFlags();
    repaint();
}

int SyncedTimeRuler::StepLevel(int step, int r)
{
    if (!IsResolution(r))
        return 0;
    const int inBar = step % r;
    if (inBar == 0)
        return 0;
    const int perBeat = r / kBeatsPerBar;
    const int rest = inBar % perBeat;
    if (rest == 0)
        return 1;
    if (r == 6 || r == 8)
        return 2;
    const int fine = perBeat / (r % 3 == 0 ? 3 : 4);
    return rest % fine != 0 ? 4 : 3;
}

std::string SyncedTimeRuler::StepLabel(int step) const
{
    const int r = mResolution;
    if (!IsResolution(r))
        return {};
    const std::string bar = std::to_string(step / r + 1);
    const int rest = step % r;
    if (rest == 0)
        return bar;
    if (r == 4)
        return bar + "." + std::to_string(rest + 1);
    if (r == 6 || r == 8)
        return rest % 2 != 0 || r == 6 ? std::string() : bar + "." + std::to_string(rest / 2 + 1);
    const int q = Group(r);
    const std::string beat = bar + "." + std::to_string(rest / q + 1);
    const int s = rest % q;
    if (s == 0)
        return beat;
    if (r == 12 || r == 16)
        return beat + "." + std::to_string(s + 1);
    return s % 2 != 0 ? std::string() : beat + "." + std::to_string(s / 2 + 1);
}

void SyncedTimeRuler::UpdateLabelFlags()
{
    mLabelFlags.fill(false);
    const int r = mResolution;
    if (!IsResolution(r))
        return;
    const juce::Font font = GetMainDrawable().GetTextPart().GetScaledFont();
    const float d = std::ceil(font.getStringWidthFloat("XX.X"));
    const float e = std::ceil(font.getStringWidthFloat("X.X.X"));
    const float shown = GetStepsShown();
    const int n = static_cast<int>(shown);
    const int bars = n / r;
    const float w = static_cast<float>(getWidth());
    if (static_cast<float>(bars) * d > kBarLabelRoom * w)
        return;
    mLabelFlags[0] = true;
    const float room = kLabelRoom * w;
    const int beats = (n % r) * kBeatsPerBar / r + kBeatsPerBar * bars;
    if (room < static_cast<float>(beats) * d)
        return;
    mLabelFlags[1] = true;
    if ((r == 6 || r == 8) && room >= shown * d)
    {
        mLabelFlags[2] = true;
        return;
    }
    if (room >= e * static_cast<float>(FineSteps(r, n)) && FineSteps(r, n) > 0)
    {
        mLabelFlags[3] = true;
        if (r == 24 || r == 32)
            mLabelFlags[4] = room >= e * shown;
    }
}

void SyncedTimeRuler::UpdateTickFlags(int r, int n, int width)
{
    mTickFlags.fill(false);
    mTickFlags[0] = true;
    if (!IsResolution(r))
        return;
    const float room = kTickRoom * static_cast<float>(width);
    const int bars = n / r;
    const int beats = static_cast<int>(std::floor(4.0f / static_cast<float>(r) * static_cast<float>(n % r))) +
                      kBeatsPerBar * bars;
    if (room < static_cast<float>(kTickSpacing * beats))
        return;
    mTickFlags[1] = true;
    if ((r == 6 || r == 8) && room >= static_cast<float>(kTickSpacing * n))
    {
        mTickFlags[2] = true;
        return;
    }
    const int fine = FineSteps(r, n);
    if (fine > 0 && room >= static_cast<float>(kTickSpacing * fine))
    {
        mTickFlags[3] = true;
        if (r == 24 || r == 32)
            mTickFlags[4] = room >= static_cast<float>(kTickSpacing * n);
    }
}

void SyncedTimeRuler::UpdateFlags()
{
    UpdateLabelFlags();
    UpdateTickFlags(mResolution, static_cast<int>(GetStepsShown()), getWidth());
}

void SyncedTimeRuler::LayoutChildren()
{
    // The base keeps the zoom across a size from outside (scroll offset scaled,
    // zoom applied again and clamped) and only records the width its own zoom
    // sets; either way the grid is worked out again for the width shown.
    TimeRuler::LayoutChildren();
    UpdateFlags();
}

void SyncedTimeRuler::PaintBackground(juce::Graphics& g)
{
    PaintSynced(g);
}

void SyncedTimeRuler::PaintSynced(juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    const int band = GetStripHeight();
    ADrawable& look = GetMainDrawable();
    g.setColour(look.GetBackground().GetColour());
    g.fillRect(0, 0, w, band);
    const float shown = GetStepsShown();
    if (!IsResolution(mResolution) || !(shown > 0.0f))
        return;
    const juce::Font font = look.GetTextPart().GetScaledFont();
    g.setFont(font);
    const float p = static_cast<float>(w) / shown;
    const juce::Colour line = GetMarkerLineColour();
    for (int i = 0; static_cast<float>(i) < shown; ++i)
    {
        const int level = StepLevel(i, mResolution);
        if (!mTickFlags[static_cast<std::size_t>(level)])
            continue;
        const int x = static_cast<int>(static_cast<float>(i) * p);
        g.setColour(line);
        if (h > 0)
            g.fillRect(x, 0, 1, h);
        if (band < h)
        {
            g.setColour(line.withAlpha(LevelAlpha(level)));
            g.fillRect(x, band, 1, h - band);
        }
    }
    const int boxWidth = static_cast<int>(
        std::max(std::ceil(font.getStringWidthFloat("XX.X")), std::ceil(font.getStringWidthFloat("X.X.X"))));
    g.setColour(GetMarkerTextColour());
    for (int i = 0; static_cast<float>(i) < shown; ++i)
    {
        const int level = StepLevel(i, mResolution);
        const bool everyFourthBar = level == 0 && !mLabelFlags[0] && i % (kBeatsPerBar * mResolution) == 0;
        if (!mLabelFlags[static_cast<std::size_t>(level)] && !everyFourthBar)
            continue;
        const int x = static_cast<int>(kLabelInset * GetRenderScale() + static_cast<float>(i) * p);
        g.drawText(StepLabel(i), x, 0, boxWidth, band / 2, juce::Justification::centredLeft, true);
    }
}

SyncedTimeRulerControlled::SyncedTimeRulerControlled(const std::string& name, int rulerHeight,
                                                     float defaultZoom, int length,
                                                     DeclarativeUI::IParameterControllerGenerator* generator,
                                                     int paramId)
    : SyncedTimeRuler(name, rulerHeight, defaultZoom, kResolutions[0], length),
      SmartViewOwner(static_cast<SmartComponent&>(*this)), IViewControlled(generator, paramId, this),
      mParamId(paramId)
{
    UpdateViewFromModel(paramId);
}

void SyncedTimeRulerControlled::UpdateViewFromModel(int /*paramId*/)
{
    if (!HasControllers())
        return;
    const int last = static_cast<int>(std::size(kResolutions)) - 1;
    // An index outside the table (a description out of step with the parameter) keeps to its ends.
    const int index = std::clamp(GetParameterController(mParamId).GetDiscreteIndex(), 0, last);
    const int r = kResolutions[index];
    SetMaxZoom(kControlledMaxZoom);
    SetMaxValue(static_cast<float>(r * mLength / kControlledUnit));
    SetResolution(r);
}

SyncableTimeRuler::SyncableTimeRuler(const std::string& name, int rulerHeight, float defaultZoom,
                                     int resolution, int length,
                                     DeclarativeUI::IParameterControllerGenerator* generator,
                                     const std::vector<int>& ids)
    : SyncedTimeRuler(name, rulerHeight, defaultZoom, resolution, length),
      SmartViewOwner(static_cast<SmartComponent&>(*this)), IViewControlled(generator, ids, this), mIds(ids)
{
}

void SyncableTimeRuler::UpdateViewFromModel(int paramId)
{
    if (mIds.empty() || paramId != mIds.front())
        return;
    mSynced = GetParameterController(paramId).GetDiscreteIndex() != 0;
    repaint();
}

void SyncableTimeRuler::PaintBackground(juce::Graphics& g)
{
    if (mSynced)
        PaintSynced(g);
    else
        TimeRuler::PaintBackground(g);
}

} // namespace Quenmar::JuceQuenmarLib
