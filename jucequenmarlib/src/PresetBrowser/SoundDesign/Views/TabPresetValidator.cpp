#include "PresetBrowser/SoundDesign/Views/TabPresetValidator.h"

#include "Preset/PresetLog.h"
#include "PresetBrowser/SoundDesign/SoundDesignerModeController.h"
#include "PresetBrowser/SoundDesign/Views/GuardedHandler.h"
#include "PresetBrowser/SoundDesign/Views/IssueHelpTexts.h"
#include "PresetBrowser/SoundDesign/Views/ValidationResultsCsv.h"
#include "graphics/ColourFromHexString.h"

#include <boost/filesystem/fstream.hpp>

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

namespace
{
constexpr juce::uint32 kOutlineColour = 0xff808080;
constexpr int kScrollBarThickness = 10;
constexpr const char* kExportTitle = "Export validation results";
} // namespace

TabPresetValidator::TabPresetValidator(SoundDesignerModeController& controller, int width, int height)
    : mController(controller), mBackground(ColourFromHexString("FF27272d"))
{
    for (juce::GroupComponent* box : {&mWarningsBox, &mErrorsBox})
    {
        box->setColour(juce::GroupComponent::outlineColourId, juce::Colour(kOutlineColour));
        box->setColour(juce::GroupComponent::textColourId, juce::Colours::white);
        box->setTextLabelPosition(juce::Justification::centred);
        addAndMakeVisible(*box);
    }
    for (auto [view, container] :
         {std::pair{&mWarningsView, &mWarningsContainer}, std::pair{&mErrorsView, &mErrorsContainer}})
    {
        view->setScrollBarThickness(kScrollBarThickness);
        view->setLookAndFeel(&mLookAndFeel);
        view->setViewedComponent(container, false);
        addAndMakeVisible(*view);
    }
    addAndMakeVisible(mExport);
    mExport.addListener(this);
    setSize(width, height);
    mController.AddObserver(this);
}

TabPresetValidator::~TabPresetValidator()
{
    mController.RemoveObserver(this);
    mWarningsView.setViewedComponent(nullptr, false);
    mErrorsView.setViewedComponent(nullptr, false);
    mWarningsView.setLookAndFeel(nullptr);
    mErrorsView.setLookAndFeel(nullptr);
}

void TabPresetValidator::paint(juce::Graphics& g)
{
    g.fillAll(mBackground);
}

void TabPresetValidator::LayoutArea(bool errors, bool onlyOne, bool wide)
{
    const int width = getWidth();
    const int height = getHeight();
    juce::Rectangle<int> box;
    if (onlyOne)
        box = {0, 0, width, height - kExportHeight};
    else if (wide)
        box = errors ? juce::Rectangle<int>(0, 0, width / 2, height - kExportHeight)
                     : juce::Rectangle<int>(width / 2, 0, width / 2, height - kExportHeight);
    else
        box = errors ? juce::Rectangle<int>(0, 0, width, height / 2 - 20)
                     : juce::Rectangle<int>(0, height / 2 - 20, width, height / 2 - 20);
    juce::GroupComponent& group = errors ? mErrorsBox : mWarningsBox;
    juce::Viewport& view = errors ? mErrorsView : mWarningsView;
    PresetValidatorContainer& container = errors ? mErrorsContainer : mWarningsContainer;
    group.setBounds(box);
    view.setBounds(box.getX() + kFrameInset, box.getY() + kFrameInset, box.getWidth() - kFrameInset,
                   box.getHeight() - 2 * kFrameInset);
    const int groupWidth = box.getWidth() - kGroupMargin;
    container.setBounds(kFrameInset, kFrameInset, groupWidth, container.TotalHeight());
    int y = 0;
    for (const auto& entry : container.GetGroups())
    {
        entry->setBounds(0, y, groupWidth, entry->getHeight());
        y += entry->getHeight();
    }
}

void TabPresetValidator::resized()
{
    const juce::Displays::Display* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    const int areaWidth = display != nullptr ? display->userArea.getWidth() : 0;
    const bool wide = getWidth() >= areaWidth / 2;
    const bool hasErrors = !mErrorsContainer.GetGroups().empty();
    const bool hasWarnings = !mWarningsContainer.GetGroups().empty();
    for (auto [shown, box, view] : {std::tuple{hasErrors, &mErrorsBox, &mErrorsView},
                                    std::tuple{hasWarnings, &mWarningsBox, &mWarningsView}})
    {
        box->setVisible(shown);
        view->setVisible(shown);
        view->getViewedComponent()->setVisible(shown);
    }
    if (hasErrors)
        LayoutArea(true, !hasWarnings, wide);
    if (hasWarnings)
        LayoutArea(false, !hasErrors, wide);
    mExport.setBounds(0, getHeight() - kExportHeight, getWidth(), kExportHeight);
}

void TabPresetValidator::OnPackSelected() {}

void TabPresetValidator::FillContainer(PresetValidatorContainer& container, const ValidationReport& report)
{
    const int width = getWidth() - kGroupMargin;
    int y = 0;
    for (const auto& [type, issues] : report.GetIssues())
    {
        auto group = std::make_unique<GroupPresetToValidate>(type, issues, type <= kLastFixableIssueType,
                                                             mController, width, getHeight() * 0.5, *this);
        group->setBounds(0, y, width, group->getHeight());
        group->mOnHeightChanged = [self = juce::Component::SafePointer<TabPresetValidator>(this)]
        {
            if (self != nullptr)
                self->resized();
        };
        y += group->getHeight();
        container.AddGroup(std::move(group));
    }
    container.setBounds(container.getX(), container.getY(), getWidth(), y);
}

void TabPresetValidator::OnTaskFinished(std::int32_t& currentPage)
{
    if (currentPage != SoundDesignerModeController::ePageValidation)
        return;
    mErrorsContainer.ClearGroups();
    mWarningsContainer.ClearGroups();
    const ValidationReport& warnings = mController.GetWarnings();
    const ValidationReport& errors = mController.GetErrors();
    if (!warnings.GetIssues().empty())
        FillContainer(mWarningsContainer, warnings);
    if (!errors.GetIssues().empty())
        FillContainer(mErrorsContainer, errors);
    if (!warnings.GetIssues().empty() || !errors.GetIssues().empty())
        resized();
}

void TabPresetValidator::buttonClicked(juce::Button* button)
{
    if (button == &mExport)
        RunGuardedHandler(mController, "Export validation", [this] { ChooseExportFile(); });
}

void TabPresetValidator::DeselectOtherGroups(GroupPresetToValidate& group)
{
    for (PresetValidatorContainer* container : {&mErrorsContainer, &mWarningsContainer})
        for (const auto& other : container->GetGroups())
            if (other.get() != &group)
                other->GetList().deselectAllRows();
}

void TabPresetValidator::RunLater(std::function<void()> work)
{
    juce::MessageManager::callAsync(
        [self = juce::Component::SafePointer<TabPresetValidator>(this), work = std::move(work)]
        {
            if (self != nullptr)
                RunGuardedHandler(self->mController, "Fix", work);
        });
}

void TabPresetValidator::ChooseExportFile()
{
    mChooser = std::make_unique<juce::FileChooser>(kExportTitle, juce::File(), "*.csv", true);
    const int flags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles |
                      juce::FileBrowserComponent::warnAboutOverwriting;
    mChooser->launchAsync(
        flags,
        [self = juce::Component::SafePointer<TabPresetValidator>(this)](const juce::FileChooser& chooser)
        {
            const juce::File file = chooser.getResult();
            if (self == nullptr || file == juce::File())
                return;
            RunGuardedHandler(self->mController, "Export validation",
                              [&] { self->ExportValidationResults(file); });
        });
}

bool TabPresetValidator::ExportValidationResults(const juce::File& file)
{
    if (mController.RefuseWhileTaskRuns())
        return false;
    boost::filesystem::ofstream out(boost::filesystem::path(file.getFullPathName().toStdString()),
                                    std::ios::binary | std::ios::trunc);
    if (!out)
    {
        PresetLog::Log("gui", LogLevel::Error, "[ExportValidationResults] Cannot write ",
                       file.getFullPathName().toStdString());
        return false;
    }
    WriteValidationResults(out, mController.GetValidatedPackName(), FormatLocalTime(),
                           mController.GetErrors(), mController.GetWarnings());
    return static_cast<bool>(out);
}

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager
