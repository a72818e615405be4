#include "widgets/modulation/VoiceModulator.h"

#include <cstdint>

#include "DeclarativeCore/IParameterController.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "graphics/AColour.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr float kRoundHalf = 0.5f;

/// The overlay fill a voice is lit with; only a real change asks for a repaint.
void SetOverlayColour(DeclarativeUI::SmartComponent& child, juce::Colour colour)
{
    FilledDrawable& overlay = child.GetMainDrawable().GetOverlay();
    if (overlay.GetColour() != colour)
        overlay.SetColour(colour);
    child.repaint();
}

/// The voice a value designates: (n - 1) × v rounded half away from zero,
/// wrapped into the row as an unsigned number.
std::size_t VoiceOfValue(float value, std::size_t count)
{
    const float x = static_cast<float>(count - 1) * value;
    const int rounded = static_cast<int>(x >= 0.0f ? x + kRoundHalf : x - kRoundHalf);
    return static_cast<std::uint32_t>(rounded) % count;
}
} // namespace

VoiceModulator::VoiceModulator(const std::string& name,
                               DeclarativeUI::IParameterControllerGenerator* generator,
                               const std::vector<int>& ids, bool multiParameter, juce::Colour activeColour)
    : SmartComponent(name), IViewControlled(generator, ids, nullptr), mActiveColour(activeColour),
      mFirstParamId(multiParameter && !ids.empty() ? ids.front() : 0), mMultiParameter(multiParameter)
{
}

VoiceModulator::~VoiceModulator()
{
    stopTimer();
}

std::unique_ptr<DeclarativeUI::SmartComponent> VoiceModulator::Create(const rapidxml::xml_node<>& node,
                                                                      const std::string& name,
                                                                      DeclarativeUI::SShared& shared)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    const bool multi = !binding.ids.empty();
    // A row bound to nothing (no "param") lights nothing.
    std::vector<int> ids(binding.ids.begin(), binding.ids.end());
    if (!multi && binding.id != DeclarativeUI::ParametersAttributes::kNoParam)
        ids.push_back(binding.id);
    juce::Colour active{0};
    if (const auto* attribute = XMLUtils::FindAttribute("active-color", &node, nullptr))
        active = AColour::ColourFromXmlAttribute(attribute, shared);
    return std::make_unique<VoiceModulator>(
        name, binding.generator != nullptr ? binding.generator : shared.GetParamControllerGenerator(), ids,
        multi, active);
}

void VoiceModulator::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    mLit.assign(Voices().size(), false);
}

std::vector<DeclarativeUI::SmartComponent*> VoiceModulator::Voices() const
{
    std::vector<DeclarativeUI::SmartComponent*> voices;
    for (juce::Component* child : getChildren())
        if (auto* smart = dynamic_cast<DeclarativeUI::SmartComponent*>(child))
            voices.push_back(smart);
    return voices;
}

void VoiceModulator::UpdateViewFromModel(int paramId)
{
    if (!isShowing())
        return;
    const std::vector<DeclarativeUI::SmartComponent*> voices = Voices();
    if (voices.empty())
        return;
    if (mLit.size() != voices.size())
        mLit.assign(voices.size(), false);
    const float value = GetParameterController(paramId).GetValue();
    if (mMultiParameter)
    {
        UpdateFromVoiceParam(paramId, value, voices);
        return;
    }
    const std::size_t voice = VoiceOfValue(value, voices.size());
    DimAll();
    LightVoice(voice, *voices[voice]);
}

void VoiceModulator::UpdateFromVoiceParam(int paramId, float value,
                                          const std::vector<DeclarativeUI::SmartComponent*>& voices)
{
    // An id below the first wraps around as an unsigned number, as the row's index does.
    const std::size_t voice =
        (static_cast<std::uint32_t>(paramId) - static_cast<std::uint32_t>(mFirstParamId)) % voices.size();
    if (value == 1.0f && !mLit[voice])
    {
        LightVoice(voice, *voices[voice]);
        return;
    }
    if (static_cast<int>(voice) == mLastLit)
    {
        // The voice still plays: its light lasts a while longer.
        stopTimer();
        startTimer(kLitMs);
        return;
    }
    DimVoice(voice, *voices[voice]);
}

void VoiceModulator::LightVoice(std::size_t voice, DeclarativeUI::SmartComponent& child)
{
    stopTimer();
    mSavedColour = child.GetMainDrawable().GetOverlay().GetColour();
    SetOverlayColour(child, mActiveColour);
    repaint();
    mLit[voice] = true;
    mLastLit = static_cast<int>(voice);
    startTimer(kLitMs);
}

void VoiceModulator::DimVoice(std::size_t voice, DeclarativeUI::SmartComponent& child)
{
    if (voice >= mLit.size() || !mLit[voice])
        return;
    mLit[voice] = false;
    SetOverlayColour(child, mSavedColour);
}

void VoiceModulator::DimAll()
{
    const std::vector<DeclarativeUI::SmartComponent*> voices = Voices();
    for (std::size_t voice = 0; voice < voices.size(); ++voice)
        DimVoice(voice, *voices[voice]);
}

void VoiceModulator::timerCallback()
{
    stopTimer();
    DimAll();
}

} // namespace Quenmar::JuceQuenmarLib
