#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DeclarativeUI/ISmartComponentListener.h"
#include "widgets/steproll/FloatParamsRoll.h"

namespace Quenmar::JuceQuenmarLib
{

class ISlider;

/// The velocities of the float-parameter step roll's notes, one child slider
/// per step and voice. The roll shows, hides, sizes and colours the sliders
/// from the notes' parameters; the sliders carry their own binding. Sliders
/// highlighted together move together when one of them is dragged. Message
/// thread only.
class VelocityRollWithFloatParams : public FloatParamsRoll, public DeclarativeUI::ISmartComponentListener
{
public:
    /// The velocity roll always spans the 128 notes.
    static constexpr unsigned kRows = 128;

    VelocityRollWithFloatParams(const std::string& name, unsigned steps, int voices, bool edit,
                                const IViewControlledWithParamList::ParamListArgs& binding);
    ~VelocityRollWithFloatParams() override;

    /// The creator of "velocityroll".
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    /// The name of the slider of a step and voice: roll name, "_Slider_S", step, "_I", voice.
    std::string SliderName(int step, int voice) const;

    void WriteModelToParams() override;
    /// Finds every slider child; throws CException "Missing sliders" when one is absent.
    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;
    void onSmartComponentMouseDown(DeclarativeUI::SmartComponent* component,
                                   const juce::MouseEvent& event) override;
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component,
                                   const juce::MouseEvent& event) override;

    /// Slot "SetEditedNote": (-1, -1) clears the highlights, any other pair is highlighted too.
    void SetEditedNote(int step, int voice);
    void UpdateSlider(int index);
    void HighlightSlider(int step, int voice);
    void ClearHighlightedSliders();

    ISlider* GetSlider(int step, int voice) const;
    const std::vector<std::pair<int, int>>& GetHighlighted() const { return mHighlighted; }

protected:
    void UpdateStepFromParams(int step, int voice) override;

private:
    using Note = std::pair<int, int>;
    enum class Forward
    {
        kDown,
        kDrag,
        kUp
    };

    int IndexOf(const DeclarativeUI::SmartComponent* component) const;
    bool IsHighlighted(const Note& note) const;
    void ForwardToOthers(const DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event,
                         Forward kind);
    void DetachSliders();

    std::vector<ISlider*> mSliders;
    std::vector<Note> mHighlighted;
    std::vector<juce::Point<float>> mPressPoints;
    bool mForwarding = false;
    std::shared_ptr<boost::signals2::signal<void(int, int)>> mNoteChanged =
        std::make_shared<boost::signals2::signal<void(int, int)>>();
};

} // namespace Quenmar::JuceQuenmarLib
