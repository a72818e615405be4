#include "actions/ABComparison.h"

#include <algorithm>

#include "error/CException.h"
#include "DeclarativeCore/IParameterController.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Preset/IPresetManager.h"
#include "Undo/IUndoSystem.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr const char* kParamAttribute = "param";
constexpr const char* kMissingParams =
    "[AB Comparison] last VST, last Internal, AB View, and preset loading params must be defined.";

/// The id bound under the title, -1 when the binding has none.
int BoundId(const DeclarativeUI::ParametersAttributes& binding, const char* title)
{
    const auto found = std::find(binding.titles.begin(), binding.titles.end(), title);
    if (found == binding.titles.end())
        return -1;
    const auto index = static_cast<std::size_t>(found - binding.titles.begin());
    return index < binding.ids.size() ? binding.ids[index] : -1;
}

} // namespace

ABComparison::ABComparison(const std::string& title, DeclarativeUI::IParameterControllerGenerator* generator,
                           const std::vector<int>& ids, IPresetManager* presetManager)
    : IViewControlled(generator, ids, nullptr), ISmartComponentListener(title), mPresetManager(presetManager),
      mViewParamId(ids.empty() ? -1 : ids.back())
{
    RegisterSlot<>(kSwitchSlot, std::function<void()>([this] { SwitchStates(); }));
    RegisterSlot<>(kDuplicateSlot, std::function<void()>([this] { DuplicateState(); }));
    RegisterSignal<int>(kSwitchingSignal, &mSwitchingSignal);
    for (std::size_t index = 0; index + 1 < ids.size(); ++index)
    {
        const int id = ids[index];
        const DeclarativeUI::IParameterController& controller = GetParameterController(id);
        if (controller.IsData())
        {
            mLiveData[id];
            mKeptData[id];
        }
        else
        {
            mLiveValues[id] = 0.0f;
            mKeptValues[id] = controller.GetDefaultValue();
        }
    }
}

ABComparison::~ABComparison()
{
    *mAlive = false;
    EndConnections();
}

bool ABComparison::IsCompared(const DeclarativeUI::IParameterController& controller)
{
    return controller.IsValid() && controller.IsWritable();
}

std::unique_ptr<ABComparison> ABComparison::Create(const rapidxml::xml_node<>& element,
                                                   const std::string& title, DeclarativeUI::SShared& registry)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(element, title, registry, kParamAttribute);
    const int lastVst = BoundId(binding, kLastVstName);
    const int lastInternal = BoundId(binding, kLastInternalName);
    const int view = BoundId(binding, kViewName);
    if (lastVst == -1 || lastInternal == -1 || view == -1)
        QUENMAR_THROW(kMissingParams);

    DeclarativeUI::IParameterControllerGenerator* generator = registry.GetParamControllerGenerator();
    std::vector<int> ids;
    const auto consider = [generator, &ids](std::uint32_t id)
    {
        if (generator == nullptr)
            return;
        const std::unique_ptr<DeclarativeUI::IParameterController> controller =
            generator->CreateParamController(static_cast<int>(id), nullptr, nullptr);
        if (controller != nullptr && IsCompared(*controller))
            ids.push_back(static_cast<int>(id));
    };
    for (std::uint32_t id = 0; id <= static_cast<std::uint32_t>(lastVst) && id < kFirstInternalId; ++id)
        consider(id);
    // Internal ids are negative as ints: compare them as the unsigned ids they are.
    for (std::uint32_t id = kFirstInternalId;
         id <= static_cast<std::uint32_t>(lastInternal) && id >= kFirstInternalId; ++id)
        consider(id);
    ids.push_back(view);
    return std::make_unique<ABComparison>(title, generator, ids, registry.GetPresetManager());
}

IUndoSystem* ABComparison::UndoSystem() const
{
    return mPresetManager != nullptr ? mPresetManager->GetUndoSystem() : nullptr;
}

void ABComparison::UpdateViewFromModel(int paramId)
{
    if (mSwitching)
        return;
    if (const auto value = mLiveValues.find(paramId); value != mLiveValues.end())
    {
        value->second = GetParameterController(paramId).GetValue();
        return;
    }
    if (const auto data = mLiveData.find(paramId); data != mLiveData.end())
    {
        const auto [bytes, length] = GetParameterController(paramId).GetDataValue();
        data->second.assign(bytes, bytes + (bytes != nullptr ? length : 0));
    }
}

bool ABComparison::ReplaySwitch()
{
    SwitchStates();
    DeclarativeUI::IParameterController& view = GetParameterController(mViewParamId);
    view.SetValue(1.0f - view.GetValue(), false);
    return true;
}

void ABComparison::SwitchStates()
{
    IUndoSystem* undo = UndoSystem();
    const bool paused = undo != nullptr && undo->IsEnabled() && !undo->IsPerformingUndoRedo();
    if (paused)
    {
        const std::weak_ptr<bool> alive = mAlive;
        const auto replay = [this, alive] { return !alive.expired() && ReplaySwitch(); };
        undo->AddLambdaChange(replay, replay, kSwitchChangeName);
        undo->SetEnabled(false);
    }
    mSwitchingSignal(1);
    mSwitching = true;

    for (const auto& [id, kept] : mKeptValues)
        if (kept != mLiveValues[id])
            GetParameterController(id).SetValue(kept, false);
    std::swap(mLiveValues, mKeptValues);

    for (auto& [id, kept] : mKeptData)
    {
        GetParameterController(id).SetDataValue(kept, false);
        std::swap(mLiveData[id], kept);
    }

    mSwitching = false;
    mSwitchingSignal(0);
    if (paused)
        undo->SetEnabled(true);
}

void ABComparison::DuplicateState()
{
    IUndoSystem* undo = UndoSystem();
    if (undo != nullptr && !undo->IsPerformingUndoRedo())
    {
        const std::weak_ptr<bool> alive = mAlive;
        auto restore = [this, alive, values = mKeptValues, data = mKeptData]
        {
            if (alive.expired())
                return false;
            mKeptValues = values;
            mKeptData = data;
            return true;
        };
        auto redo = [this, alive]
        {
            if (alive.expired())
                return false;
            DuplicateState();
            return true;
        };
        undo->AddLambdaChange(redo, restore, kDuplicateChangeName);
    }
    mKeptValues = mLiveValues;
    mKeptData = mLiveData;
}

void ABComparison::onAllGUILoaded()
{
    for (const auto& entry : mLiveValues)
        UpdateViewFromModel(entry.first);
    for (const auto& entry : mLiveData)
        UpdateViewFromModel(entry.first);
    DuplicateState();
}

} // namespace Quenmar::JuceQuenmarLib
