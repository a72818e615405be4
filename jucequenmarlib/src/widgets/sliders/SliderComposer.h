#pragma once

#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "widgets/ParameterWidgetBinding.h"
#include "widgets/sliders/SliderFeature.h"

namespace Quenmar::JuceQuenmarLib
{

class IMidiAssignmentManager;

/// One slider class: a view (an ISlider) combined with a feature tag's
/// mix-ins. Every composed operation runs the view's part and the mix-ins'
/// hooks in template order and combines their answers; the feature tag
/// only gives the type key.
template <class View, class FeatureTag, class... Mixins> class SliderComposer : public View, public Mixins...
{
public:
    using Node = rapidxml::xml_node<>;

    SliderComposer(const std::string& name, const ISliderAttribute& settings,
                   DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<int>& paramIds)
        : View(name, settings, generator, paramIds)
    {
    }

    /// Builds the slider of an element: binding, settings, construction,
    /// registration with the build's services, view and mix-in attributes,
    /// and the first display update. Throws CException on a bad element;
    /// a slider that fails after its registration is unregistered and
    /// destroyed before the exception leaves.
    static std::unique_ptr<ISlider> Create(const Node& element, const std::string& name,
                                           IMidiAssignmentManager* midiManager,
                                           DeclarativeUI::SShared& shared)
    {
        DeclarativeUI::ParametersAttributes binding =
            DeclarativeUI::ParametersAttributes::Parse(element, name, shared, "param");
        const int mainId = binding.id;
        if (binding.ids.empty() || binding.ids.front() != mainId)
        {
            binding.ids.insert(binding.ids.begin(), mainId);
            binding.titles.insert(binding.titles.begin(), std::string());
        }
        ISliderAttribute settings;
        settings.ReadFromXml(element, shared);
        std::vector<int> ids(binding.ids.begin(), binding.ids.end());
        auto slider =
            std::make_unique<SliderComposer>(name, settings, shared.GetParamControllerGenerator(), ids);
        // Once registered, the slider is known to the tooltip manager and is
        // the parent of its MIDI-learn handles: a later failure must not
        // leave it behind, so it is destroyed (which unregisters it) here.
        ParameterWidgetBinding::Bind(element, name, shared, binding, *slider, *slider, *slider, midiManager,
                                     false);
        if constexpr (!std::is_same_v<View, ISlider>)
            slider->View::SetViewAttributes(element, shared);
        (slider->Mixins::Configure(element, name, shared, binding), ...);
        slider->UpdateViewFromModel(ids.front());
        return slider;
    }

    // ---- SliderFeature --------------------------------------------------------------
    const ISlider& GetSlider() const override { return *this; }
    ISlider& GetSlider() override { return *this; }

    // ---- Composed operations ------------------------------------------------------
    bool hitTest(int x, int y) override
    {
        // Without alpha hit testing every point of the bounds is the
        // slider's, whatever the view or a handle would say.
        if (this->mAlphaHitTestOff)
            return true;
        // Every part is asked, even once one has refused the point.
        bool hit = View::hitTest(x, y);
        ((hit = this->Mixins::HitTest(x, y) && hit), ...);
        return hit;
    }

    void PaintBackground(juce::Graphics& g) override
    {
        // The plain slider has no drawing of its own to give way to a
        // switch: only the views' own drawing is skipped in state 1.
        if (std::is_same_v<View, ISlider> || this->mMainValueDisplayState != kMixinsOnlyState)
            View::PaintBackground(g);
        (this->Mixins::PaintBackground(g), ...);
    }

    bool HandleMouseEvent(int kind, const juce::MouseEvent& event, int& paramId) override
    {
        if (View::AcceptsFeatureMouseEvents())
        {
            bool handled = false;
            ((handled = handled || this->Mixins::HandleMouseEvent(kind, event, paramId)), ...);
            if (handled)
                return true;
        }
        return View::HandleMouseEvent(kind, event, paramId);
    }

    bool HandleMouseWheel(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel,
                          int& paramId) override
    {
        bool handled = false;
        ((handled = handled || this->Mixins::HandleMouseWheel(event, wheel, paramId)), ...);
        return handled || View::HandleMouseWheel(event, wheel, paramId);
    }

    float GetSensitivity(const juce::MouseEvent& event, int paramId) override
    {
        // A NaN answer is no opinion, like 1000.
        const auto answers = [](float sensitivity)
        { return !std::isnan(sensitivity) && sensitivity != ISlider::kNoSensitivity; };
        float answer = ISlider::kNoSensitivity;
        ((answer = answers(answer) ? answer : this->Mixins::GetSensitivity(event, paramId)), ...);
        return answers(answer) ? answer : View::GetSensitivity(event, paramId);
    }

    NewValue ComputeNewValue(float oldValue, float delta, int paramId) override
    {
        // A NaN value is no answer, like -1.
        const auto answers = [](const NewValue& candidate)
        { return !std::isnan(candidate.mValue) && candidate.mValue != SliderFeature::kNoValue; };
        NewValue answer{SliderFeature::kNoValue, false};
        ((answer = answers(answer) ? answer : this->Mixins::ComputeNewValue(oldValue, delta, paramId)), ...);
        return answers(answer) ? answer : View::ComputeNewValue(oldValue, delta, paramId);
    }

    void UpdateViewFromModel(int paramId) override
    {
        View::UpdateViewFromModel(paramId);
        (this->Mixins::UpdateViewFromModel(paramId), ...);
    }

    void CollectParamEntries(std::vector<DeclarativeUI::IViewControlled::ParamEntry>& entries) const override
    {
        View::CollectParamEntries(entries);
        (this->Mixins::CollectParamEntries(entries), ...);
        if (this->mCurrentParamId == -1)
            return;
        // Only the first entry of the current parameter is marked.
        for (auto& entry : entries)
            if (entry.paramId == this->mCurrentParamId)
            {
                entry.reserved = 1;
                return;
            }
    }

    void OnParamValueNotice(int paramId, float value) override
    {
        View::OnParamValueNotice(paramId, value);
        if constexpr ((Mixins::kRepaintsOnNotice || ...))
            this->repaint();
    }

    juce::Point<int> GetPopupPosition() const override
    {
        juce::Point<int> position{INT_MAX, INT_MAX};
        (
            [&]
            {
                const juce::Point<int> answer = this->Mixins::GetPopupPosition();
                if (answer != juce::Point<int>(INT_MAX, INT_MAX))
                    position = answer;
            }(),
            ...);
        return position != juce::Point<int>(INT_MAX, INT_MAX) ? position : View::GetPopupPosition();
    }

    std::string_view GetViewKey() const override { return View::kViewKey; }
    std::string_view GetTypeKey() const override { return FeatureTag::kTypeKey; }

    static const AttributeTable& GetComposedTable()
    {
        static const AttributeTable table = []
        {
            AttributeTable built(View::kViewKey, View::GetViewTable());
            built.Add("type", AttributeDesc(AttributeValue(std::cref(TypeKeyText()))));
            (Mixins::AddToAttributeTable(built), ...);
            return built;
        }();
        return table;
    }
    const AttributeTable& GetAttributeTable() const override { return GetComposedTable(); }

private:
    /// The display state in which only the mix-ins draw (a switch that is on).
    static constexpr int kMixinsOnlyState = 1;

    static const std::string& TypeKeyText()
    {
        static const std::string key(FeatureTag::kTypeKey);
        return key;
    }
};

} // namespace Quenmar::JuceQuenmarLib
