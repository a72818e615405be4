#pragma once

#include <memory>
#include <string>
#include <vector>

#include "widgets/steproll/PianoRoll.h"

namespace Quenmar::JuceQuenmarLib
{

/// What the step rolls on float parameters share: their parameter list (the
/// play state, then per step and voice a pitch, a length and a velocity, per
/// step an on/off state, then the track length and on/off), the roles read
/// from it and the note colour. Message thread only.
class FloatParamsRoll : public PianoRoll
{
public:
    static constexpr unsigned kDefaultSteps = 64;
    static constexpr int kDefaultVoices = 6;
    static constexpr std::size_t kMandatoryEntries = 9;
    /// The param1 of a cell without a note: past the highest pitch index.
    static constexpr float kEmptyPitch = 1.0f;
    /// The param2 (velocity) of a cell at construction.
    static constexpr float kDefaultVelocity = 0.8f;

    /// The role names: the play state, then per step and voice the pitches,
    /// lengths and velocities, the step states, the track length and on/off.
    static std::vector<std::string> RoleNames(unsigned steps, int voices);
    /// The steps colour saturated by a velocity: the note colour of both float rolls.
    static juce::Colour VelocityColour(juce::Colour steps, float velocity);

    juce::Colour GetNoteColour(float param2) const override;
    void UpdateViewFromModel(int paramId) override;

    /// The list position of an entry: base + step * voices + voice.
    int PitchEntry(int step, int voice) const { return mPitchBase + step * mVoices + voice; }
    int LengthEntry(int step, int voice) const { return mLengthBase + step * mVoices + voice; }
    int VelocityEntry(int step, int voice) const { return mVelocityBase + step * mVoices + voice; }
    int StepStateEntry(int step) const { return mStepStateBase + step; }
    int TrackLengthEntry() const { return mTrackLengthEntry; }

protected:
    /// What the attributes both rolls read give their constructors.
    struct Declared
    {
        unsigned steps;
        int voices;
        bool edit;
        IViewControlledWithParamList::ParamListArgs binding;
    };

    /// Throws CException with `missing` when a mandatory entry is unbound; sizes
    /// the pitch (param1) and velocity (param2) grids and fills them.
    FloatParamsRoll(const std::string& name, unsigned rows, unsigned steps, int voices, bool edit,
                    const IViewControlledWithParamList::ParamListArgs& binding, const std::string& missing);

    static Declared ReadDeclared(const rapidxml::xml_node<>& node, const rapidxml::xml_node<>* style,
                                 const std::string& name, DeclarativeUI::SShared& shared);

    int RoleId(Role role) const override;
    /// The list's fifth entry, where the data roll keeps its param1 grid: the
    /// numbers written inside the notes take its value mapping.
    int Param1TextId() const override { return EntryId(kParam1TextEntry); }
    /// A step's entries changed: its state (voice kNone) or one voice's pitch, length or velocity.
    virtual void UpdateStepFromParams(int step, int voice) = 0;
    /// Passes a list parameter's change on; false when the parameter is not in the list.
    bool DispatchParamChange(int paramId);
    /// Whether a float track length is written only when it differs from the parameter's value.
    enum class TrackLengthWrite
    {
        kWhenChanged,
        kAlways
    };
    /// The track length, as a byte block or as a value over the steps.
    void WriteTrackLength(TrackLengthWrite write);

    int mVoices;

private:
    static constexpr int kParam1TextEntry = 4;

    int mPitchBase;
    int mLengthBase;
    int mVelocityBase;
    int mStepStateBase;
    int mTrackLengthEntry;
};

} // namespace Quenmar::JuceQuenmarLib
