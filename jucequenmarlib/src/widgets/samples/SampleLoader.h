#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <juce_events/juce_events.h>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartViewOwner.h"
#include "Samples/ISamplesManager.h"
#include "widgets/buttons/Button.h"
#include "widgets/samples/SampleFileProbe.h"

namespace Quenmar::JuceQuenmarLib
{

class IMessagePopup;

/// A button that imports sample files other widgets hand it into the samples
/// manager, checking their length first when asked to. The check opens the
/// file (a regular file, wherever it lies) on a worker thread; its outcome
/// is applied on the message thread. The import step is the subclass's.
class ISampleLoader : public Button, public ISamplesManager::IListener
{
public:
    static constexpr std::uint64_t kNoMaximum = UINT64_MAX;
    static constexpr const char* kErrorText = "Error";

    /// `shared` (may be null) is where the message pop-up is found.
    ISampleLoader(const std::string& name, ISamplesManager* manager, DeclarativeUI::SShared* shared);
    ~ISampleLoader() override;

    /// Slot "FileSelectedChecked": starts the length check; the import follows
    /// it when the file is within limits. False when nothing was started (no
    /// manager, or a path that names no regular file, which is refused as an
    /// unreadable file).
    virtual bool LoadSampleFile(const std::string& path);
    /// The import step (slot "FileSelected" and the clearing slots).
    virtual void ApplySampleFile(const std::string& path) = 0;
    /// Error state from a samples-manager result code.
    virtual void SetLoadResult(std::int32_t code, const std::string& path);

    void InitAfterAllGUILoaded() override;

    void SamplesManagerDestroyed(ISamplesManager* manager) override;
    void SamplesManagerReplaced(ISamplesManager* oldManager, ISamplesManager* newManager) override;

    void SetDurationLimits(std::uint64_t minMs, std::uint64_t maxMs);
    void SetShowMessagePopup(bool show) { mShowMessagePopup = show; }
    std::uint64_t GetMinDurationMs() const { return mMinDurationMs; }
    std::uint64_t GetMaxDurationMs() const { return mMaxDurationMs; }
    const std::string& GetErrorText() const { return mErrorText; }
    /// The message of the last refused check (also when no pop-up shows it).
    const std::string& GetLastFailureMessage() const { return mLastFailure; }
    /// Checks started and not yet applied.
    int GetPendingChecks() const { return mPendingChecks; }
    ISamplesManager* GetSamplesManager() const { return mManager; }

    boost::signals2::signal<void()> mSampleLoaded;

protected:
    /// The length check's verdict on a probed file: empty when within limits.
    std::string CheckFacts(const SampleFileFacts& facts) const;
    void ShowFailure(const std::string& message);
    /// Runs a slot body; what it throws is logged, never passed on to the signal's sender.
    template <class Function> void Guarded(const char* slot, Function&& function) noexcept;

private:
    void FinishCheck(const std::string& path, const SampleFileFacts& facts);

    ISamplesManager* mManager;
    DeclarativeUI::SShared* mShared;
    std::uint64_t mMaxDurationMs = kNoMaximum;
    std::uint64_t mMinDurationMs = 0;
    bool mShowMessagePopup = true;
    IMessagePopup* mMessagePopup = nullptr;
    std::string mErrorText;
    std::string mLastFailure;
    int mPendingChecks = 0;
    std::shared_ptr<int> mAlive = std::make_shared<int>(0);
    juce::ThreadPool mWorker{1};
};

/// The "sampleloader" widget: the loader bound to a sample parameter, with
/// the name signals, the optional short-name parameter and the clearing slots.
class SampleLoader : public ISampleLoader,
                     public DeclarativeUI::SmartViewOwner,
                     public DeclarativeUI::IViewControlledWithParamList
{
public:
    static constexpr const char* kSampleRole = "sample-object";
    static constexpr const char* kShortNameRole = "sample-short-name";

    static std::unique_ptr<SampleLoader> Create(const Node& node, const std::string& name,
                                                DeclarativeUI::SShared& shared);
    SampleLoader(const std::string& name, ISamplesManager* manager, DeclarativeUI::SShared* shared,
                 const DeclarativeUI::IViewControlledWithParamList::ParamListArgs& args);
    ~SampleLoader() override;

    void ApplySampleFile(const std::string& path) override;
    void UpdateAfterChildrenLoading() override;
    void UpdateViewFromModel(int /*paramId*/) override {}
    void SampleStatusChanged(std::int32_t paramId, std::int32_t result, const std::string& path) override;

    /// Slots "ClearIfMatchCurrent" / "...Folder" / "ClearIfMatchAny" / "...AnyFolder".
    void ClearIfMatch(const std::string& path, bool anyParam, bool byFolder);

    int GetSampleParamId() const { return GetParamList()[0]; }
    int GetShortNameParamId() const { return GetParamList()[1]; }

    boost::signals2::signal<void(const std::string&)> mSampleNameLoaded;
    boost::signals2::signal<void(const std::string&)> mSampleNameLoadedNoExt;

private:
    void Apply(const std::string& path, int paramId);
    void WriteShortName(const std::string& path);
    /// The full path the parameter's record names (empty when it names none).
    std::string StoredPath(int paramId) const;
};

} // namespace Quenmar::JuceQuenmarLib
