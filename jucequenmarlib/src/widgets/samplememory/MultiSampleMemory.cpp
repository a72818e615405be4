#include "widgets/samplememory/MultiSampleMemory.h"

#include <algorithm>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeUI/SmartComponent.h"
#include "Samples/ISamplesManager.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "math/ArithmeticExpression.h"
#include "widgets/panels/MessagePopup.h"
#include "widgets/samplememory/SwappableSampleMemory.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr const char* kCategory = "gui";
constexpr std::int64_t kMaxMemoryIndex = 2147483647;
constexpr std::uint64_t kMaxDuration = ~std::uint64_t{0};

} // namespace

// ---- Listener ------------------------------------------------------------------------------------

MultiSampleMemory::Listener::~Listener()
{
    if (mMemory != nullptr)
        mMemory->RemoveSlotListener(*this, mListenSlot);
}

// ---- Creation ------------------------------------------------------------------------------------

std::unique_ptr<MultiSampleMemory> MultiSampleMemory::Create(const rapidxml::xml_node<>& node,
                                                             DeclarativeUI::SShared& shared)
{
    const bool swappable = std::string(node.name(), node.name_size()) == SwappableSampleMemory::kTag;
    const std::string className = swappable ? "SwappableSampleMemory" : "MultiSampleMemory";
    const std::string tag = swappable ? SwappableSampleMemory::kTag : "multi_sample_memory";
    Config config;
    config.mTitle = XMLUtils::GetRequiredStringAttribute("title", &node, nullptr, className);
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, config.mTitle, shared, "param");
    const auto& constants = shared.GetDoubleConstants();
    if (XMLUtils::FindAttribute("memory-index", &node, nullptr) == nullptr)
        QUENMAR_THROW(className + " : " + tag + " must have a memory-index attribute");
    config.mMemoryIndex = XMLUtils::GetAttributeWithMax<std::int64_t>("memory-index", &node, nullptr,
                                                                      constants, 0, kMaxMemoryIndex);
    config.mMaxDurationMs = XMLUtils::GetAttributeWithMax<std::uint64_t>(
        "max-duration", &node, nullptr, constants, kDefaultMaxDurationMs, kMaxDuration);
    int selection = -1;
    for (std::size_t i = 0; i < binding.ids.size() && i < binding.titles.size(); ++i)
    {
        const std::string expected = kPathRolePrefix + std::to_string(config.mPathIds.size() + 1);
        if (binding.titles[i] == expected)
            config.mPathIds.push_back(binding.ids[i]);
        else if (binding.titles[i] == SwappableSampleMemory::kSelectionRole)
            selection = binding.ids[i];
    }
    if (config.mPathIds.empty())
        QUENMAR_THROW(className + " : " + tag +
                      " must declare at least one sample with a multiple_params titled " + kPathRolePrefix +
                      "N.");
    if (swappable && selection == -1)
        QUENMAR_THROW(std::string("SwappableSampleMemory : swappable_sample_memory must declare one selected "
                                  "slot param titled ") +
                      SwappableSampleMemory::kSelectionRole);
    config.mAllIds = binding.ids;
    if (const ISamplesManager* samples = shared.RequireSamplesManager(); samples != nullptr)
        config.mFolders.push_back(samples->GetSamplesFolder());
    if (config.mFolders.empty())
        QUENMAR_LOG(kCategory, LogLevel::Error, "sample memory ", config.mTitle,
                    ": no sample folder is known, no file will be read into it");
    if (swappable)
        return std::make_unique<SwappableSampleMemory>(config, selection, shared);
    return std::make_unique<MultiSampleMemory>(config, shared);
}

std::unique_ptr<DeclarativeUI::ISampleMemory>
MultiSampleMemory::CreateForTag(const rapidxml::xml_node<>& node, const std::string& /*tag*/,
                                DeclarativeUI::SShared& shared)
{
    return Create(node, shared);
}

MultiSampleMemory::MultiSampleMemory(const Config& config, DeclarativeUI::SShared& shared)
    : IViewControlled(shared.GetParamControllerGenerator(), config.mAllIds, nullptr), mTitle(config.mTitle),
      mMemoryIndex(config.mMemoryIndex), mSlots(config.mPathIds.size()),
      mLoader(std::make_shared<SampleFileLoader>(config.mFolders, config.mMaxDurationMs)), mShared(shared)
{
    for (std::size_t k = 0; k < mSlots.size(); ++k)
    {
        mSlots[k].mPathId = config.mPathIds[k];
        mSlots[k].mData = std::make_shared<SampleSlotData>(MakeEmptySample());
        if (!GetParameterController(config.mPathIds[k]).IsData())
            QUENMAR_THROW("MultiSampleMemory : sample path parameters should all be data.");
    }
    RegisterSignal<int, int>(kSignalName, &mHasSampleInSlot);
}

MultiSampleMemory::~MultiSampleMemory()
{
    mAlive.reset();
    mWorker.removeAllJobs(true, -1);
    // Each slot's set hears of it (a listener of every slot once per slot), then the
    // listeners attached for a slot the memory lacks, which are in no set.
    for (Slot& slot : mSlots)
        for (Listener* listener : slot.mListeners)
        {
            listener->SampleMemoryDestroyed();
            listener->mMemory = nullptr;
        }
    for (Listener* listener : mAttached)
        if (listener->mMemory == this)
        {
            listener->SampleMemoryDestroyed();
            listener->mMemory = nullptr;
        }
}

std::int64_t MultiSampleMemory::ReadListenSlot(const rapidxml::xml_node<>& node,
                                               DeclarativeUI::SShared& shared)
{
    const std::string text =
        XMLUtils::GetRequiredStringAttribute("listen-slot", &node, nullptr, "MultiSampleMemory");
    if (text == "all")
        return kEverySlot;
    const double value =
        ArithmeticExpression::Evaluate(shared.ResolveConstants(text), shared.GetDoubleConstants());
    return value > 0.0 ? static_cast<std::int64_t>(static_cast<std::uint64_t>(value)) : 0;
}

// ---- Slots ---------------------------------------------------------------------------------------

int MultiSampleMemory::PathSlotOf(int paramId) const
{
    for (std::size_t k = 0; k < mSlots.size(); ++k)
        if (mSlots[k].mPathId == paramId)
            return static_cast<int>(k);
    return -1;
}

const SampleSlotData* MultiSampleMemory::GetSample(std::size_t slot) const
{
    return slot < mSlots.size() ? mSlots[slot].mData.get() : nullptr;
}

bool MultiSampleMemory::IsSlotEmpty(std::size_t slot) const
{
    if (slot >= mSlots.size())
        return false;
    return mSlots[slot].mData == nullptr || mSlots[slot].mData->mChannels == 0;
}

std::string MultiSampleMemory::GetSamplePath(std::size_t slot) const
{
    return slot < mSlots.size() ? mSlots[slot].mPath : std::string();
}

void MultiSampleMemory::SetSlotData(std::size_t slot, SampleSlotData data)
{
    mSlots[slot].mData = std::make_shared<SampleSlotData>(std::move(data));
}

bool MultiSampleMemory::ClearSample(std::size_t slot)
{
    if (slot >= mSlots.size())
        return false;
    CancelLoad(slot);
    SetSlotData(slot, MakeEmptySample());
    return true;
}

void MultiSampleMemory::AddSlotListener(Listener& listener, std::int64_t slot)
{
    // A slot the memory does not have is heard of never, but the listener
    // stays attached: it may ask for another slot later.
    for (std::size_t k = 0; k < mSlots.size(); ++k)
        if (slot == kEverySlot || (slot >= 0 && static_cast<std::size_t>(slot) == k))
            mSlots[k].mListeners.insert(&listener);
    mAttached.insert(&listener);
    listener.mListenSlot = slot;
    listener.mMemory = this;
}

void MultiSampleMemory::RemoveSlotListener(Listener& listener, std::int64_t slot)
{
    for (std::size_t k = 0; k < mSlots.size(); ++k)
        if (slot == kEverySlot || (slot >= 0 && static_cast<std::size_t>(slot) == k))
            mSlots[k].mListeners.erase(&listener);
    mAttached.erase(&listener);
    if (listener.mMemory == this)
        listener.mMemory = nullptr;
}

void MultiSampleMemory::NotifySlot(std::size_t slot)
{
    // A copy: a listener may leave while it is told.
    const std::set<Listener*> listeners = mSlots[slot].mListeners;
    for (Listener* listener : listeners)
        if (listener->mListenSlot == kEverySlot || listener->mListenSlot == static_cast<std::int64_t>(slot))
            listener->SampleSlotChanged(slot);
}

void MultiSampleMemory::EmitHasSample(std::size_t slot)
{
    mHasSampleInSlot(static_cast<int>(slot), IsSlotEmpty(slot) ? 0 : 1);
}

// ---- Path changes and loading --------------------------------------------------------------------

void MultiSampleMemory::UpdateViewFromModel(int paramId)
{
    const int found = PathSlotOf(paramId);
    if (found < 0)
        return;
    const auto k = static_cast<std::size_t>(found);
    const std::string path = GetParameterController(paramId).GetDataValueAsString();
    if (!path.empty())
    {
        mSlots[k].mPath = path;
        // The signal follows once the file is read.
        if (LoadSample(k, path))
            return;
    }
    else if (!mSlots[k].mPath.empty())
    {
        mSlots[k].mPath.clear();
        if (ClearSample(k))
            NotifySlot(k);
    }
    EmitHasSample(k);
}

bool MultiSampleMemory::LoadSample(std::size_t slot, const std::string& path)
{
    return StartLoad(slot, path, LoadKind::kPathChange);
}

bool MultiSampleMemory::StartLoad(std::size_t slot, const std::string& path, LoadKind kind)
{
    if (slot >= mSlots.size())
        return false;
    const std::uint64_t generation = ++mSlots[slot].mGeneration;
    ++mPendingLoads;
    std::weak_ptr<int> alive = mAlive;
    std::shared_ptr<const SampleFileLoader> loader = mLoader;
    mWorker.addJob(
        [this, alive, loader, slot, generation, kind, path]
        {
            auto data = std::make_shared<SampleSlotData>();
            std::string error;
            const bool ok = loader->Load(path, *data, error);
            juce::MessageManager::callAsync(
                [this, alive, slot, generation, kind, ok, data, error]
                {
                    if (alive.lock() != nullptr)
                        FinishLoad(slot, generation, kind, ok, data, error);
                });
        });
    return true;
}

void MultiSampleMemory::FinishLoad(std::size_t slot, std::uint64_t generation, LoadKind kind, bool ok,
                                   std::shared_ptr<SampleSlotData> data, const std::string& error)
{
    --mPendingLoads;
    if (generation != mSlots[slot].mGeneration)
        return; // a later change of the slot replaced this read
    if (ok)
    {
        mSlots[slot].mData = std::move(data);
        NotifySlot(slot);
    }
    else if (!error.empty())
        ShowError(error);
    if (kind == LoadKind::kPathChange)
        EmitHasSample(slot);
}

void MultiSampleMemory::ShowError(const std::string& error)
{
    mLastError = error;
    const auto& components = mShared.GetComponents();
    const auto found = components.find(kPopupName);
    auto* popup = found == components.end() ? nullptr : dynamic_cast<IMessagePopup*>(found->second);
    if (popup == nullptr)
        return;
    popup->SetType(IMessagePopup::kError);
    popup->SetMessageText(error);
    popup->GetPopupComponent().Show();
}

} // namespace Quenmar::JuceQuenmarLib
