#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DeclarativeCore/BuilderConstants.h"
#include "Samples/ISamplesManager.h"
#include "widgets/panels/ATopLevelComponent.h"

namespace Quenmar::JuceQuenmarLib
{

class ButtonBase;
class IButton;
class TextBox;

/// The panel that lists the sample files the instrument cannot find
/// ("sample-missing-popup", titled "SampleMissingPopup"): one row per sample
/// parameter with the expected path and a button that locates the file, or,
/// in re-import mode ("copy-no-relocate"), copies the chosen file into the
/// expected folder. Re-imports stay inside the user's samples folder. The
/// panel shows itself when a sample goes missing and hides when the last one
/// is found. The file chooser runs asynchronously, after the click. Message
/// thread only.
class SampleMissingPopup : public ATopLevelComponent,
                           public ISamplesManager::IListener,
                           public juce::MessageListener
{
public:
    static constexpr const char* kTitle = DeclarativeUI::kSampleMissingPopupName.data();
    static constexpr const char* kTopName = "SampleMissingPopup Top";
    static constexpr const char* kBottomName = "SampleMissingPopup Bottom";
    static constexpr const char* kOkName = "SampleMissingPopup Ok Button";
    /// A row is 100 pixels high at the width the panel was loaded at, per
    /// unit of that width.
    static constexpr float kRowHeightAtLoad = 100.0f;
    static constexpr int kMarginPer2400 = 70;

    /// What a row's button asks for: the chooser's result arrives through the
    /// callback, an empty text meaning cancelled.
    using FileChooserLauncher =
        std::function<void(const std::string& title, const std::string& start, const std::string& patterns,
                           std::function<void(const std::string&)> onChosen)>;

    struct Style
    {
        juce::Colour textColour{0x00000000};
        juce::Colour backgroundColour{0x00000000};
        std::optional<juce::Colour> hoverColour;
        juce::Font textBoxFont;
        juce::Font buttonFont;
    };

    struct MissingEntry
    {
        std::int32_t paramId = -1;
        std::string expectedPath;
        IButton* button = nullptr;
        TextBox* textBox = nullptr;
    };

    SampleMissingPopup(const std::string& name, bool reimport, Style style);
    ~SampleMissingPopup() override;
    static std::unique_ptr<SampleMissingPopup> Create(const Node& node, const std::string& name,
                                                      DeclarativeUI::SShared& shared);

    /// Once per manager: remembers what it reports missing and follows it.
    void AddSamplesManager(ISamplesManager* manager);

    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;
    void SampleStatusChanged(std::int32_t paramId, std::int32_t result, const std::string& path) override;
    void SamplesManagerDestroyed(ISamplesManager* manager) override;
    void SamplesManagerReplaced(ISamplesManager* oldManager, ISamplesManager* newManager) override;
    void handleMessage(const juce::Message& message) override;

    /// Replaces the native file chooser (tests, hosts without one).
    void SetFileChooserLauncher(FileChooserLauncher launcher) { mLaunchChooser = std::move(launcher); }
    /// Handles a located file as the chooser's result would (empty: cancelled).
    void ApplyChosenFile(std::int32_t paramId, const std::string& expectedPath, const std::string& chosen);
    /// The file a re-import copies to, or empty when the expected folder lies
    /// outside the manager's samples folder.
    static std::string ReimportDestination(const std::string& samplesFolder, const std::string& expectedPath,
                                           const std::string& chosen);

    const std::vector<MissingEntry>& GetEntries() const { return mEntries; }
    bool IsReimportMode() const { return mReimport; }
    bool IsChooserOpen() const { return mChooser != nullptr; }

private:
    struct ManagerRecord
    {
        ISamplesManager* manager = nullptr;
        std::vector<std::int32_t> missingIds;
        /// Its sample parameters, kept: a manager that is going can no longer tell them.
        std::vector<std::int32_t> sampleIds;
    };

    /// Whether the row of the parameter belongs to the manager.
    static bool Reports(const ManagerRecord& record, std::int32_t paramId);
    ISamplesManager* ManagerOf(std::int32_t paramId) const;
    void ApplyStatus(std::int32_t paramId, std::int32_t result, const std::string& path);
    void AddRow(std::int32_t paramId, const std::string& path);
    void RemoveRow(std::size_t index);
    void ForgetManager(ISamplesManager* manager);
    int ComputedHeight() const;
    void UpdateHeight();
    void LaunchChooser(std::int32_t paramId, const std::string& expectedPath);
    std::string NewPathFor(ISamplesManager* manager, const std::string& expectedPath,
                           const std::string& chosen) const;

    bool mReimport;
    std::vector<MissingEntry> mEntries;
    std::vector<ManagerRecord> mManagers;
    DeclarativeUI::SmartComponent* mTop = nullptr;
    DeclarativeUI::SmartComponent* mBottom = nullptr;
    ButtonBase* mOk = nullptr;
    float mTopRatio = 0.0f;
    float mBottomRatio = 0.0f;
    float mRowRatio = 0.0f;
    float mTextBoxFontRatio = 1.0f;
    float mButtonFontRatio = 1.0f;
    Style mStyle;
    bool mNotified = false;
    bool mInLayout = false;
    int mRowCounter = 0;
    FileChooserLauncher mLaunchChooser;
    std::unique_ptr<juce::FileChooser> mChooser;
};

} // namespace Quenmar::JuceQuenmarLib
