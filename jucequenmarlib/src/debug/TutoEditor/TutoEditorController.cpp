#include "debug/TutoEditor/TutoEditorController.h"

#include "DeclarativeCore/BuilderConstants.h"
#include "DeclarativeCore/SShared.h"
#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/IPresetManager.h"
#include "Tutorials/Action/TutorialAction.h"
#include "Tutorials/TutoZoneSelection/TutoZoneSelection.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"

#include <exception>
#include <filesystem>
#include <system_error>

namespace Quenmar::JuceQuenmarLib::TutoEditor
{

namespace
{

constexpr const char* kCategory = "gui";
constexpr const char* kScreen = "screen";
constexpr const char* kTutorialsSubfolder = "Tutorials";

DeclarativeUI::SmartComponent* FindNamed(const DeclarativeUI::SShared& registry, const std::string& name)
{
    const auto found = registry.GetComponents().find(name);
    return found == registry.GetComponents().end()
               ? nullptr
               : dynamic_cast<DeclarativeUI::SmartComponent*>(found->second);
}

/// Zones anchored to a component that goes keep its name, so saving still writes the anchor.
bool ForgetParent(std::vector<EditedZone>& zones, const DeclarativeUI::SmartComponent& component)
{
    bool changed = false;
    for (EditedZone& zone : zones)
        if (zone.parent == &component)
        {
            zone.parentName = component.getName().toStdString();
            zone.parent = nullptr;
            changed = true;
        }
    return changed;
}

} // namespace

TutoEditorController::TutoEditorController(IPresetManager* presetManager, TutorialAction* tutoAction,
                                           TutoZoneSelection* zoneSelection, DeclarativeUI::SShared* registry,
                                           bool debugMode)
    : ISmartComponentListener(kListenerName), SmartComponent(kComponentName), mPresetManager(presetManager),
      mDocument(std::make_unique<xml_tools::Document>()), mTutoAction(tutoAction),
      mZoneSelection(zoneSelection), mRegistry(registry), mDebugMode(debugMode)
{
    mTutoPresetsSubfolder =
        "/" + GetInstrumentName(kProductInstrumentId, true) + "/" + std::string(kTutorialsSubfolder);
    if (mPresetManager != nullptr)
        mTutoPresetsFolder = mPresetManager->GetPresetsRoot() + mTutoPresetsSubfolder;
}

TutoEditorController::~TutoEditorController()
{
    if (mZoneSelection != nullptr)
        mZoneSelection->Hide();
}

void TutoEditorController::InitAfterAllGUILoaded(DeclarativeUI::SShared& registry)
{
    mRootComponent = FindNamed(registry, std::string(DeclarativeUI::kRootComponentName));
    mToolbarContainer = FindNamed(registry, kToolbarContainer);
    mMainViewport = FindNamed(registry, kMainViewport);
    mToolbarBottom = FindNamed(registry, kToolbarBottom);
}

void TutoEditorController::onSmartComponentDeleted(SmartComponent* component)
{
    if (component == nullptr)
        return;
    if (component == mZoneSelection)
        mZoneSelection = nullptr;
    for (StepController& step : mSteps)
    {
        if (step.mZoneSelection == component)
            step.mZoneSelection = nullptr;
        ForgetParent(step.mZones, *component);
    }
    if (mZoneSelection != nullptr)
    {
        std::vector<EditedZone> zones = mZoneSelection->GetZones();
        if (ForgetParent(zones, *component))
            mZoneSelection->SetZones(zones);
    }
    for (SmartComponent** watched : {&mRootComponent, &mToolbarContainer, &mMainViewport, &mToolbarBottom})
        if (*watched == component)
            *watched = nullptr;
}

bool TutoEditorController::PathExists(const std::string& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::exists(path, error);
}

std::string TutoEditorController::GetTutorialFolder() const
{
    return mTutoAction != nullptr ? mTutoAction->GetFolder() : std::string();
}

void TutoEditorController::LoadTutoFromName(const std::string& name)
{
    if (mTutoAction == nullptr)
    {
        QUENMAR_LOG(kCategory, LogLevel::Error, "[LoadTutoFromName] mTutoAction is null");
        return;
    }
    const auto& tutorials = mTutoAction->GetTutorials();
    if (tutorials.empty())
    {
        QUENMAR_LOG(kCategory, LogLevel::Error, "[LoadTutoFromName] No tutorial to load");
        return;
    }
    mTutoIndex = static_cast<std::uint8_t>(static_cast<std::uint32_t>(mTutoAction->GetTutoIdFromName(name)));
    LoadTutoFromPath(tutorials[mTutoIndex < tutorials.size() ? mTutoIndex : 0].mPath);
}

void TutoEditorController::ClearTutorial()
{
    mSteps.clear();
    mCurrentStep = 0;
    mRootNode = nullptr;
    mDocument = std::make_unique<xml_tools::Document>();
    mDocumentText.clear();
}

void TutoEditorController::LoadTutoFromPath(const std::string& path)
{
    mTutoPath = path;
    if (!PathExists(path))
        return;
    ClearTutorial();
    try
    {
        mRootNode = xml_tools::LoadRootNode(path, *mDocument, mDocumentText);
    }
    catch (const std::exception& error)
    {
        QUENMAR_LOG(kCategory, LogLevel::Error, "[LoadTutoFromPath] Failed to load tutorial", path, " : ",
                    error.what());
        ClearTutorial();
    }
    mTutoIndex = kNotListed;
    if (mTutoAction != nullptr)
    {
        const auto& tutorials = mTutoAction->GetTutorials();
        for (std::size_t i = 0; i < tutorials.size() && i < kNotListed; ++i)
            if (tutorials[i].mPath == path)
            {
                mTutoIndex = static_cast<std::uint8_t>(i);
                break;
            }
    }
    int id = 0;
    for (xml_tools::Node* screen = mRootNode != nullptr ? mRootNode->first_node() : nullptr;
         screen != nullptr; screen = screen->next_sibling())
    {
        if (screen->type() != rapidxml::node_element || std::string_view(screen->name()) != kScreen)
            continue;
        try
        {
            mSteps.emplace_back(id, screen, mZoneSelection);
        }
        catch (const std::exception& error)
        {
            QUENMAR_LOG(kCategory, LogLevel::Error, "[LoadTutoFromPath] Failed to load tutorial", path, " : ",
                        error.what());
        }
        ++id;
    }
    // A file without a root element cannot take steps: it stays unloaded.
    mTutoLoaded = mRootNode != nullptr;
    if (!mTutoLoaded)
        QUENMAR_LOG(kCategory, LogLevel::Error, "[LoadTutoFromPath] Failed to load tutorial", path,
                    " : no rootnode element");
    mCurrentStep = 0;
    ShowCurrentZones();
    NotifyObservers();
}

void TutoEditorController::ShowCurrentZones()
{
    if (mZoneSelection == nullptr)
        return;
    mZoneSelection->SetZones(HasCurrentStep() ? mSteps[mCurrentStep].mZones : std::vector<EditedZone>());
}

void TutoEditorController::KeepCurrentZones()
{
    if (mZoneSelection != nullptr && HasCurrentStep())
        mSteps[mCurrentStep].mZones = mZoneSelection->GetZones();
}

void TutoEditorController::AddStep()
{
    if (!mTutoLoaded)
        return;
    const std::size_t position = HasCurrentStep() ? mCurrentStep + 1 : mSteps.size();
    mSteps.insert(mSteps.begin() + static_cast<std::ptrdiff_t>(position),
                  StepController(static_cast<int>(mSteps.size()), *mDocument, mZoneSelection));
    mCurrentStep = position;
    xml_tools::Node* element = mSteps[position].mScreen;
    xml_tools::Node* following = position + 1 < mSteps.size() ? mSteps[position + 1].mScreen : nullptr;
    if (following != nullptr && following->parent() == mRootNode)
        mRootNode->insert_node(following, element);
    else
        mRootNode->append_node(element);
    ShowCurrentZones();
    NotifyObservers();
}

void TutoEditorController::SelectStep(int id)
{
    for (std::size_t i = 0; i < mSteps.size(); ++i)
    {
        if (mSteps[i].mId != id)
            continue;
        KeepCurrentZones();
        mCurrentStep = i;
        ShowCurrentZones();
        NotifyObservers();
        return;
    }
}

void TutoEditorController::RemoveStep(int id)
{
    for (std::size_t i = 0; i < mSteps.size(); ++i)
    {
        if (mSteps[i].mId != id)
            continue;
        if (mRootNode != nullptr && mSteps[i].mScreen != nullptr && mSteps[i].mScreen->parent() == mRootNode)
            mRootNode->remove_node(mSteps[i].mScreen);
        if (i == mCurrentStep)
            mCurrentStep = i == 0 ? 0 : i - 1;
        else if (i < mCurrentStep)
            --mCurrentStep;
        mSteps.erase(mSteps.begin() + static_cast<std::ptrdiff_t>(i));
        if (mSteps.empty())
            mCurrentStep = 0;
        NotifyObservers();
        ShowCurrentZones();
        return;
    }
}

void TutoEditorController::NotifyObservers()
{
    for (TutoCompObserver* observer : mObservers)
        if (observer != nullptr)
            observer->UpdateFromController();
}

} // namespace Quenmar::JuceQuenmarLib::TutoEditor
