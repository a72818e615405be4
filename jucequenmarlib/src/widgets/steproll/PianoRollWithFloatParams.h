#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "widgets/steproll/FloatParamsRoll.h"

namespace Quenmar::JuceQuenmarLib
{

/// The step roll on float parameters: for every step and voice a pitch, a
/// length and a velocity, for every step an on/off state. The notes keep the
/// step roll's model (param1 = pitch index over the rows, param2 = velocity);
/// the roll reports its edited notes as (step, voice). Message thread only.
class PianoRollWithFloatParams : public FloatParamsRoll
{
public:
    static constexpr unsigned kDefaultRows = 128;
    /// Pitch indices count the 128 notes.
    static constexpr int kNoteRange = 128;

    PianoRollWithFloatParams(const std::string& name, unsigned rows, unsigned steps, int voices, bool edit,
                             const IViewControlledWithParamList::ParamListArgs& binding);

    /// The creator of "pianoroll" with param-type "float".
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    void WriteModelToParams() override;
    void NotifyEditedStep() override;
    int GetParam1NoteRange() const override { return kNoteRange; }
    bool DragParam1(int row, int step, float delta) override { return DragParam2(row, step, delta); }
    virtual void ReadStepFromParams(int step);
    void UpdateViewFromModel(int paramId) override;

    /// Slot "SetEditedNote": (-1, -1) clears the edited note.
    void SetEditedNote(int step, int voice);
    std::pair<int, int> GetLinkedNote() const { return mLinkedNote; }

protected:
    void UpdateStepFromParams(int step, int voice) override;

private:
    void Report(int row, int step);

    bool mPitchReset = true;
    std::pair<int, int> mLinkedNote{-1, -1};
    std::shared_ptr<boost::signals2::signal<void(int, int)>> mNoteChanged =
        std::make_shared<boost::signals2::signal<void(int, int)>>();
};

} // namespace Quenmar::JuceQuenmarLib
