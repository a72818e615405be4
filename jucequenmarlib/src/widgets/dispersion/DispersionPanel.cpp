#include "widgets/dispersion/DispersionPanel.h"
#include "stlutils/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr unsigned kMaxVoices = 2147483647u;
constexpr const char* kLogCategory = "internal";
constexpr const char* kNameSeparator = " : ";
constexpr const char* kValueSeparator = ", ";
constexpr const char* kFilePattern = "*";
// The values file is a text file of this system: its lines end as its text files do.
constexpr const char* kLineEnd = "\n";

// Unscaled places of the panel's own children.
constexpr int kVoicePitch = 90;
constexpr int kVoiceX = 320;
constexpr int kVoiceSize = 70;
constexpr int kSliderHeight = 100;
constexpr int kLedY = 120;
constexpr int kButtonWidth = 100;
constexpr int kButtonY = 120;
constexpr int kSelectorWidth = 300;
constexpr int kSelectorHeight = 75;
constexpr float kSelectorTextSize = 30.0f;
constexpr float kSliderTextSize = 25.0f;
constexpr juce::uint32 kBlack = 0xff000000u;
constexpr juce::uint32 kWhite = 0xffffffffu;
constexpr juce::uint32 kRed = 0xffff0000u;
constexpr juce::uint32 kBarGrey = 0xff555555u;

std::string Formatted(float value)
{
    return FormatFixed(static_cast<double>(value), kFixedDecimals);
}

} // namespace

// ---- DispersionSlider ---------------------------------------------------------------------------

DispersionSlider::DispersionSlider(const std::string& name, DispersionPanel* owner)
    : IUncontrolledSlider(name), mOwner(owner)
{
    SetBackgroundColour(juce::Colour(kBlack));
    mBarColour = juce::Colour(kBarGrey);
    SetTextColour(juce::Colour(kWhite));
    GetTextPart().SetFontSize(kSliderTextSize);
    setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
    mBipolar = true;
    mOrientation = 1;
}

void DispersionSlider::SetValue(float value)
{
    mValue = value;
    SetText(Formatted(value));
    repaint();
    if (mOwner != nullptr && !mOwner->IsUpdating())
        mOwner->WriteSelectedArray();
}

void DispersionSlider::mouseDoubleClick(const juce::MouseEvent& /*event*/)
{
    SetValue(0.0f);
}

// ---- DispersionPanel ----------------------------------------------------------------------------

std::unique_ptr<DispersionPanel> DispersionPanel::Create(const Node& node, const std::string& name,
                                                         DeclarativeUI::SShared& shared)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    std::vector<int> ids = binding.ListOrMainId();
    const auto voices = XMLUtils::GetRequiredAttributeWithMax<unsigned int>(
        "nb-voices", &node, nullptr, shared.GetDoubleConstants(), {}, kMaxVoices);
    return std::make_unique<DispersionPanel>(name, static_cast<int>(voices), ids, std::vector<std::string>(),
                                             shared.GetParamControllerGenerator());
}

DispersionPanel::DispersionPanel(const std::string& name, int voices, const std::vector<int>& paramIds,
                                 const std::vector<std::string>& paramNames,
                                 DeclarativeUI::IParameterControllerGenerator* generator)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlled(generator, paramIds, this), ISmartComponentListener(name + "_Listener"),
      mParamIds(paramIds), mParamNames(paramNames)
{
    if (mParamNames.empty())
        for (std::size_t i = 0; i < GetEntryCount(); ++i)
            mParamNames.push_back(GetEntry(i).controller != nullptr ? GetEntry(i).controller->GetName()
                                                                    : std::string());
    const auto selection = std::find(mParamNames.begin(), mParamNames.end(), kSelectionName);
    const DeclarativeUI::IParameterController* selector =
        selection != mParamNames.end()
            ? GetEntry(static_cast<std::size_t>(selection - mParamNames.begin())).controller.get()
            : nullptr;
    if (selector == nullptr || !selector->IsDiscrete())
        QUENMAR_THROW("[DispersionPanel] Dispersion panel must define a discrete parameter named "
                      "Dispersion_ParameterSelection");
    mArrayCount = static_cast<std::size_t>(selector->GetNbValues());
    const std::size_t count = mParamIds.size();
    const std::size_t withLeds = mArrayCount + 1 + static_cast<std::size_t>(voices);
    if (count != mArrayCount + 1 && count != withLeds)
        QUENMAR_THROW("[DispersionPanel] Dispersion panel must define as many parameter as the number of "
                      "discrete value of Dispersion_ParameterSelection + 1. It can also defines nb-voices "
                      "extra parameters for voice led feedbacks");

    auto combo = std::make_unique<Combobox>(name + "_ParameterSelection", generator, selector->GetParamId());
    combo->setBounds(0, 0, kSelectorWidth, kSelectorHeight);
    combo->GetTextPart().SetFontSize(kSelectorTextSize);
    combo->SetTextColour(juce::Colour(kWhite));
    mSelector = Own(std::move(combo));
    Button** buttons[] = {&mResetButton, &mExportButton, &mImportButton};
    const char* suffixes[] = {"_ResetButton", "_ExportButton", "_ImportButton"};
    const char* texts[] = {"RST", "EXP", "IMP"};
    for (std::size_t i = 0; i < 3; ++i)
    {
        auto button = std::make_unique<Button>(name + suffixes[i], false);
        button->SetActiveText(texts[i]);
        button->SetInactiveText(texts[i]);
        button->SetBackgroundColour(juce::Colour(kBlack));
        button->SetTextColour(juce::Colour(kWhite));
        button->setBounds(static_cast<int>(i) * kButtonWidth, kButtonY, kButtonWidth, kVoiceSize);
        button->AddListener(this);
        *buttons[i] = Own(std::move(button));
    }
    for (int voice = 0; voice < voices; ++voice)
    {
        auto slider = std::make_unique<DispersionSlider>("Dispersion_Voice_" + std::to_string(voice), this);
        slider->setBounds(kVoiceX + kVoicePitch * voice, 0, kVoiceSize, kSliderHeight);
        mSliders.push_back(Own(std::move(slider)));
    }
    if (count == withLeds)
        for (int voice = 0; voice < voices; ++voice)
        {
            auto led = std::make_unique<Led>(name + "_VoiceLed_" + std::to_string(voice), generator,
                                             mParamIds[mArrayCount + 1 + static_cast<std::size_t>(voice)]);
            led->setBounds(kVoiceX + kVoicePitch * voice, kLedY, kVoiceSize, kVoiceSize);
            led->SetBackgroundColour(juce::Colour(kBlack));
            led->GetOverlay().SetColour(juce::Colour(kRed));
            mLeds.push_back(Own(std::move(led)));
        }
}

DispersionPanel::~DispersionPanel()
{
    for (Button* button : {mResetButton, mExportButton, mImportButton})
        if (button != nullptr)
            button->RemoveListener(this);
}

template <class Child> Child* DispersionPanel::Own(std::unique_ptr<Child> child)
{
    Child* raw = child.get();
    raw->setVisible(true);
    mPending.push_back(std::move(child));
    return raw;
}

void DispersionPanel::UpdateAfterChildrenLoading()
{
    for (auto& child : mPending)
    {
        SmartComponent* raw = child.get();
        addAndMakeVisible(raw);
        AddSmartChild(std::move(child));
        raw->AttachRenderContext();
    }
    mPending.clear();
}

int DispersionPanel::GetSelectedArray() const
{
    const auto selection = std::find(mParamNames.begin(), mParamNames.end(), kSelectionName);
    const DeclarativeUI::IParameterController* selector =
        GetEntry(static_cast<std::size_t>(selection - mParamNames.begin())).controller.get();
    return selector != nullptr ? selector->GetDiscreteIndex() : 0;
}

std::vector<float> DispersionPanel::ArrayOf(std::size_t entry) const
{
    std::vector<float> values;
    if (entry >= GetEntryCount() || GetEntry(entry).controller == nullptr)
        return values;
    const auto [bytes, size] = GetEntry(entry).controller->GetDataValue();
    values.resize(size / sizeof(float));
    if (!values.empty())
        std::memcpy(values.data(), bytes, values.size() * sizeof(float));
    return values;
}

void DispersionPanel::SetArray(std::size_t entry, const std::vector<float>& values)
{
    std::vector<std::uint8_t> block(values.size() * sizeof(float));
    if (!values.empty())
        std::memcpy(block.data(), values.data(), block.size());
    SetParamDataValue(mParamIds[entry], block, true);
}

void DispersionPanel::UpdateViewFromModel(int /*paramId*/)
{
    const std::vector<float> values = ArrayOf(static_cast<std::size_t>(GetSelectedArray()) + 1);
    mUpdating = true;
    // Floats beyond the voices have no slider.
    for (std::size_t voice = 0; voice < std::min(values.size(), mSliders.size()); ++voice)
        mSliders[voice]->SetValue(values[voice]);
    mUpdating = false;
}

void DispersionPanel::WriteSelectedArray()
{
    std::vector<float> values;
    for (const DispersionSlider* slider : mSliders)
        values.push_back(slider->GetValue());
    SetArray(static_cast<std::size_t>(GetSelectedArray()) + 1, values);
}

void DispersionPanel::onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                              const juce::MouseEvent& /*event*/)
{
    if (component == mResetButton)
        for (DispersionSlider* slider : mSliders)
            slider->SetValue(0.0f);
    else if (component == mExportButton)
        ExportValues();
    else if (component == mImportButton)
        ImportValues();
}

std::string DispersionPanel::ExportText() const
{
    std::string text;
    for (std::size_t entry = 1; entry <= mArrayCount && entry < mParamNames.size(); ++entry)
    {
        text += mParamNames[entry] + kNameSeparator;
        const std::vector<float> values = ArrayOf(entry);
        for (std::size_t i = 0; i < values.size(); ++i)
            text += (i == 0 ? "" : kValueSeparator) + Formatted(values[i]);
        text += kLineEnd;
    }
    return text;
}

bool DispersionPanel::ExportValuesToFile(const juce::File& file) const
{
    return file.replaceWithText(juce::String::fromUTF8(ExportText().c_str()), false, false, nullptr);
}

bool DispersionPanel::ParseValueList(const std::string& text, std::vector<float>& values)
{
    values.clear();
    std::size_t begin = 0;
    while (true)
    {
        const std::size_t end = text.find(kValueSeparator, begin);
        const std::string piece =
            text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        const char* start = piece.c_str();
        const char* stop = nullptr;
        // Read as a float: a number beyond its range is no value (infinity), not a cast past it.
        const float value = StrToFloat(start, &stop);
        if (stop == start || !std::isfinite(value))
            return false;
        values.push_back(value);
        if (end == std::string::npos)
            return true;
        begin = end + std::strlen(kValueSeparator);
    }
}

int DispersionPanel::ImportText(const std::string& text)
{
    int applied = 0;
    juce::StringArray lines;
    lines.addLines(juce::String::fromUTF8(text.c_str()));
    for (const juce::String& line : lines)
    {
        const std::string row = line.toStdString();
        if (row.empty())
            continue;
        const std::size_t separator = row.find(kNameSeparator);
        const std::string name = row.substr(0, separator);
        const std::string valuesText = separator == std::string::npos
                                           ? std::string()
                                           : row.substr(separator + std::strlen(kNameSeparator));
        // Only the per-voice arrays are the file's: never the selection or the LEDs.
        std::size_t entry = 0;
        for (std::size_t i = 1; i <= mArrayCount && i < mParamNames.size(); ++i)
            if (mParamNames[i] == name)
            {
                entry = i;
                break;
            }
        // The array takes as many floats as the line holds: a shorter one leaves
        // the sliders beyond it as they are, the floats beyond the voices have no slider.
        std::vector<float> values;
        if (entry == 0 || !ParseValueList(valuesText, values))
        {
            QUENMAR_LOG(kLogCategory, LogLevel::Error,
                        "[DispersionPanel] " + GetTitle() + ": import line for \"" + name +
                            "\" skipped: it needs a per-voice parameter and numbers");
            continue;
        }
        for (float& value : values)
            value = std::clamp(value, kMinValue, kMaxValue);
        SetArray(entry, values);
        ++applied;
    }
    return applied;
}

int DispersionPanel::ImportValuesFromFile(const juce::File& file)
{
    return ImportText(file.loadFileAsString().toStdString());
}

void DispersionPanel::ExportValues()
{
    mChooser =
        std::make_unique<juce::FileChooser>("Export", juce::File::getCurrentWorkingDirectory(), kFilePattern);
    const juce::Component::SafePointer<SmartComponent> self(this);
    mChooser->launchAsync(juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles |
                              juce::FileBrowserComponent::warnAboutOverwriting,
                          [this, self](const juce::FileChooser& chooser)
                          {
                              if (self != nullptr && chooser.getResult() != juce::File())
                                  ExportValuesToFile(chooser.getResult());
                          });
}

void DispersionPanel::ImportValues()
{
    mChooser =
        std::make_unique<juce::FileChooser>("Import", juce::File::getCurrentWorkingDirectory(), kFilePattern);
    const juce::Component::SafePointer<SmartComponent> self(this);
    mChooser->launchAsync(juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                          [this, self](const juce::FileChooser& chooser)
                          {
                              if (self != nullptr && chooser.getResult() != juce::File())
                                  ImportValuesFromFile(chooser.getResult());
                          });
}

} // namespace Quenmar::JuceQuenmarLib
