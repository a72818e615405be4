#include "Tutorials/Action/TutorialAction.h"

#include "DeclarativeCore/IParameterController.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "Preset/PresetManager.h"
#include "Tutorials/Build/GuiBuildTutorialContext.h"
#include "Tutorials/TutorialFiles.h"
#include "Tutorials/TutorialReader.h"
#include "Tutorials/Views/TutoFocusComponent.h"
#include "Tutorials/Views/TutoListComponent.h"
#include "Tutorials/Views/TutoTextDisplay.h"
#include "widgets/viewport/ZoomableComponent.h"
#include "Utils/XMLUtils.h"
#include "actions/MultipleStepComponentAnimator.h"
#include "log/CLog.h"
#include "log/LogHelpers.h"
#include "math/mapping/RangedPotardMapping.h"
#include "resources/Resources.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr const char* kParamAttribute = "param";
constexpr const char* kLaunchFirstTime = "launch-first-time";

constexpr const char* kLaunched = "TutoLaunched";
constexpr const char* kLaunchedVoid = "TutoLaunchedVoid";
constexpr const char* kClosedVoid = "TutoClosedVoid";
constexpr const char* kHelpLaunched = "TutoHelpLaunched";
constexpr const char* kLoadHelpSlot = "LoadTutoHelp";
constexpr const char* kCloseHelpSlot = "CloseTutoHelp";
constexpr const char* kCloseSlot = "CloseTuto";
/// The request code, origin code and flag a tutorial's preset load sends.
constexpr int kLoadRequestCode = 0;
constexpr int kLoadPart = 0;
constexpr int kTutorialOrigin = 3;
constexpr const char* kCloseLabel = "Close";
/// The host parameter's id when a tolerant build cannot resolve it.
constexpr int kTolerantHostParam = 0;
/// Host applications whose help tutorial is named by the family, not the version.
constexpr const char* kHostFamilies[] = {"Ableton Live", "Cakewalk", "Steinberg Cubase"};

template <class... Parts> void LogError(const Parts&... parts)
{
    QUENMAR_LOG("gui", LogLevel::Error, parts...);
}

/// The ids the action binds: its own parameter first, then those of the
/// steps, ascending and without duplicates.
std::vector<int> BoundIds(int hostParam, std::vector<int> stepIds)
{
    std::sort(stepIds.begin(), stepIds.end());
    stepIds.erase(std::unique(stepIds.begin(), stepIds.end()), stepIds.end());
    if (hostParam >= 0)
        stepIds.insert(stepIds.begin(), hostParam);
    return stepIds;
}

TutorialAction::PresetRequest BrowserRequest(IPresetManager* presetManager)
{
    return [presetManager](const std::string& preset)
    {
        return PresetManager::RequirePresetBrowserController(presetManager)
            .LoadPresetFromPath(kLoadRequestCode, kLoadPart, preset, kTutorialOrigin, false);
    };
}

std::string PresetsFolderOf(const IPresetManager* presetManager)
{
    return presetManager != nullptr ? presetManager->GetPresetsRoot() : std::string();
}

} // namespace

TutorialAction::TutorialAction(Setup setup, DeclarativeUI::IParameterControllerGenerator* generator,
                               DeclarativeUI::SShared& registry, IPresetManager* presetManager,
                               PresetRequest loadPreset)
    : ISmartComponentListener(setup.mName), IViewControlled(generator, setup.mParamIds, nullptr),
      mFolder(std::move(setup.mFolder)), mTitle(std::move(setup.mTitle)),
      mTutorials(std::move(setup.mTutorials)), mHasCategory(setup.mHasCategory),
      mNewsTutorialName(std::move(setup.mNewsTutorialName)),
      mHostParamId(setup.mParamIds.empty() ? -1 : setup.mParamIds.front()), mRegistry(registry),
      mPresetManager(presetManager), mLoadPreset(std::move(loadPreset)),
      mPreSignals(static_cast<DeclarativeUI::Signals&>(*this),
                  [&registry](const std::string& name) -> DeclarativeUI::Slots&
                  { return *registry.GetSlotsOf(name); })
{
    RegisterSignal<int>(kLaunched, &mLaunched);
    RegisterSignal<>(kLaunchedVoid, &mLaunchedVoid);
    RegisterSignal<>(kClosedVoid, &mClosedVoid);
    RegisterSignal<>(kHelpLaunched, &mHelpLaunched);
    RegisterSlot<>(kLoadHelpSlot, std::function<void()>(
                                      [this]
                                      {
                                          const int help = GetTutoIdFromName(mHostName);
                                          if (help >= 0 && help != mCurrentIndex)
                                          {
                                              CloseTuto();
                                              LoadTuto(help);
                                          }
                                      }));
    RegisterSlot<>(kCloseHelpSlot, std::function<void()>(
                                       [this]
                                       {
                                           const int help = GetTutoIdFromName(mHostName);
                                           if (help >= 0 && help == mCurrentIndex)
                                               CloseTuto();
                                       }));
    RegisterSlot<>(kCloseSlot, std::function<void()>(
                                   [this]
                                   {
                                       if (mLastTutorial >= 0)
                                           CloseTuto();
                                   }));
    if (mPresetManager != nullptr)
        mPresetManager->AddListener(this);
}

TutorialAction::~TutorialAction()
{
    if (mPresetManager != nullptr)
        mPresetManager->RemoveListener(this);
}

std::unique_ptr<TutorialAction> TutorialAction::Create(const rapidxml::xml_node<>& element,
                                                       const std::string& name,
                                                       DeclarativeUI::SShared& registry)
{
    IPresetManager* presetManager = registry.GetPresetManager();
    Setup setup;
    setup.mName = name;
    setup.mFolder = Resources::GetInstance().GetResourcesFolderIfSet() + kTutorialFolder;
    const bool launchFirstTime =
        XMLUtils::GetBoolAttribute(kLaunchFirstTime, &element, nullptr, false, registry.GetDoubleConstants());
    int startOnLaunch = 0;
    if (presetManager != nullptr &&
        !presetManager->GetSlotSettingIndex(kStartOnLaunch, startOnLaunch, kPreferenceSlotIndex))
        presetManager->SetSlotParamValue(kStartOnLaunch, launchFirstTime ? 1.0f : 0.0f, false,
                                         kPreferenceSlotIndex);
    std::vector<int> stepIds;
    GuiBuildTutorialContext context(registry, PresetsFolderOf(presetManager));
    TutorialReader::GetTutosAndParams(ListTutorialFiles(setup.mFolder), setup.mTutorials, setup.mHasCategory,
                                      stepIds, setup.mNewsTutorialName, context);
    int hostParam = -1;
    if (XMLUtils::FindAttribute(kParamAttribute, &element, nullptr) != nullptr)
    {
        const DeclarativeUI::ParametersAttributes binding =
            DeclarativeUI::ParametersAttributes::Parse(element, name, registry, kParamAttribute);
        hostParam = binding.id;
        // A GUI built without its parameters still binds the host parameter.
        if (hostParam < 0 &&
            (registry.GetBuildFlags() & DeclarativeUI::SShared::kTolerateMissingComponents) != 0)
            hostParam = kTolerantHostParam;
    }
    setup.mParamIds = BoundIds(hostParam, std::move(stepIds));
    auto action = std::make_unique<TutorialAction>(std::move(setup), registry.GetParamControllerGenerator(),
                                                   registry, presetManager, BrowserRequest(presetManager));
    if (hostParam < 0)
        action->mHostParamId = -1;
    return action;
}

bool TutorialAction::CreateSignal(const std::string& name)
{
    return mPreSignals.CreateSignal(name);
}

void TutorialAction::onAllGUILoaded()
{
    BindComponents();
    GuiBuildTutorialContext context(mRegistry, PresetsFolderOf(mPresetManager));
    ReloadTutorials(context);
    if (mFocusOverlay != nullptr)
        mFocusOverlay->WatchTopLevelComponents();
    OfferFirstPopup();
}

template <class T> T* TutorialAction::LookUp(const std::string& name, const std::string& message) const
{
    const auto found = mRegistry.GetComponents().find(name);
    T* component = found != mRegistry.GetComponents().end() ? dynamic_cast<T*>(found->second) : nullptr;
    if (component == nullptr &&
        (mRegistry.GetBuildFlags() & DeclarativeUI::SShared::kTolerateMissingComponents) == 0)
        QUENMAR_THROW(message);
    return component;
}

void TutorialAction::BindComponents()
{
    const std::string& name = GetListenerName();
    mFocusOverlay =
        LookUp<TutoFocusComponent>(name + kFocusSuffix, "TutoFocusComponent " + name + "_Focus not found .");
    mMainPanel = LookUp<DeclarativeUI::SmartComponent>(name + kMainSuffix, "Tuto_ " + name + " not found .");
    mListPanel = LookUp<TutoListComponent>(kListName, "Tuto_List not found .");
    mTextDisplay = LookUp<TutoTextDisplay>(name + kTextDisplaySuffix,
                                           "TutoTextDisplay " + name + "_TextDisplay not found.");
    mTitleText =
        LookUp<DeclarativeUI::SmartComponent>(name + kTitleSuffix, "TutoTitle " + name + "_Title not found.");
    mTextViewport =
        LookUp<ZoomableComponent>(kViewportName, "Tuto Text Viewport from tuto-gui-generated not found.");
    mAnimators.clear();
    for (const auto& [actionName, holder] : mRegistry.GetActions())
        if (auto* animator = holder != nullptr
                                 ? dynamic_cast<MultipleStepComponentAnimator*>(holder->GetSlotsPart())
                                 : nullptr)
            mAnimators.push_back(animator);
}

void TutorialAction::SetAnimatorsJump(bool jump)
{
    for (MultipleStepComponentAnimator* animator : mAnimators)
        animator->SetNoAnimation(jump);
}

void TutorialAction::ReloadTutorials(ITutorialReaderContext& context)
{
    mTutorials.clear();
    std::vector<int> unused;
    TutorialReader::GetTutosAndParams(ListTutorialFiles(mFolder), mTutorials, mHasCategory, unused,
                                      mNewsTutorialName, context);
    FillList();
}

void TutorialAction::FillList()
{
    if (mListPanel == nullptr)
        return;
    for (const Category& category : GetTutosByCategory())
        mListPanel->SetCategory(category.first, category.second);
    mListPanel->LayoutList();
}

int TutorialAction::GetTutoIdFromName(const std::string& name) const
{
    for (std::size_t index = 0; index < mTutorials.size(); ++index)
        if (mTutorials[index].mName == name)
            return static_cast<int>(index);
    LogError("Tutorials - [GetTutoIdFromName] Couldn't load Tutorial ", name);
    return -1;
}

std::vector<std::string> TutorialAction::GetTutoNames() const
{
    std::vector<std::string> names;
    for (const TutorialData& tutorial : mTutorials)
        names.push_back(tutorial.mName);
    return names;
}

std::vector<TutorialAction::Category> TutorialAction::GetTutosByCategory() const
{
    std::vector<Category> categories;
    for (const TutorialData& tutorial : mTutorials)
    {
        auto found =
            std::find_if(categories.begin(), categories.end(),
                         [&](const Category& category) { return category.first == tutorial.mCategory; });
        if (found == categories.end())
            found = categories.insert(categories.end(), Category{tutorial.mCategory, {}});
        found->second.push_back(tutorial.mName);
    }
    return categories;
}

bool TutorialAction::LaunchTutoByName(const std::string& name)
{
    const int index = GetTutoIdFromName(name);
    if (index < 0)
    {
        ShowLoadError(name);
        return false;
    }
    return RequestLaunch(index);
}

bool TutorialAction::LoadTuto(int index)
{
    mLaunched(1);
    mLaunchedVoid();
    SetAnimatorsJump(true);
    mLastTutorial = index;
    mCurrentIndex = index;
    const TutorialData& tutorial = mTutorials.at(static_cast<std::size_t>(index));
    mWorkingSteps = tutorial.mSteps;
    mHasStep = false;
    if (GetTutoIdFromName(mHostName) == mCurrentIndex)
        mHelpLaunched();
    if (mMainPanel != nullptr && mFocusOverlay != nullptr && mListPanel != nullptr && mTitleText != nullptr)
    {
        mFocusOverlay->Show();
        mFocusOverlay->setWantsKeyboardFocus(true);
        mMainPanel->Show();
        mTitleText->SetText(GetTutoDisplayName(tutorial.mName));
        mTitleText->LayoutChildren();
    }
    return GoToStep(true);
}

bool TutorialAction::HasStepPanels() const
{
    return mFocusOverlay != nullptr && mMainPanel != nullptr && mListPanel != nullptr &&
           mTextViewport != nullptr;
}

bool TutorialAction::GoToStep(bool forward)
{
    if (!HasStepPanels())
        return false;
    mTextViewport->GetViewport().setViewPosition(0, 0);
    // Pop-up panels opened during the previous step close with it.
    for (DeclarativeUI::SmartComponent* panel : mFocusOverlay->GetWatchedTopLevels())
        if (panel->isVisible())
            panel->Hide();
    if (mWorkingSteps.empty())
        return CloseTuto();
    std::size_t next = 0;
    if (mHasStep)
        next = forward ? mStepIndex + 1 : mStepIndex - 1; // unsigned: back from 0 is past the end
    if (next >= mWorkingSteps.size())
        return CloseTuto();
    mHasStep = true;
    mStepIndex = next;
    const TutorialStep& step = mWorkingSteps[mStepIndex];
    if (mListPanel->GetNextButton() != nullptr)
        mListPanel->GetNextButton()->SetText(
            mStepIndex + 1 == mWorkingSteps.size() ? kCloseLabel : mListPanel->GetNextLabel());
    if (!ExecuteAction(step))
        return false;
    ShowStep(step);
    return true;
}

bool TutorialAction::ExecuteAction(const TutorialStep& step)
{
    // A step left before its preset arrived gives up its settings.
    DropPending();
    if (step.mPreset.empty())
        return ApplyStep(step);
    mPending = step;
    mRequesting = true;
    mLoadedDuringRequest = false;
    bool accepted = false;
    try
    {
        accepted = mLoadPreset && mLoadPreset(step.mPreset);
    }
    catch (...)
    {
        mRequesting = false;
        DropPending();
        throw;
    }
    mRequesting = false;
    if (!accepted)
    {
        DropPending();
        LogError("Tutorials - [ExecuteAction] Couldn't load preset ", step.mPreset);
        return false;
    }
    if (!mLoadedDuringRequest)
        return true; // the settings follow the preset (PresetLoadingFinished)
    DropPending();
    return ApplyStep(step);
}

void TutorialAction::PresetLoadingFinished()
{
    if (!mPending.has_value())
        return;
    if (mRequesting)
    {
        mLoadedDuringRequest = true;
        return;
    }
    IPresetManager::IMessageThread* thread =
        mPresetManager != nullptr ? mPresetManager->GetMessageThread() : nullptr;
    if (thread == nullptr)
    {
        ApplyPending();
        return;
    }
    // The load's own listeners (values rebuilt after a load) still run after
    // this notice: the step's settings come after them.
    const std::weak_ptr<bool> alive = mAlive;
    const std::uint64_t ticket = mPendingTicket;
    thread->Post(
        [this, alive, ticket]
        {
            if (!alive.expired() && ticket == mPendingTicket)
                ApplyPending();
        });
}

void TutorialAction::ApplyPending()
{
    if (!mPending.has_value())
        return;
    const TutorialStep step = std::move(*mPending);
    DropPending();
    ApplyStep(step);
}

void TutorialAction::DropPending()
{
    mPending.reset();
    ++mPendingTicket;
}

bool TutorialAction::ApplyStep(const TutorialStep& step)
{
    for (const TutorialParamSetting& setting : step.mSettings)
        EditParamValue(setting.mParamId, NormalizedValue(setting), true);
    for (const PreSignal& entry : step.mSignals)
        if (!SendPreSignal(entry))
            return false;
    return true;
}

float TutorialAction::NormalizedValue(const TutorialParamSetting& setting) const
{
    if (!setting.mToMapped)
        return setting.mValue;
    const DeclarativeUI::IParameterController& controller = GetParameterController(setting.mParamId);
    if (controller.IsDiscrete())
    {
        const int last = controller.GetNbValues() - 1;
        return last == 0 ? 0.0f
                         : static_cast<float>(static_cast<int>(setting.mValue)) / static_cast<float>(last);
    }
    if (const MappingTools::RangedPotardMapping* mapping = controller.GetRangedMapping())
        return mapping->ValueToNormalized(setting.mValue);
    return std::clamp(setting.mValue, 0.0f, 1.0f);
}

void TutorialAction::ShowStep(const TutorialStep& step)
{
    UpdateTextBox(step);
    mFocusOverlay->SetZones(step.mScreen.mZones);
    mFocusOverlay->SetTooltips(step.mScreen.mTooltips);
    std::vector<DeclarativeUI::SmartComponent*> focus;
    for (const juce::String& name :
         juce::StringArray::fromTokens(juce::String(step.mScreen.mComponents), ";", ""))
        if (const auto found = mRegistry.GetComponents().find(name.toStdString());
            found != mRegistry.GetComponents().end())
            if (auto* component = dynamic_cast<DeclarativeUI::SmartComponent*>(found->second))
                focus.push_back(component);
    mFocusOverlay->SetFocusComponents(focus);
}

void TutorialAction::UpdateTextBox(const TutorialStep& step)
{
    DeclarativeUI::SmartComponent* textBox = mListPanel->GetTextBox();
    if (DeclarativeUI::SmartComponent* nextButton = mListPanel->GetNextButton())
        nextButton->setVisible(step.mScreen.mCondition == TutorialCondition::kNext);
    if (DeclarativeUI::SmartComponent* prevButton = mListPanel->GetPrevButton())
        prevButton->setVisible(mStepIndex != 0);
    if (textBox != nullptr)
        textBox->setVisible(false);
    if (mTextDisplay != nullptr)
        mTextDisplay->SetContent(step.mScreen.mItems);
    if (textBox != nullptr)
        textBox->setVisible(true);
    if (mListPanel->GetStepsLabel() != nullptr)
        mListPanel->GetStepsLabel()->SetText(std::to_string(mStepIndex + 1) + "/" +
                                             std::to_string(mWorkingSteps.size()));
}

bool TutorialAction::CloseTuto()
{
    mLaunched(0);
    mClosedVoid();
    SetAnimatorsJump(false);
    if (mMainPanel != nullptr && mFocusOverlay != nullptr)
    {
        mFocusOverlay->Hide();
        mMainPanel->Hide();
        mFocusOverlay->setWantsKeyboardFocus(false);
    }
    mHasStep = false;
    mWorkingSteps.clear();
    DropPending();
    mCurrentIndex = -1;
    return true;
}

void TutorialAction::UpdateViewFromModel(int paramId)
{
    if (paramId != mHostParamId || mHostParamId < 0)
        return;
    const DeclarativeUI::IParameterController& controller = GetParameterController(paramId);
    const std::vector<std::string>& texts = controller.GetTextArray();
    const int step = controller.GetDiscreteIndex();
    mHostName = step >= 0 && static_cast<std::size_t>(step) < texts.size()
                    ? texts[static_cast<std::size_t>(step)]
                    : controller.GetValueText();
    for (const char* family : kHostFamilies)
        if (mHostName.find(family) != std::string::npos)
        {
            mHostName = family;
            break;
        }
    if (mListPanel == nullptr)
        return;
    for (const Category& category : GetTutosByCategory())
        if (category.first == TutoListComponent::kRoutingHelp)
            mListPanel->SetCategory(category.first, category.second);
    mListPanel->LayoutList();
}

} // namespace Quenmar::JuceQuenmarLib
