#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <juce_events/juce_events.h>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/ISampleMemory.h"
#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeCore/Signals.h"
#include "widgets/samplememory/SampleFileLoader.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// The audio of a numbered set of sample slots ("multi_sample_memory" in
/// "sharedcomponents"): each slot's file path is a data parameter, and a
/// change of one loads that file on a worker thread; the message thread then
/// takes the result, tells the slot's listeners (the sample viewers) and
/// emits "HasSampleInSlot". Files are read only from the sample folders.
/// Message thread only, the worker excepted.
class MultiSampleMemory : public DeclarativeUI::IViewControlled,
                          public DeclarativeUI::Signals,
                          public DeclarativeUI::ISampleMemory
{
public:
    static constexpr std::int64_t kEverySlot = -1;
    static constexpr std::uint64_t kDefaultMaxDurationMs = 60000;
    static constexpr const char* kPathRolePrefix = "sample-path-";
    static constexpr const char* kSignalName = "HasSampleInSlot";
    static constexpr const char* kPopupName = "MessagePopup";

    class Listener
    {
    public:
        /// Leaves its memory when still attached.
        virtual ~Listener();
        virtual void SampleSlotChanged(std::size_t slot) = 0;
        virtual void SampleMemoryDestroyed() = 0;

        std::int64_t mListenSlot = kEverySlot;
        MultiSampleMemory* mMemory = nullptr;
    };

    struct Config
    {
        std::string mTitle;
        std::int64_t mMemoryIndex = 0;
        std::uint64_t mMaxDurationMs = kDefaultMaxDurationMs;
        std::vector<int> mPathIds;
        std::vector<int> mAllIds;
        std::vector<std::string> mFolders;
    };

    MultiSampleMemory(const Config& config, DeclarativeUI::SShared& shared);
    ~MultiSampleMemory() override;

    static std::unique_ptr<MultiSampleMemory> Create(const rapidxml::xml_node<>& node,
                                                     DeclarativeUI::SShared& shared);
    /// The maker the builder calls for both tags.
    static std::unique_ptr<DeclarativeUI::ISampleMemory>
    CreateForTag(const rapidxml::xml_node<>& node, const std::string& tag, DeclarativeUI::SShared& shared);
    /// A viewer's "listen-slot": "all" is every slot, else an expression.
    static std::int64_t ReadListenSlot(const rapidxml::xml_node<>& node, DeclarativeUI::SShared& shared);

    void UpdateViewFromModel(int paramId) override;

    virtual const SampleSlotData* GetSample(std::size_t slot) const;
    virtual bool IsSlotEmpty(std::size_t slot) const;
    std::string GetSamplePath(std::size_t slot) const;
    /// Starts reading the file for the slot; false when nothing was started.
    virtual bool LoadSample(std::size_t slot, const std::string& path);
    virtual bool ClearSample(std::size_t slot);
    static SampleSlotData MakeEmptySample() { return {}; }

    void AddSlotListener(Listener& listener, std::int64_t slot);
    void RemoveSlotListener(Listener& listener, std::int64_t slot);

    std::int64_t GetMemoryIndex() const override { return mMemoryIndex; }
    const std::string& GetTitle() const override { return mTitle; }
    DeclarativeUI::Signals& GetSignals() override { return *this; }
    std::size_t GetSlotCount() const { return mSlots.size(); }
    std::uint64_t GetMaxDurationMs() const { return mLoader->GetMaxDurationMs(); }
    /// Reads started and not yet taken by the message thread.
    int GetPendingLoads() const { return mPendingLoads; }
    const std::string& GetLastError() const { return mLastError; }

protected:
    /// Whether the slot's listeners hear of a finished load, and whether the signal follows.
    enum class LoadKind
    {
        kPathChange,
        kSelection
    };
    bool StartLoad(std::size_t slot, const std::string& path, LoadKind kind);
    void NotifySlot(std::size_t slot);
    void EmitHasSample(std::size_t slot);
    /// Drops what a read in flight for the slot would bring.
    void CancelLoad(std::size_t slot) { ++mSlots[slot].mGeneration; }
    void SetSlotData(std::size_t slot, SampleSlotData data);
    int PathSlotOf(int paramId) const;

private:
    struct Slot
    {
        std::set<Listener*> mListeners;
        std::shared_ptr<const SampleSlotData> mData;
        std::string mPath;
        int mPathId = -1;
        std::uint64_t mGeneration = 0;
    };
    void FinishLoad(std::size_t slot, std::uint64_t generation, LoadKind kind, bool ok,
                    std::shared_ptr<SampleSlotData> data, const std::string& error);
    void ShowError(const std::string& error);

    std::string mTitle;
    std::int64_t mMemoryIndex;
    std::vector<Slot> mSlots;
    /// Every listener attached, whatever slot it listens to.
    std::set<Listener*> mAttached;
    std::shared_ptr<const SampleFileLoader> mLoader;
    DeclarativeUI::SShared& mShared;
    boost::signals2::signal<void(int, int)> mHasSampleInSlot;
    int mPendingLoads = 0;
    std::string mLastError;
    /// Expires with the memory: a read that ends later is dropped.
    std::shared_ptr<int> mAlive = std::make_shared<int>(0);
    juce::ThreadPool mWorker{1};
};

} // namespace Quenmar::JuceQuenmarLib
