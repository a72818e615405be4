#include "widgets/steproll/FloatParamsRoll.h"

#include <algorithm>
#include <limits>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr float kBaseSaturation = 0.4f;
constexpr float kVelocitySaturation = 0.6f;
const std::vector<std::string> kLeadingRoles = {"IsRunning", "PositionPointerCurrentStep",
                                                "PositionPointerInStep"};
} // namespace

std::vector<std::string> FloatParamsRoll::RoleNames(unsigned steps, int voices)
{
    std::vector<std::string> names = kLeadingRoles;
    for (const char* group : {"Pitch", "Length", "Velocity"})
        for (unsigned i = 0; i < steps; ++i)
            for (int j = 0; j < voices; ++j)
                names.push_back(std::string(group) + "_S" + std::to_string(i) + "_I" + std::to_string(j));
    for (unsigned i = 0; i < steps; ++i)
        names.push_back("StepState_S" + std::to_string(i));
    names.emplace_back("TrackLength");
    names.emplace_back("OnOff");
    return names;
}

FloatParamsRoll::FloatParamsRoll(const std::string& name, unsigned rows, unsigned steps, int voices,
                                 bool edit, const IViewControlledWithParamList::ParamListArgs& binding,
                                 const std::string& missing)
    : PianoRoll(name, rows, steps, edit, voices, binding), mVoices(voices),
      mPitchBase(static_cast<int>(kLeadingRoles.size())),
      mLengthBase(mPitchBase + static_cast<int>(steps) * voices),
      mVelocityBase(mLengthBase + static_cast<int>(steps) * voices),
      mStepStateBase(mVelocityBase + static_cast<int>(steps) * voices),
      mTrackLengthEntry(mStepStateBase + static_cast<int>(steps))
{
    const std::vector<int>& list = GetParamList();
    if (list.size() < kMandatoryEntries ||
        std::any_of(list.begin(), list.begin() + kMandatoryEntries, [](int id) { return id == kNoParam; }))
        QUENMAR_THROW(missing);
    mParam1 = NoteGrid(rows, steps);
    mParam2 = NoteGrid(rows, steps);
    for (unsigned r = 0; r < rows; ++r)
    {
        mParam1.FillRow(static_cast<int>(r), kEmptyPitch);
        mParam2.FillRow(static_cast<int>(r), kDefaultVelocity);
    }
}

FloatParamsRoll::Declared FloatParamsRoll::ReadDeclared(const rapidxml::xml_node<>& node,
                                                        const rapidxml::xml_node<>* style,
                                                        const std::string& name,
                                                        DeclarativeUI::SShared& shared)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    const auto& constants = shared.GetDoubleConstants();
    const auto steps = XMLUtils::GetUnsignedAttributeWithMax("steps-count", &node, style, kDefaultSteps,
                                                             constants, std::numeric_limits<unsigned>::max());
    const int voices = XMLUtils::GetIntAttributeWithMax("max-steps-per-column", &node, style, kDefaultVoices,
                                                        constants, std::numeric_limits<int>::max());
    const bool edit = XMLUtils::GetBoolAttribute("edit", &node, style, false, constants);
    return {
        steps, voices, edit,
        IViewControlledWithParamList::ParamListArgs{RoleNames(steps, voices), binding.titles,
                                                    std::vector<int>(binding.ids.begin(), binding.ids.end()),
                                                    shared.GetParamControllerGenerator()}};
}

int FloatParamsRoll::RoleId(Role role) const
{
    switch (role)
    {
    case kIsRunning:
    case kPositionPointerCurrentStep:
    case kPositionPointerInStep:
        return EntryId(static_cast<int>(role));
    case kTrackLength:
        return EntryId(mTrackLengthEntry);
    case kOnOff:
        return EntryId(mTrackLengthEntry + 1);
    default:
        // The byte-block roles have no parameter here: what they would write stays unwritten.
        return kNoParam;
    }
}

bool FloatParamsRoll::DispatchParamChange(int paramId)
{
    const std::vector<int>& list = GetParamList();
    const auto found = std::find(list.begin(), list.end(), paramId);
    if (paramId == kNoParam || found == list.end())
        return false;
    const int position = static_cast<int>(found - list.begin());
    const DeclarativeUI::IParameterController& controller = GetParameterController(paramId);
    if (position < mPitchBase)
        UpdateSharedRole(static_cast<Role>(position), controller);
    else if (position == mTrackLengthEntry)
        UpdateSharedRole(kTrackLength, controller);
    else if (position == mTrackLengthEntry + 1)
        UpdateSharedRole(kOnOff, controller);
    else if (position >= mStepStateBase)
        UpdateStepFromParams(position - mStepStateBase, kNone);
    else
    {
        const int note = (position - mPitchBase) % (static_cast<int>(mSteps) * mVoices);
        UpdateStepFromParams(note / mVoices, note % mVoices);
    }
    return true;
}

void FloatParamsRoll::UpdateViewFromModel(int paramId)
{
    if (DispatchParamChange(paramId))
        repaint();
}

void FloatParamsRoll::WriteTrackLength(TrackLengthWrite write)
{
    const int id = RoleId(kTrackLength);
    if (id == kNoParam)
        return;
    if (!HasFloatTrackLength())
        SetParamDataValue(id, PerRowBytes(mTrackLength), false);
    else if (write == TrackLengthWrite::kAlways)
        EditParamValue(id, FloatTrackLengthValue(), false);
    else
        SetEntry(mTrackLengthEntry, FloatTrackLengthValue());
}

juce::Colour FloatParamsRoll::VelocityColour(juce::Colour steps, float velocity)
{
    const float saturation =
        std::min(1.0f, (kBaseSaturation + kVelocitySaturation * velocity) * steps.getSaturation());
    return juce::Colour::fromHSV(steps.getHue(), saturation, steps.getBrightness(), steps.getFloatAlpha());
}

juce::Colour FloatParamsRoll::GetNoteColour(float param2) const
{
    return VelocityColour(mStepsColour, param2);
}

} // namespace Quenmar::JuceQuenmarLib
