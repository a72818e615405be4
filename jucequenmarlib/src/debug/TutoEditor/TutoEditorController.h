#pragma once

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SmartComponent.h"
#include "debug/TutoEditor/StepController.h"
#include "debug/TutoEditor/TutoCompObserver.h"
#include "xml/xml_tools.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

    TutoEditorController(IPresetManager* presetManager, TutorialAction* tutoAction,
                         TutoZoneSelection* zoneSelection, DeclarativeUI::SShared* registry, bool debugMode);
    ~TutoEditorController() override;

    using SmartComponent::InitAfterAllGUILoaded;
    /// Finds the root and the components the zone anchoring places zones on.
    void InitAfterAllGUILoaded(DeclarativeUI::SShared& registry);
    void onSmartComponentDeleted(SmartComponent* component) override;

    // ---- Loading and the step list ---------------------------------------------------------
    void LoadTutoFromName(const std::string& name);
    void LoadTutoFromPath(const std::string& path);
    void AddStep();
    void SelectStep(int id);
    void RemoveStep(int id);
    bool HasCurrentStep() const { return mTutoLoaded && mCurrentStep < mSteps.size(); }
    StepController* GetCurrentStep() { return HasCurrentStep() ? &mSteps[mCurrentStep] : nullptr; }
    void NotifyObservers();

    // ---- Files ---------------------------------------------------------------------------
    /// Writes every step into the document and saves it to mTutoPath; false
    /// (nothing written) when no file is there or the write failed.
    bool Save();
    /// Gives each zone without parent component one: the named one, else the
    /// toolbar at the top, the bottom toolbar at the bottom or the main view.
    void AnchorZones();
    /// Rewrites, from start on, the zone tags of anchored zones that had no
    /// parent name; stops at the end of the text.
    void RewriteZoneTags(std::string& text, std::size_t start);
    /// One tutorial into folder (extended in place), or all with their presets into a new folder and archive.
    void Export(std::string& folder, bool all);
    /// A new tutorial file named so (empty, or a copy of the loaded one) in
    /// the tutorial folder, then loaded. False when the name is not a plain
    /// file name, the folder is missing or the file exists.
    bool CreateTutorial(const std::string& name, bool duplicate);
    void DeleteTutorial();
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
    std::size_t mCurrentStep = 0;
    std::string mTutoPath;
    std::uint8_t mTutoIndex = 0;
    std::string mTutoPresetsSubfolder;
    std::string mTutoPresetsFolder;
    bool mTutoLoaded = false;
    std::vector<TutoCompObserver*> mObservers;
    DeclarativeUI::SShared* mRegistry = nullptr;
    SmartComponent* mRootComponent = nullptr;
    SmartComponent* mToolbarContainer = nullptr;
    SmartComponent* mMainViewport = nullptr;
    SmartComponent* mToolbarBottom = nullptr;
    bool mDebugMode = false;

private:
    /// Something is at path (not found and failures count as nothing).
    static bool PathExists(const std::string& path);
    void ClearTutorial();
    /// The zone selection shows the current step's zones (none without one).
    void ShowCurrentZones();
    /// Stores the zone selection's zones into the current step.
    void KeepCurrentZones();
    SmartComponent* ChooseParent(const EditedZone& zone, float scale) const;
    void ExportAll(const std::string& folder);
    /// True when path names a file directly inside the tutorial folder.
    bool IsInTutorialFolder(const std::string& path) const;
};

} // namespace Quenmar::JuceQuenmarLib::TutoEditor
