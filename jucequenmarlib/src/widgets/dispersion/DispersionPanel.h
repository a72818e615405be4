#pragma once

#include <memory>
#include <string>
#include <vector>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SmartViewOwner.h"
#include "widgets/buttons/Button.h"
#include "widgets/combobox/Combobox.h"
#include "widgets/displays/Led.h"
#include "widgets/sliders/IUncontrolledSlider.h"

namespace Quenmar::JuceQuenmarLib
{

class DispersionPanel;

/// One voice's bipolar bar of the dispersion panel; each change it makes
/// rewrites the selected per-voice array.
class DispersionSlider : public IUncontrolledSlider
{
public:
    DispersionSlider(const std::string& name, DispersionPanel* owner);
    float GetValue() const override { return mValue; }
    void SetValue(float value) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;

private:
    DispersionPanel* mOwner;
};

/// Per-voice dispersion values: a selection parameter picks which of N data
/// parameters (one 32-bit float per voice, -1 to 1) the voice sliders show
/// and edit; reset, export and import buttons act on all of them, and LEDs
/// may show each voice's activity. Message thread only.
class DispersionPanel : public DeclarativeUI::SmartComponent,
                        public DeclarativeUI::SmartViewOwner,
                        public DeclarativeUI::IViewControlled,
                        public DeclarativeUI::ISmartComponentListener
{
public:
    static constexpr const char* kSelectionName = "Dispersion_ParameterSelection";
    static constexpr float kMinValue = -1.0f;
    static constexpr float kMaxValue = 1.0f;

    static std::unique_ptr<DispersionPanel> Create(const Node& node, const std::string& name,
                                                   DeclarativeUI::SShared& shared);
    DispersionPanel(const std::string& name, int voices, const std::vector<int>& paramIds,
                    const std::vector<std::string>& paramNames,
                    DeclarativeUI::IParameterControllerGenerator* generator);
    ~DispersionPanel() override;

    void UpdateAfterChildrenLoading() override;
    void UpdateViewFromModel(int paramId) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;

    /// Ask for a file (asynchronously) and write or read it.
    void ExportValues();
    void ImportValues();
    /// One line per per-voice array: name, " : ", its floats joined by ", ".
    std::string ExportText() const;
    bool ExportValuesToFile(const juce::File& file) const;
    /// Applies the lines of a text written by ExportText. A line applies only
    /// to a per-voice array, and only when every value is a number; the
    /// array becomes those numbers, however many, each clamped to -1..1.
    /// Other lines are logged and skipped. Returns the number of arrays set.
    int ImportText(const std::string& text);
    int ImportValuesFromFile(const juce::File& file);
    /// The numbers of a values text cut at ", "; false when a piece is no number.
    static bool ParseValueList(const std::string& text, std::vector<float>& values);

    /// The slider changed: the selected array becomes the sliders' values.
    void WriteSelectedArray();
    bool IsUpdating() const { return mUpdating; }
    int GetSelectedArray() const;

private:
    void SetArray(std::size_t entry, const std::vector<float>& values);
    std::vector<float> ArrayOf(std::size_t entry) const;
    template <class Child> Child* Own(std::unique_ptr<Child> child);

    std::vector<int> mParamIds;
    std::vector<std::string> mParamNames;
    std::size_t mArrayCount = 0;
    // Built at construction, handed to the smart-child records once the
    // description's own children are in (so the description can style them
    // by name), then reached through these pointers.
    std::vector<std::unique_ptr<DeclarativeUI::SmartComponent>> mPending;
    std::vector<DispersionSlider*> mSliders;
    std::vector<Led*> mLeds;
    Combobox* mSelector = nullptr;
    Button* mResetButton = nullptr;
    Button* mExportButton = nullptr;
    Button* mImportButton = nullptr;
    bool mUpdating = false;
    std::unique_ptr<juce::FileChooser> mChooser;
};

} // namespace Quenmar::JuceQuenmarLib
