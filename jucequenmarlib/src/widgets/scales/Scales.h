#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SmartViewOwner.h"
#include "DeclarativeCore/BuilderConstants.h"

namespace Quenmar::JuceQuenmarLib
{

class ButtonBase;
class SoftBar;

/// The scale editor ("scales"): twelve note buttons choose the semitones of
/// a note generator's scale, optional twelve weight sliders weigh them, and
/// an optional selector picks a named scale or "Custom". It only translates
/// between its children and two parameters: the 12-bit note mask
/// ("ScaleData", 4096 values) and the selector. Message thread only.
class Scales : public DeclarativeUI::SmartComponent,
               public DeclarativeUI::SmartViewOwner,
               public DeclarativeUI::IViewControlled,
               public DeclarativeUI::ISmartComponentListener
{
public:
    static constexpr std::size_t kNoteCount = DeclarativeUI::kPitchClassCount;
    static constexpr int kScaleDataValues = 4096;
    static constexpr int kWeightValues = 6;
    static constexpr std::uint8_t kMaxWeight = kWeightValues - 1;
    /// The normalized selector value of "Custom", its last value.
    static constexpr float kCustomSelectorValue = 1.0f;
    static constexpr const char* kCustomName = "Custom";

    static std::unique_ptr<Scales> Create(const rapidxml::xml_node<>& node, const std::string& name,
                                          DeclarativeUI::SShared& shared);
    /// ids: ScaleData, then optionally the selector. A ScaleData parameter
    /// without 4096 values raises CException.
    Scales(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
           const std::vector<int>& ids);

    /// The named scales the selector offers, in order; empty names: the
    /// selector's value names except "Custom". An unknown name raises CException.
    void ChooseScales(const std::vector<std::string>& names);

    void UpdateAfterChildrenLoading() override;
    void UpdateViewFromModel(int paramId) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component,
                                   const juce::MouseEvent& event) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    bool HasSelector() const;
    const std::vector<std::string>& GetScaleNamesInUse() const { return mScaleNames; }
    const std::array<std::uint8_t, kNoteCount>& GetCustomNotes() const { return mCustomNotes; }
    const std::array<std::uint8_t, kNoteCount>& GetCustomWeights() const { return mCustomWeights; }
    ButtonBase* GetNoteButton(std::size_t note) const { return mButtons.at(note); }
    const std::vector<SoftBar*>& GetWeightSliders() const { return mSliders; }

private:
    int ScaleDataId() const;
    int SelectorId() const;
    int NoteOf(const DeclarativeUI::SmartComponent* component) const;
    int SliderIndexOf(const DeclarativeUI::SmartComponent* component) const;
    void FindNoteButtons();
    void FindWeightSliders();
    /// The named scale the selector shows; none for "Custom" or without a selector.
    const DeclarativeUI::ScaleDefinition* SelectedScale() const;
    void ShowNotes(std::uint32_t mask);
    void ShowMask();
    void ShowSelectedScale();
    void StoreWeight(std::size_t slider);
    void WriteMask();

    std::array<ButtonBase*, kNoteCount> mButtons{};
    std::vector<SoftBar*> mSliders;
    std::array<std::uint8_t, kNoteCount> mCustomNotes{};
    std::array<std::uint8_t, kNoteCount> mCustomWeights{};
    std::vector<const DeclarativeUI::ScaleDefinition*> mScales;
    std::vector<std::string> mScaleNames;
    /// The custom scale is what the buttons and sliders show.
    bool mShowsCustom = false;
};

} // namespace Quenmar::JuceQuenmarLib
