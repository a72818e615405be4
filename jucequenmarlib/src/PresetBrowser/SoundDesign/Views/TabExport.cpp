#include "PresetBrowser/SoundDesign/Views/TabExport.h"

#include "PresetBrowser/SoundDesign/SoundDesignerModeController.h"
#include "PresetBrowser/SoundDesign/Views/GuardedHandler.h"
#include "graphics/ColourFromHexString.h"

#include <array>

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

namespace
{
using Controller = SoundDesignerModeController;
constexpr juce::uint32 kButtonColour = 0xff47464d;
constexpr const char* kAnyFile = "*";
constexpr const char* kCsvFiles = "*.csv";
constexpr int kOpenFile = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
constexpr int kOpenFolder =
    juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories;
constexpr int kSaveFile = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles |
                          juce::FileBrowserComponent::warnAboutOverwriting;
constexpr std::array<const char*, 2> kFactoryBanks = {"Factory", "Vintage Factory"};
} // namespace

TabExport::TabExport(SoundDesignerModeController& controller)
    : mController(controller), mBackground(ColourFromHexString("FF27272d"))
{
    mController.ResolveExportFolder();
    mFolderLabel.setText(juce::String(kFolderPrefix) +
                             juce::String::fromUTF8(mController.GetExportFolder().c_str()),
                         juce::dontSendNotification);
    mFolderLabel.setJustificationType(juce::Justification::centred);
    for (juce::TextButton* button : {&mYaml, &mInApp, &mCsv, &mComments, &mArtists, &mSpell, &mImportFactory,
                                     &mImportDefault, &mImportComments, &mParams, &mDiff, &mSelectFolder})
    {
        button->setColour(juce::TextButton::buttonColourId, juce::Colour(kButtonColour));
        button->setColour(juce::TextButton::textColourOffId, juce::Colours::white);
        button->setLookAndFeel(&mLookAndFeel);
        button->addListener(this);
        addAndMakeVisible(*button);
    }
    // Their cells stay empty: these exports are not offered from here.
    mYaml.setVisible(false);
    mInApp.setVisible(false);
    for (juce::Label* label : {&mSelectionLabel, &mFolderLabel})
    {
        label->setColour(juce::Label::textColourId, juce::Colours::white);
        addAndMakeVisible(*label);
    }
    mSelectionLabel.setLookAndFeel(&mLookAndFeel);
}

TabExport::~TabExport()
{
    mChooser.reset();
    for (juce::Component* child : getChildren())
        child->setLookAndFeel(nullptr);
}

juce::TextButton& TabExport::GetButton(const std::string& text)
{
    for (juce::Component* child : getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*>(child);
            button != nullptr && button->getButtonText().toStdString() == text)
            return *button;
    throw std::out_of_range("No button " + text);
}

void TabExport::paint(juce::Graphics& g)
{
    g.fillAll(mBackground);
}

void TabExport::resized()
{
    const int width = getWidth();
    const int height = getHeight();
    const int c = width / 6;
    const int b = height / 16;
    mFolderLabel.setBounds(0, 0, width / 2, height / 32);
    mSelectFolder.setBounds(width / 2, 0, width / 2, height / 32);
    int x = 0;
    for (juce::TextButton* button : {&mYaml, &mInApp, &mCsv, &mComments, &mArtists, &mSpell})
    {
        button->setBounds(x, b, c, b);
        x += c;
    }
    mImportDefault.setBounds(0, 3 * b, c, b);
    mImportFactory.setBounds(c, 3 * b, c, b);
    mImportComments.setBounds(3 * c, 3 * b, c, b);
    mSelectionLabel.setBounds(0, 5 * b - (3 * b) / 4, width / 2, height / 32);
    mParams.setBounds(0, 5 * b, c, b);
    mDiff.setBounds(c, 5 * b, c, b);
}

void TabExport::Task(std::function<void(SoundDesignerModeController&)> operation)
{
    Controller* controller = &mController;
    mController.RunTask([controller, operation = std::move(operation)] { operation(*controller); }, true);
}

std::string TabExport::ReadExportFolder() const
{
    mController.ResolveExportFolder();
    return mController.GetExportFolder();
}

juce::File TabExport::ProposedParameterFile(bool diff) const
{
    return juce::File(juce::String::fromUTF8(ReadExportFolder().c_str()))
        .getChildFile(diff ? "presets_diff.csv" : "presets.csv");
}

void TabExport::Launch(const std::string& title, const juce::File& start, const std::string& filter,
                       int flags, ChooserResult onChosen)
{
    mOnChosen = std::move(onChosen);
    mChooser =
        std::make_unique<juce::FileChooser>(juce::String::fromUTF8(title.c_str()), start, filter, true);
    mChooser->launchAsync(
        flags,
        [self = juce::Component::SafePointer<TabExport>(this)](const juce::FileChooser& chooser)
        {
            if (self != nullptr)
                self->CompleteChooser(chooser.getResult());
        });
}

void TabExport::CompleteChooser(const juce::File& result)
{
    ChooserResult onChosen = std::move(mOnChosen);
    mOnChosen = nullptr;
    // A chooser left without a choice changes nothing.
    if (result == juce::File() || !onChosen)
        return;
    RunGuardedHandler(mController, "Export page", [&] { onChosen(result); });
}

void TabExport::ChooseFactoryBank()
{
    juce::PopupMenu menu;
    for (std::size_t i = 0; i < kFactoryBanks.size(); ++i)
        menu.addItem(static_cast<int>(i) + 1, kFactoryBanks[i]);
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(&mImportFactory),
                       [self = juce::Component::SafePointer<TabExport>(this)](int chosen)
                       {
                           if (self == nullptr || chosen <= 0)
                               return;
                           const std::string bank = kFactoryBanks[static_cast<std::size_t>(chosen - 1)];
                           self->Launch("Choose an exported file...",
                                        juce::File::getCurrentWorkingDirectory(), kAnyFile, kOpenFile,
                                        [self, bank](const juce::File& file)
                                        {
                                            self->mController.SetImportFilePath(
                                                file.getFullPathName().toStdString());
                                            self->mController.SetImportBankName(bank);
                                            self->Task([](Controller& c) { c.ImportAsFactoryBank(); });
                                        });
                       });
}

void TabExport::ExportParameters(bool diff)
{
    Launch("Export params to...", ProposedParameterFile(diff), kCsvFiles, kSaveFile,
           [this, diff](const juce::File& file)
           {
               const boost::filesystem::path path(file.getFullPathName().toStdString());
               // The result list belongs to the message thread: the worker gets its selection.
               Task([path, diff, selection = mController.TakeResultListSelection()](Controller& c)
                    { c.ExportSelectionToCsv(path, diff, selection); });
           });
}

void TabExport::buttonClicked(juce::Button* button)
{
    const juce::File here = juce::File::getCurrentWorkingDirectory();
    RunGuardedHandler(mController, button->getButtonText().toStdString(),
                      [this, button, here]
                      {
                          if (button == &mYaml)
                              Task([](Controller& c) { c.ExportPackInfoYaml(); });
                          else if (button == &mInApp)
                              Task([](Controller& c) { c.ExportInApp(); });
                          else if (button == &mCsv)
                              Task([](Controller& c) { c.ExportPackCsv(); });
                          else if (button == &mComments)
                              Task([](Controller& c) { c.ExportComments(); });
                          else if (button == &mArtists)
                              Task([](Controller& c) { c.ExportArtists(); });
                          else if (button == &mSpell)
                              Task([](Controller& c) { c.ExportSpellIssues(); });
                          else if (button == &mImportDefault)
                              Launch("Choose a exported file...", here, kAnyFile, kOpenFile,
                                     [this](const juce::File& file)
                                     {
                                         mController.SetImportFilePath(file.getFullPathName().toStdString());
                                         Task([](Controller& c) { c.ImportAsDefaultBank(); });
                                     });
                          else if (button == &mImportFactory)
                              ChooseFactoryBank();
                          else if (button == &mImportComments)
                              Launch("Choose the comments file...", here, kAnyFile, kOpenFile,
                                     [this](const juce::File& file)
                                     {
                                         mController.SetImportFilePath(file.getFullPathName().toStdString());
                                         Task([](Controller& c) { c.ImportComments(); });
                                     });
                          else if (button == &mSelectFolder)
                              Launch("Choose a directory...", here, kAnyFile, kOpenFolder,
                                     [this](const juce::File& folder)
                                     {
                                         const std::string path = folder.getFullPathName().toStdString();
                                         mFolderLabel.setText(juce::String(kChosenFolderPrefix) +
                                                                  juce::String::fromUTF8(path.c_str()),
                                                              juce::dontSendNotification);
                                         mController.SetExportFolder(path);
                                     });
                          else if (button == &mParams)
                              ExportParameters(false);
                          else if (button == &mDiff)
                              ExportParameters(true);
                      });
}

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager
