#include "debug/TutoEditor/TutoStepEditor.h"

#include "Tutorials/TutoZoneSelection/TutoZoneSelection.h"
#include "debug/TutoEditor/AllowedNames.h"
#include "debug/TutoEditor/TutoEditorController.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"

#include <cmath>
#include "constants/FrameworkConstants.h"

namespace Quenmar::JuceQuenmarLib::TutoEditor
{

namespace
{
constexpr const char* kGuiCategory = "gui";
constexpr const char* kBackground = "FF27272d";
constexpr juce::uint32 kGreen = 0xff008000;
constexpr juce::uint32 kDarkBlue = 0xff00008b;
constexpr juce::uint32 kDarkGreen = 0xff006400;
constexpr const char* kZonesEditor = "Zones Editor";
constexpr const char* kSaveZones = "Save Zones";
constexpr const char* kZonesSelection = "Zones Selection";
constexpr const char* kPreloadPrefix = "Preload preset: ";
constexpr const char* kTitleAttribute = "title";

constexpr int kBottomRowHeight = 30;
constexpr int kTopWidgetWidth = 250;
constexpr int kRowHeight = 30;
constexpr int kWarningRowHeight = 16;
constexpr int kTextRowHeight = 60;
constexpr int kRowGap = 5;
constexpr int kMargin = 10;
constexpr int kLabelHeight = 20;
constexpr int kBottomButtonsPerWidth = 6;
constexpr int kDestinationsPerWidth = 8;
constexpr float kTextAreaShare = 0.8333333f;
constexpr int kTextScrollBar = 5;
constexpr int kWarningScrollBar = 4;

/// The signal slots a destination receives: the switch states, by code.
constexpr int kSignalSlotIds[] = {kSwitchOn, kSwitchOff};

juce::String SignalSlotName(int id)
{
    return juce::String(GetSwitchStateNames().at(id));
}

int TextWidth(const juce::Label& label)
{
    return static_cast<int>(std::ceil(label.getFont().getStringWidthFloat(label.getText())));
}

void SwitchOff(juce::Button& button)
{
    button.setToggleState(false, juce::dontSendNotification);
}
} // namespace

TutoStepEditor::TutoStepEditor(TutoEditorController* controller)
    : mController(controller), mBackground(juce::Colour::fromString(kBackground))
{
    mTitleLabel.setText("Step Title ", juce::dontSendNotification);
    mTitleEditor.setMultiLine(false);
    mWarningsLabel.setText("Spell warnings:", juce::dontSendNotification);
    mTextViewport.setViewedComponent(&mTextList, false);
    mTextViewport.setScrollBarThickness(kTextScrollBar);
    mWarningViewport.setViewedComponent(&mWarningList, false);
    mWarningViewport.setScrollBarThickness(kWarningScrollBar);
    mWarningViewport.setScrollBarsShown(true, false);

    mAddButton.setColour(juce::TextButton::buttonColourId, juce::Colour(kGreen));
    mAddButton.setColour(juce::TextButton::buttonOnColourId, juce::Colour(kGreen));
    for (juce::TextButton* button : {&mHighlightButton, &mZonesButton})
    {
        button->setClickingTogglesState(true);
        button->setColour(juce::TextButton::buttonColourId, juce::Colour(kDarkBlue));
    }
    for (juce::TextButton* button : {&mAddButton, &mHighlightButton, &mZonesButton})
        button->setLookAndFeel(&mLookAndFeel);

    for (juce::Component* child :
         {static_cast<juce::Component*>(&mTitleLabel), static_cast<juce::Component*>(&mTitleEditor),
          static_cast<juce::Component*>(&mPreloadLabel), static_cast<juce::Component*>(&mSaveStateButton),
          static_cast<juce::Component*>(&mTextViewport), static_cast<juce::Component*>(&mAddButton),
          static_cast<juce::Component*>(&mWarningViewport), static_cast<juce::Component*>(&mWarningsLabel),
          static_cast<juce::Component*>(&mHighlightButton), static_cast<juce::Component*>(&mZonesButton),
          static_cast<juce::Component*>(&mSpellButton)})
        addAndMakeVisible(child);
    for (juce::TextButton* button :
         {&mAddButton, &mSaveStateButton, &mHighlightButton, &mZonesButton, &mSpellButton})
        button->addListener(this);
    mTitleEditor.addListener(this);

    for (int k = 0; k < kDestinationCount; ++k)
    {
        auto button = std::make_unique<juce::TextButton>(kSelectComponent);
        button->setClickingTogglesState(true);
        button->setColour(juce::TextButton::buttonColourId, juce::Colour(kDarkGreen));
        button->setLookAndFeel(&mLookAndFeel);
        button->addListener(this);
        addAndMakeVisible(*button);
        mDestinationButtons[k] = std::move(button);

        auto box = std::make_unique<juce::ComboBox>();
        for (const int id : kSignalSlotIds)
            box->addItem(SignalSlotName(id), id);
        box->setSelectedId(kSignalSlotIds[0], juce::dontSendNotification);
        box->addListener(this);
        addChildComponent(*box);
        mSignalBoxes[k] = std::move(box);
    }
    if (mController != nullptr)
        mController->mObservers.push_back(this);
}

TutoStepEditor::~TutoStepEditor()
{
    if (mController != nullptr)
    {
        auto& observers = mController->mObservers;
        observers.erase(std::remove(observers.begin(), observers.end(), this), observers.end());
    }
    mRows.clear();
    mWarningLabels.clear();
    for (juce::TextButton* button : {&mAddButton, &mHighlightButton, &mZonesButton})
        button->setLookAndFeel(nullptr);
    for (auto& [k, button] : mDestinationButtons)
        button->setLookAndFeel(nullptr);
}

void TutoStepEditor::paint(juce::Graphics& g)
{
    g.fillAll(mBackground);
    g.setColour(juce::Colours::white);
}

void TutoStepEditor::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    mBottomButtonWidth = w / kBottomButtonsPerWidth;
    const int b = mBottomButtonWidth;
    const int m = kMargin;

    mTitleLabel.setBounds(m, 0, m + TextWidth(mTitleLabel), kRowHeight);
    mTitleEditor.setBounds(mTitleLabel.getWidth() + 2 * m, 0, kTopWidgetWidth, kRowHeight);
    mPreloadLabel.setBounds((w - kTopWidgetWidth) / 2, 0, kTopWidgetWidth, kRowHeight);
    mSaveStateButton.setBounds(w - kTopWidgetWidth, 0, kTopWidgetWidth, kRowHeight);

    const int destinationWidth = w / kDestinationsPerWidth;
    for (int k = 0; k < kDestinationCount; ++k)
    {
        const int x = 2 * m + k * (destinationWidth + m);
        mDestinationButtons[k]->setBounds(x, 2 * m + kRowHeight, destinationWidth, kBottomRowHeight);
        mSignalBoxes[k]->setBounds(x, 2 * m + kRowHeight + kBottomRowHeight, destinationWidth,
                                   kBottomRowHeight);
    }

    const int top = kRowGap + kBottomRowHeight + 2 * m + kRowHeight + kBottomRowHeight;
    const int textHeight =
        static_cast<int>(static_cast<float>(h) * kTextAreaShare) - 2 * m - kBottomRowHeight - top;
    mTextViewport.setBounds(2 * m, top, w - 3 * m, textHeight);
    const int rowCount = static_cast<int>(mRows.size());
    mTextList.setBounds(2 * m, top, w - 4 * m, rowCount * (kTextRowHeight + kRowGap));
    for (int i = 0; i < rowCount; ++i)
        mRows[static_cast<std::size_t>(i)]->setBounds(0, i * (kTextRowHeight + kRowGap), w - 4 * m,
                                                      kTextRowHeight);

    const int warningsTop = top + textHeight + m;
    mWarningsLabel.setBounds(0, warningsTop, TextWidth(mWarningsLabel), kLabelHeight);
    mSpellButton.setBounds(mWarningsLabel.getWidth() + m, warningsTop, mWarningsLabel.getWidth(),
                           kLabelHeight);
    mWarningViewport.setBounds(0, warningsTop + kLabelHeight, w - 2 * m,
                               h - 2 * m - kBottomRowHeight - (top + textHeight) - kLabelHeight);
    const int labelCount = static_cast<int>(mWarningLabels.size());
    mWarningList.setBounds(0, warningsTop + kLabelHeight, w, labelCount * kWarningRowHeight);
    for (int j = 0; j < labelCount; ++j)
        mWarningLabels[static_cast<std::size_t>(j)]->setBounds(0, j * kWarningRowHeight, w - 4 * m,
                                                               kWarningRowHeight);

    mAddButton.setBounds(0, h - kBottomRowHeight, b, kBottomRowHeight);
    mHighlightButton.setBounds(w - 2 * b, h - kBottomRowHeight, b, kBottomRowHeight);
    mZonesButton.setBounds(w - b, h - kBottomRowHeight, b, kBottomRowHeight);
}

void TutoStepEditor::UpdateFromController()
{
    mRows.clear();
    if (mController == nullptr)
        return;
    const StepController* step = mController->GetCurrentStep();
    if (step != nullptr)
        for (std::size_t d = 0; d < step->mTexts.size(); ++d)
        {
            auto row = std::make_unique<SubstepComponent>(static_cast<int>(d), mController);
            row->GetTextEditor().setText(juce::String::fromUTF8(step->mTexts[d].text.c_str()), true);
            row->GetStyleBox().setSelectedId(step->mTexts[d].style, juce::sendNotificationAsync);
            row->setName("Substep " + juce::String(static_cast<int>(d)));
            mTextList.addAndMakeVisible(*row);
            mRows.push_back(std::move(row));
        }

    const bool anyStep = mController->mTutoLoaded && !mController->mSteps.empty();
    const StepController* shown = anyStep ? mController->GetCurrentStep() : nullptr;
    const juce::String title =
        shown != nullptr ? juce::String::fromUTF8(shown->mTitle.c_str()) : mController->mEmptyTitle;
    mTitleEditor.setText(title.removeCharacters("\r").removeCharacters("\n"), true);
    const std::size_t before = mController->HasCurrentStep() ? mController->mCurrentStep : 0;
    mTitleLabel.setText("Step " + juce::String(static_cast<int>(before) + 1) + " title ",
                        juce::dontSendNotification);
    const std::string preset = shown != nullptr ? shown->mPreset : std::string();
    mPreloadLabel.setText(preset.empty() ? juce::String()
                                         : kPreloadPrefix + juce::String::fromUTF8(preset.c_str()),
                          juce::dontSendNotification);
    // Laid out after the labels change: the title label is as wide as the
    // text it now shows ("Step 10 title " is wider than "Step 9 title ").
    resized();
    RefreshDestinations();
}

void TutoStepEditor::RefreshDestinations()
{
    for (int k = 0; k < kDestinationCount; ++k)
    {
        const auto found = mController->mDestinations.find(k);
        const DestinationEntry* entry =
            found != mController->mDestinations.end() ? found->second.get() : nullptr;
        if (entry != nullptr && entry->component != nullptr)
        {
            mDestinationButtons[k]->setButtonText(entry->component->getName());
            mSignalBoxes[k]->setVisible(true);
            mSignalBoxes[k]->setSelectedId(entry->slotId, juce::sendNotificationAsync);
        }
        else
        {
            mDestinationButtons[k]->setButtonText(kSelectComponent);
            mSignalBoxes[k]->setVisible(false);
        }
    }
}

void TutoStepEditor::CommitZones()
{
    StepController* step = mController->GetCurrentStep();
    if (step != nullptr && mController->mZoneSelection != nullptr)
        step->mZones = mController->mZoneSelection->GetZones();
    mZonesButton.setButtonText(kZonesSelection);
    SwitchOff(mZonesButton);
}

void TutoStepEditor::buttonClicked(juce::Button* button)
{
    // Saving the step's preset reaches the file system: a failure there is
    // logged, never carried out of the click into the host.
    try
    {
        HandleButton(button);
    }
    catch (const std::exception& error)
    {
        QUENMAR_LOG(kGuiCategory, LogLevel::Error, "[ButtonClicked] ", error.what());
    }
}

void TutoStepEditor::HandleButton(juce::Button* button)
{
    if (mController == nullptr)
        return;
    for (const auto& [k, destination] : mDestinationButtons)
        if (button == destination.get())
        {
            ClickDestination(k);
            return;
        }
    if (button == &mAddButton)
    {
        if (StepController* step = mController->GetCurrentStep())
        {
            step->mTexts.push_back({std::string(), 1});
            mController->NotifyObservers();
            mController->UpdateHighlights();
        }
        UpdateFromController();
    }
    else if (button == &mHighlightButton)
    {
        const bool leavesZones = mController->mSelectionMode == TutoEditorController::kModeZones;
        mController->mSelectionMode = mController->mSelectionMode == TutoEditorController::kModeComponents
                                          ? TutoEditorController::kModeNone
                                          : TutoEditorController::kModeComponents;
        mController->mActiveDestination = 0;
        mController->ApplySelectionMode();
        for (auto& [k, destination] : mDestinationButtons)
            SwitchOff(*destination);
        // Leaving the zone editor this way keeps what was drawn and puts its
        // button back, as a destination click does; left on, the button
        // would read "Save Zones" over a hidden overlay and its next click
        // would open the editor while switching itself off.
        if (leavesZones)
            CommitZones();
        RefreshDestinations();
    }
    else if (button == &mSaveStateButton)
    {
        mController->SaveStepPreset();
        UpdateFromController();
    }
    else if (button == &mSpellButton)
        CheckSpell();
    else if (button == &mZonesButton)
    {
        mController->mSelectionMode = mController->mSelectionMode == TutoEditorController::kModeZones
                                          ? TutoEditorController::kModeNone
                                          : TutoEditorController::kModeZones;
        mController->mActiveDestination = 0;
        mController->ApplySelectionMode();
        if (mZonesButton.getToggleState())
        {
            mZonesButton.setButtonText(kSaveZones);
            SwitchOff(mHighlightButton);
            for (auto& [k, destination] : mDestinationButtons)
                SwitchOff(*destination);
            RefreshDestinations();
        }
        else
            CommitZones();
    }
}

void TutoStepEditor::ClickDestination(int k)
{
    if (mController->mSelectionMode != TutoEditorController::kModeDestination)
        mController->mSelectionMode = TutoEditorController::kModeDestination;
    else if (mController->mActiveDestination == k)
        mController->mSelectionMode = TutoEditorController::kModeNone;
    mController->mActiveDestination = k;
    mController->ApplySelectionMode();
    SwitchOff(mHighlightButton);
    CommitZones();
    RefreshDestinations();
    for (auto& [other, destination] : mDestinationButtons)
        if (other != k)
            SwitchOff(*destination);
}

void TutoStepEditor::CheckSpell()
{
    mController->mSpellWarnings.clear();
    for (const auto& row : mRows)
        mController->CheckSpelling(row->GetTextEditor().getText());
    mWarningLabels.clear();
    for (const std::string& warning : mController->mSpellWarnings)
    {
        auto label = std::make_unique<juce::Label>();
        label->setText(juce::String::fromUTF8(warning.c_str()), juce::dontSendNotification);
        label->setFont(juce::Font(static_cast<float>(kWarningRowHeight), juce::Font::plain));
        mWarningList.addAndMakeVisible(*label);
        mWarningLabels.push_back(std::move(label));
    }
    resized();
    repaint();
}

void TutoStepEditor::textEditorTextChanged(juce::TextEditor& editor)
{
    if (&editor != &mTitleEditor || mController == nullptr)
        return;
    const juce::String text = mTitleEditor.getText();
    if (!IsAllowedName(text))
    {
        mTitleEditor.setText(kWrongCharacter, false);
        return;
    }
    StepController* step = mController->GetCurrentStep();
    if (step == nullptr)
        return;
    const std::string title = text.toStdString();
    const bool changed = title != step->mTitle;
    step->mTitle = title;
    if (step->mScreen == nullptr)
        return;
    if (xml_tools::Attribute* attribute = step->mScreen->first_attribute(kTitleAttribute))
    {
        char* value = mController->mDocument->allocate_string(title.c_str(), title.size() + 1);
        attribute->value(value, title.size());
    }
    // A screen written without a title would lose the one typed at the next
    // save; one that is only shown again gains no attribute.
    else if (changed)
        xml_tools::AddAttribute(*mController->mDocument, step->mScreen, kTitleAttribute, title);
}

void TutoStepEditor::comboBoxChanged(juce::ComboBox* box)
{
    for (const auto& [k, signalBox] : mSignalBoxes)
    {
        if (box != signalBox.get())
            continue;
        const DeclarativeUI::SmartComponent* component = mController->GetDestinationComponent(k);
        if (component == nullptr || box->getSelectedId() == 0 || box->getText().isEmpty())
            return;
        const auto& codes = GetSwitchStateCodes();
        const auto code = codes.find(box->getText().toStdString());
        if (code != codes.end())
            mController->SetSignalSlot(component->getName().toStdString(), code->second);
        return;
    }
}

} // namespace Quenmar::JuceQuenmarLib::TutoEditor
