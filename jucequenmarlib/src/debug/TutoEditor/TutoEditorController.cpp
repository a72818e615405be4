#include "debug/TutoEditor/TutoEditorController.h"

#include "DeclarativeCore/BuilderConstants.h"
#include "DeclarativeCore/SShared.h"
#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/IPresetManager.h"
#include "Tutorials/Action/TutorialAction.h"
#include "Tutorials/TutoZoneSelection/TutoZoneSelection.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "resources/Resources.h"
#include "widgets/buttons/Button.h"

#include <hunspell/hunspell.hxx>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <sstream>
#include <system_error>

namespace Quenmar::JuceQuenmarLib::TutoEditor
{

namespace
{

constexpr const char* kCategory = "gui";
constexpr const char* kScreen = "screen";
constexpr const char* kTutorialsSubfolder = "Tutorials";
constexpr const char* kAffixFile = "dictionary/en_US.aff";
constexpr const char* kDictionaryFile = "dictionary/en_US.dic";
constexpr const char* kProductWordsFile = "dictionary/en_US_quenmar.dic";
/// A word's last character that the spelling check drops before asking.
constexpr std::string_view kTrailingPunctuation = "?,;:!+&-;.";
constexpr const char* kSuggestionArrow = " -> ";

/// The file's path in the resource folders; empty when it is not there.
std::string FindResource(const char* name)
{
    std::string folder;
    if (!Resources::GetInstance().FindFile(name, folder, false))
        return {};
    return folder + name;
}

void SetHighlight(DeclarativeUI::SmartComponent& component, bool on)
{
    component.mShowErrorHighlight = on;
    component.repaint();
}

template <class T> void EraseFirst(std::vector<T>& items, const T& item)
{
    const auto found = std::find(items.begin(), items.end(), item);
    if (found != items.end())
        items.erase(found);
}

DeclarativeUI::SmartComponent* FindNamed(const DeclarativeUI::SShared& registry, const std::string& name)
{
    const auto found = registry.GetComponents().find(name);
    return found == registry.GetComponents().end()
               ? nullptr
               : dynamic_cast<DeclarativeUI::SmartComponent*>(found->second);
}

/// An id no step of the list has: the rows select and remove steps by id, so
/// a new step after a removal must not take the id of one still listed.
int UnusedStepId(const std::vector<StepController>& steps)
{
    int next = static_cast<int>(steps.size());
    for (const StepController& step : steps)
        next = std::max(next, step.mId + 1);
    return next;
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
    MakeSpellChecker();
    mTutoPresetsSubfolder =
        "/" + GetInstrumentName(kProductInstrumentId, true) + "/" + std::string(kTutorialsSubfolder);
    if (mPresetManager != nullptr)
        mTutoPresetsFolder = mPresetManager->GetPresetsRoot() + mTutoPresetsSubfolder;
}

TutoEditorController::~TutoEditorController()
{
    UnhighlightAll();
    mPickedComponents.clear();
    mDestinations.clear();
    mSpellChecker.reset();
    if (mZoneSelection != nullptr)
        mZoneSelection->Hide();
}

void TutoEditorController::MakeSpellChecker()
{
    const std::string affix = FindResource(kAffixFile);
    const std::string dictionary = FindResource(kDictionaryFile);
    if (!PathExists(affix) || !PathExists(dictionary))
    {
        QUENMAR_LOG(kCategory, LogLevel::Warning, "[TutoEditorController] No dictionary: no spelling check");
        return;
    }
    mSpellChecker = std::make_unique<Hunspell>(affix.c_str(), dictionary.c_str());
    const std::string productWords = FindResource(kProductWordsFile);
    if (!productWords.empty())
        mSpellChecker->add_dic(productWords.c_str());
}

std::vector<DeclarativeUI::SmartComponent*> TutoEditorController::GetHighlightable() const
{
    std::vector<SmartComponent*> components = mPickedComponents;
    for (const auto& [number, entry] : mDestinations)
        if (entry != nullptr && entry->component != nullptr)
            components.push_back(entry->component);
    return components;
}

void TutoEditorController::UnhighlightAll()
{
    for (SmartComponent* component : GetHighlightable())
        SetHighlight(*component, false);
}

void TutoEditorController::InitAfterAllGUILoaded()
{
    if (mRegistry == nullptr)
        return;
    const DeclarativeUI::SShared& registry = *mRegistry;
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
    EraseFirst(mPickedComponents, component);
    for (auto entry = mDestinations.begin(); entry != mDestinations.end();)
        if (entry->second != nullptr && entry->second->component == component)
            entry = mDestinations.erase(entry);
        else
            ++entry;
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

std::uint8_t TutoEditorController::ListedIndex(const std::string& path) const
{
    if (mTutoAction == nullptr)
        return kNotListed;
    const auto& tutorials = mTutoAction->GetTutorials();
    for (std::size_t i = 0; i < tutorials.size() && i < kNotListed; ++i)
        if (tutorials[i].mPath == path)
            return static_cast<std::uint8_t>(i);
    return kNotListed;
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
    mTutoIndex = ListedIndex(path);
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
    UpdateHighlights();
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
    // The zones being drawn belong to the step that was current.
    KeepCurrentZones();
    const std::size_t position = HasCurrentStep() ? mCurrentStep + 1 : mSteps.size();
    mSteps.insert(mSteps.begin() + static_cast<std::ptrdiff_t>(position),
                  StepController(UnusedStepId(mSteps), *mDocument, mZoneSelection));
    mCurrentStep = position;
    xml_tools::Node* element = mSteps[position].mScreen;
    xml_tools::Node* following = position + 1 < mSteps.size() ? mSteps[position + 1].mScreen : nullptr;
    if (following != nullptr && following->parent() == mRootNode)
        mRootNode->insert_node(following, element);
    else
        mRootNode->append_node(element);
    ShowCurrentZones();
    // The observers show the new step's destinations: they are rebuilt first.
    UpdateHighlights();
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
        UpdateHighlights();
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
        // The current step's zones being drawn must survive the removal of another step.
        KeepCurrentZones();
        if (mRootNode != nullptr && mSteps[i].mScreen != nullptr && mSteps[i].mScreen->parent() == mRootNode)
            mRootNode->remove_node(mSteps[i].mScreen);
        if (i == mCurrentStep)
            mCurrentStep = i == 0 ? 0 : i - 1;
        else if (i < mCurrentStep)
            --mCurrentStep;
        mSteps.erase(mSteps.begin() + static_cast<std::ptrdiff_t>(i));
        if (mSteps.empty())
            mCurrentStep = 0;
        UpdateHighlights();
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

DeclarativeUI::SmartComponent* TutoEditorController::FindInRegistry(const std::string& name) const
{
    return mRegistry != nullptr ? FindNamed(*mRegistry, name) : nullptr;
}

void TutoEditorController::UpdateHighlights()
{
    const std::vector<SmartComponent*> former = GetHighlightable();
    RebuildHighlights();
    // Nothing would take the highlight off a component the rebuild forgets;
    // the ones kept wait for the next mode change as they are.
    const std::vector<SmartComponent*> kept = GetHighlightable();
    for (SmartComponent* component : former)
        if (component->mShowErrorHighlight && std::find(kept.begin(), kept.end(), component) == kept.end())
            SetHighlight(*component, false);
}

void TutoEditorController::RebuildHighlights()
{
    mPickedComponents.clear();
    mDestinations.clear();
    const StepController* step = GetCurrentStep();
    if (step == nullptr)
        return;
    for (const std::vector<std::string>* names : {&step->mComponents, &step->mListeners})
        for (const std::string& name : *names)
        {
            SmartComponent* component = FindInRegistry(name);
            if (component != nullptr && std::find(mPickedComponents.begin(), mPickedComponents.end(),
                                                  component) == mPickedComponents.end())
                mPickedComponents.push_back(component);
        }
    int number = 0;
    for (const auto& [name, slotId] : step->mSignals)
    {
        if (number >= kMaxDestinations)
            break;
        if (SmartComponent* component = FindInRegistry(name))
            mDestinations[number++] =
                std::make_unique<DestinationEntry>(DestinationEntry{name, slotId, component});
    }
}

void TutoEditorController::onSmartComponentClicked(SmartComponent* component,
                                                   const juce::MouseEvent& /*event*/)
{
    if (!mTutoLoaded || component == nullptr)
        return;
    if (mSelectionMode == kModeComponents)
        ClickInComponentMode(*component);
    else if (mSelectionMode == kModeDestination)
        ClickInDestinationMode(*component);
    ApplySelectionMode();
    NotifyObservers();
}

void TutoEditorController::ClickInComponentMode(SmartComponent& component)
{
    StepController* step = GetCurrentStep();
    const std::string name = component.getName().toStdString();
    if (std::find(mPickedComponents.begin(), mPickedComponents.end(), &component) != mPickedComponents.end())
    {
        SetHighlight(component, false);
        if (step != nullptr)
        {
            EraseFirst(step->mComponents, name);
            EraseFirst(step->mListeners, name);
        }
        EraseFirst(mPickedComponents, &component);
        return;
    }
    // Without a step there is nowhere to keep the name, so nothing is picked.
    if (step == nullptr)
        return;
    SetHighlight(component, true);
    const auto listed = [&name](const std::vector<std::string>& names)
    { return std::find(names.begin(), names.end(), name) != names.end(); };
    if (!listed(step->mComponents) && !listed(step->mListeners))
        step->mComponents.push_back(name);
    mPickedComponents.push_back(&component);
}

void TutoEditorController::ClickInDestinationMode(SmartComponent& component)
{
    if (dynamic_cast<Button*>(&component) == nullptr)
        return;
    std::unique_ptr<DestinationEntry>& active = mDestinations[mActiveDestination];
    const std::string name = component.getName().toStdString();
    if (active != nullptr && active->component != nullptr)
    {
        SetHighlight(*active->component, false);
        if (active->component == &component)
        {
            active.reset();
            if (StepController* step = GetCurrentStep())
                step->mSignals.erase(name);
            return;
        }
    }
    for (const auto& [number, entry] : mDestinations)
        if (entry != nullptr && entry->component == &component)
            return;
    active = std::make_unique<DestinationEntry>(DestinationEntry{name, kSwitchOn, &component});
    SetSignalSlot(name, kSwitchOn);
}

void TutoEditorController::ApplySelectionMode()
{
    switch (mSelectionMode)
    {
    case kModeNone:
    case kModeComponents:
        SetGroupHighlight(kGroupPicked, mSelectionMode == kModeComponents);
        SetGroupHighlight(kGroupDestinations, false);
        break;
    case kModeZones:
        if (mZoneSelection != nullptr)
            mZoneSelection->Show();
        SetGroupHighlight(kGroupPicked, false);
        SetGroupHighlight(kGroupDestinations, false);
        return;
    case kModeDestination:
        SetGroupHighlight(kGroupPicked, false);
        SetGroupHighlight(kGroupDestinations, false);
        if (SmartComponent* active = GetDestinationComponent(mActiveDestination))
            SetHighlight(*active, true);
        break;
    default:
        return;
    }
    if (mZoneSelection != nullptr)
        mZoneSelection->Hide();
}

void TutoEditorController::SetGroupHighlight(int group, bool on)
{
    if (group == kGroupPicked)
        for (SmartComponent* component : mPickedComponents)
            SetHighlight(*component, on);
    else if (group == kGroupDestinations)
        for (const auto& [number, entry] : mDestinations)
            if (entry != nullptr && entry->component != nullptr)
                SetHighlight(*entry->component, on);
}

void TutoEditorController::SetSignalSlot(const std::string& name, int slotId)
{
    for (const auto& [number, entry] : mDestinations)
        if (entry != nullptr && entry->name == name)
            entry->slotId = slotId;
    if (StepController* step = GetCurrentStep())
        step->mSignals[name] = slotId;
}

DeclarativeUI::SmartComponent* TutoEditorController::GetDestinationComponent(int number) const
{
    const auto found = mDestinations.find(number);
    return found != mDestinations.end() && found->second != nullptr ? found->second->component : nullptr;
}

void TutoEditorController::CheckSpelling(const juce::String& text)
{
    if (mSpellChecker == nullptr)
        return;
    std::istringstream words(text.toStdString());
    std::string word;
    while (words >> word)
    {
        if (kTrailingPunctuation.find(word.back()) != std::string_view::npos)
            word.pop_back();
        if (word.empty() || mSpellChecker->spell(word))
            continue;
        // One warning per rejected word, also without suggestions: the author
        // must see every word the dictionary does not know.
        std::string warning = word + kSuggestionArrow;
        for (const std::string& suggestion : mSpellChecker->suggest(word))
            warning += suggestion + " ";
        mSpellWarnings.push_back(std::move(warning));
    }
}

} // namespace Quenmar::JuceQuenmarLib::TutoEditor
