#pragma once

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SmartComponent.h"
#include "debug/TutoEditor/StepController.h"
#include "debug/TutoEditor/TutoCompObserver.h"
#include "xml/xml_tools.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Hunspell;

namespace Quenmar::JuceQuenmarLib
{
class IPresetManager;
class TutorialAction;
class TutoZoneSelection;
namespace DeclarativeUI
{
class SShared;
}
} // namespace Quenmar::JuceQuenmarLib

namespace Quenmar::JuceQuenmarLib::TutoEditor
{

/// One destination of the current step's signals: the button that receives a signal slot.
struct DestinationEntry
{
    std::string name;
    int slotId = 1;
    DeclarativeUI::SmartComponent* component = nullptr;
};

/// The model and logic of the tutorial editor window: the tutorial file being
/// edited (parsed in place), one step per "screen" element, the current step,
/// and the operations that write tutorial files. Message thread only. File
/// system failures are logged ("gui", error) and end the operation; no
/// operation throws them.
class TutoEditorController : public DeclarativeUI::ISmartComponentListener,
                             public DeclarativeUI::SmartComponent
{
public:
    static constexpr const char* kListenerName = "Tuto Editor Listener";
    static constexpr const char* kComponentName = "Tuto Editor";
    static constexpr const char* kToolbarContainer = "Toolbar_Container";
    static constexpr const char* kMainViewport = "Main Viewport";
    static constexpr const char* kToolbarBottom = "Toolbar_bottom_BG";
    /// mTutoIndex of a tutorial that is not in the tutorial action's list.
    static constexpr std::uint8_t kNotListed = 255;
    /// The destinations a rebuild fills at most.
    static constexpr int kMaxDestinations = 6;
    static constexpr int kSwitchOn = 1;

    enum SelectionMode
    {
        kModeNone = 0,
        kModeComponents = 1,
        kModeZones = 2,
        kModeDestination = 3
    };
    enum HighlightGroup
    {
        kGroupPicked = 1,
        kGroupDestinations = 3
    };

    TutoEditorController(IPresetManager* presetManager, TutorialAction* tutoAction,
                         TutoZoneSelection* zoneSelection, DeclarativeUI::SShared* registry, bool debugMode);
    ~TutoEditorController() override;

    /// Finds, in the registry given at construction, the root and the
    /// components the zone anchoring places zones on. The builder calls it
    /// when it makes this controller the listener of its components.
    void InitAfterAllGUILoaded() override;
    void onSmartComponentDeleted(SmartComponent* component) override;
    void onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& event) override;

    // ---- Loading and the step list ---------------------------------------------------------
    void LoadTutoFromName(const std::string& name);
    void LoadTutoFromPath(const std::string& path);
    void AddStep();
    void SelectStep(int id);
    void RemoveStep(int id);
    bool HasCurrentStep() const { return mTutoLoaded && mCurrentStep < mSteps.size(); }
    StepController* GetCurrentStep() { return HasCurrentStep() ? &mSteps[mCurrentStep] : nullptr; }
    void NotifyObservers();

    // ---- Picking components -----------------------------------------------------------------
    /// Rebuilds the picked components and the destinations from the current
    /// step; the flags of those kept stay as they are, the others go dark.
    void UpdateHighlights();
    /// Sets the highlight flags and the zone overlay's visibility for mSelectionMode.
    void ApplySelectionMode();
    void SetGroupHighlight(int group, bool on);
    void SetSignalSlot(const std::string& name, int slotId);
    SmartComponent* GetDestinationComponent(int number) const;
    /// Appends a warning per word the spell checker rejects: "word -> " and its suggestions.
    void CheckSpelling(const juce::String& text);

    // ---- Files ---------------------------------------------------------------------------
    /// Writes every step into the document and saves it to mTutoPath; false
    /// (nothing written) when no tutorial is loaded, no file is there or the
    /// write failed.
    bool Save();
    /// Gives each zone without parent component one: the named one, else the
    /// toolbar at the top, the bottom toolbar at the bottom or the main view.
    void AnchorZones();
    /// Rewrites the zone tags of anchored zones that had no parent name, from
    /// start on up to the end of the screen element at start (or holding it);
    /// a text without screen elements is rewritten up to its end.
    void RewriteZoneTags(std::string& text, std::size_t start);
    /// One tutorial into folder (extended in place), or all with their presets into a new folder and archive.
    void Export(std::string& folder, bool all);
    /// A new tutorial file named so (empty, or a copy of the loaded one) in
    /// the tutorial folder, then loaded. False when the name is not a plain
    /// file name, the folder is missing or the file exists.
    bool CreateTutorial(const std::string& name, bool duplicate);
    void DeleteTutorial();
    /// The tutorial action reads its tutorial folder again; mTutoIndex
    /// follows the loaded tutorial to its place in the new list.
    void ReloadTutorials();
    /// Moves the tutorial folder's files into a dated folder beside it.
    void BackupTutorials();
    /// Stores the current sound as the current step's preloaded preset.
    void SaveStepPreset();
    std::string MakeTimestamp();

    /// The tutorial folder of the tutorial action; empty without one.
    std::string GetTutorialFolder() const;

    IPresetManager* mPresetManager = nullptr;
    std::unique_ptr<xml_tools::Document> mDocument;
    std::string mDocumentText;
    xml_tools::Node* mRootNode = nullptr;
    TutorialAction* mTutoAction = nullptr;
    TutoZoneSelection* mZoneSelection = nullptr;
    std::vector<StepController> mSteps;
    std::vector<SmartComponent*> mPickedComponents;
    std::map<int, std::unique_ptr<DestinationEntry>> mDestinations;
    std::size_t mCurrentStep = 0;
    std::string mTutoPath;
    std::uint8_t mTutoIndex = 0;
    const juce::String mEmptyTitle;
    std::vector<std::string> mSpellWarnings;
    std::string mTutoPresetsSubfolder;
    std::string mTutoPresetsFolder;
    bool mTutoLoaded = false;
    std::unique_ptr<Hunspell> mSpellChecker;
    std::vector<TutoCompObserver*> mObservers;
    DeclarativeUI::SShared* mRegistry = nullptr;
    int mSelectionMode = kModeNone;
    int mActiveDestination = 0;
    SmartComponent* mRootComponent = nullptr;
    SmartComponent* mToolbarContainer = nullptr;
    SmartComponent* mMainViewport = nullptr;
    SmartComponent* mToolbarBottom = nullptr;
    bool mDebugMode = false;

private:
    void MakeSpellChecker();
    SmartComponent* FindInRegistry(const std::string& name) const;
    void ClickInComponentMode(SmartComponent& component);
    void ClickInDestinationMode(SmartComponent& component);
    /// The picked components and the destinations' components.
    std::vector<SmartComponent*> GetHighlightable() const;
    void UnhighlightAll();
    void RebuildHighlights();
    /// Something is at path (not found and failures count as nothing).
    static bool PathExists(const std::string& path);
    void ClearTutorial();
    /// The zone selection shows the current step's zones (none without one).
    void ShowCurrentZones();
    /// Stores the zone selection's zones into the current step.
    void KeepCurrentZones();
    SmartComponent* ChooseParent(const EditedZone& zone, float scale) const;
    /// Anchors the zones and writes every step into the document.
    void WriteStepsIntoDocument();
    /// The loaded tutorial saved, as a duplicate starts from it.
    std::string DuplicateContent();
    void ExportAll(const std::string& folder);
    /// Position of the tutorial of that path in the tutorial action's list; kNotListed when none.
    std::uint8_t ListedIndex(const std::string& path) const;
    /// True when path names a file directly inside the tutorial folder.
    bool IsInTutorialFolder(const std::string& path) const;
};

} // namespace Quenmar::JuceQuenmarLib::TutoEditor
