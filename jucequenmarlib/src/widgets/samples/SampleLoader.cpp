#include "widgets/samples/SampleLoader.h"

#include <exception>
#include <filesystem>
#include <functional>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "widgets/panels/MessagePopup.h"
#include "widgets/samples/SampleLoaderText.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr const char* kLogCategory = "internal";
constexpr const char* kNoManager = "[SAMPLE LOADER] Unable to find samples manager";
constexpr const char* kMessagePopupName = "MessagePopup";
constexpr const char* kConstructorPlace = "Quenmar::JuceQuenmarLib::ISampleLoader::ISampleLoader";
constexpr int kConstructorLine = 26;
constexpr const char* kNotAFile =
    "An error happened while opening the sample. The file does not exist or is not a regular file.";

bool IsSuccess(std::int32_t code)
{
    return code == static_cast<std::int32_t>(SampleResultCode::kSuccess) ||
           code == static_cast<std::int32_t>(SampleResultCode::kEmptySample);
}

/// A duration in milliseconds, the attribute's text read as an unsigned
/// decimal number (leading digits count); absent or empty, the fallback.
/// Text that is not a number, a negative number or one beyond 64 bits reads as 0.
std::uint64_t ReadDuration(const rapidxml::xml_node<>& node, const rapidxml::xml_node<>* style,
                           const char* attribute, std::uint64_t fallback)
{
    const std::string text = XMLUtils::GetStringAttribute(attribute, &node, style, "");
    if (text.empty())
        return fallback;
    const std::size_t first = text.find_first_not_of(" \t\n\r\f\v");
    if (first == std::string::npos || text[first] == '-')
        return 0;
    try
    {
        return static_cast<std::uint64_t>(std::stoull(text, nullptr, 10));
    }
    catch (const std::exception&)
    {
        return 0;
    }
}

} // namespace

// ---- ISampleLoader ------------------------------------------------------------------------------

template <class Function> void ISampleLoader::Guarded(const char* slot, Function&& function) noexcept
{
    try
    {
        function();
    }
    catch (const std::exception& error)
    {
        QUENMAR_LOG(kLogCategory, LogLevel::Error, "[SAMPLE LOADER] ", slot, " failed: ", error.what());
    }
    catch (...)
    {
        QUENMAR_LOG(kLogCategory, LogLevel::Error, "[SAMPLE LOADER] ", slot, " failed");
    }
}

ISampleLoader::ISampleLoader(const std::string& name, ISamplesManager* manager,
                             DeclarativeUI::SShared* shared)
    : Button(name, false), mManager(manager), mShared(shared)
{
    // The place the error names is the constructor, as the editor reports it.
    if (mManager == nullptr)
        throw CException(kNoManager, kConstructorPlace, kConstructorLine);
    mManager->AddListener(this);
    RegisterSignal<>("SampleLoaded", &mSampleLoaded);
    RegisterSlot<const std::string&>("FileSelected",
                                     std::function<void(const std::string&)>(
                                         [this](const std::string& path)
                                         { Guarded("FileSelected", [&] { ApplySampleFile(path); }); }));
    RegisterSlot<const std::string&>("FileSelectedChecked",
                                     std::function<void(const std::string&)>(
                                         [this](const std::string& path)
                                         { Guarded("FileSelectedChecked", [&] { LoadSampleFile(path); }); }));
    RegisterSlot<>("FileDeleted",
                   std::function<void()>([this] { Guarded("FileDeleted", [&] { ApplySampleFile({}); }); }));
}

ISampleLoader::~ISampleLoader()
{
    mAlive.reset();
    mWorker.removeAllJobs(true, -1);
    if (mManager != nullptr)
        mManager->RemoveListener(this);
    mManager = nullptr;
    mMessagePopup = nullptr;
}

void ISampleLoader::SetDurationLimits(std::uint64_t minMs, std::uint64_t maxMs)
{
    mMinDurationMs = minMs;
    mMaxDurationMs = maxMs;
}

bool ISampleLoader::LoadSampleFile(const std::string& path)
{
    if (mManager == nullptr)
        return false;
    const SampleFileProbe probe;
    if (!probe.IsAllowed(path))
    {
        QUENMAR_LOG(kLogCategory, LogLevel::Error, "[SAMPLE LOADER] refused ", path, ": not a regular file");
        ShowFailure(kNotAFile);
        return false;
    }
    ++mPendingChecks;
    std::weak_ptr<int> alive = mAlive;
    mWorker.addJob(
        [this, alive, probe, path]
        {
            const SampleFileFacts facts = probe.Probe(path);
            juce::MessageManager::callAsync(
                [this, alive, path, facts]
                {
                    if (alive.lock() != nullptr)
                        Guarded("FileSelectedChecked", [&] { FinishCheck(path, facts); });
                });
        });
    return true;
}

void ISampleLoader::FinishCheck(const std::string& path, const SampleFileFacts& facts)
{
    --mPendingChecks;
    if (mManager == nullptr)
        return;
    const std::string failure = CheckFacts(facts);
    if (!failure.empty())
    {
        ShowFailure(failure);
        return;
    }
    mLastFailure.clear();
    ApplySampleFile(path);
}

std::string ISampleLoader::CheckFacts(const SampleFileFacts& facts) const
{
    if (!facts.mOpened)
        return facts.mError;
    const std::uint64_t duration = SampleLoaderText::DurationMs(
        static_cast<std::uint64_t>(facts.mFrames), static_cast<std::uint64_t>(facts.mSampleRate));
    if (duration > mMaxDurationMs)
        return SampleLoaderText::LongerMessage(mMaxDurationMs);
    if (duration < mMinDurationMs)
        return SampleLoaderText::ShorterMessage(mMinDurationMs);
    return {};
}

void ISampleLoader::ShowFailure(const std::string& message)
{
    mLastFailure = message;
    if (mMessagePopup == nullptr)
        return;
    mMessagePopup->SetType(IMessagePopup::kError);
    mMessagePopup->SetMessage(message);
    mMessagePopup->GetPopupComponent().Show();
}

void ISampleLoader::SetLoadResult(std::int32_t code, const std::string& /*path*/)
{
    if (IsSuccess(code))
        mErrorText.clear();
    else
    {
        mErrorText = kErrorText;
        QUENMAR_LOG(kLogCategory, LogLevel::Error,
                    "[SAMPLE LOADER] Error loading sample: ", GetSampleResultText(code));
    }
    repaint();
}

void ISampleLoader::InitAfterAllGUILoaded()
{
    Button::InitAfterAllGUILoaded();
    if (mShowMessagePopup && mShared != nullptr)
        mMessagePopup = mShared->GetRequiredComponentAs<IMessagePopup>(kMessagePopupName, "", "");
}

void ISampleLoader::SamplesManagerDestroyed(ISamplesManager* manager)
{
    if (manager == mManager)
        mManager = nullptr;
}

void ISampleLoader::SamplesManagerReplaced(ISamplesManager* /*oldManager*/, ISamplesManager* newManager)
{
    // Called from inside the manager's notification loop: refuse the null
    // manager by logging it, never by throwing into the manager.
    if (mManager != nullptr && mManager != newManager)
        mManager->RemoveListener(this);
    mManager = newManager;
    if (mManager == nullptr)
    {
        QUENMAR_LOG(kLogCategory, LogLevel::Error, kNoManager);
        return;
    }
    mManager->AddListener(this);
}

// ---- SampleLoader -------------------------------------------------------------------------------

std::unique_ptr<SampleLoader> SampleLoader::Create(const Node& node, const std::string& name,
                                                   DeclarativeUI::SShared& shared)
{
    DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    if (binding.ids.empty() || binding.ids.front() != binding.id)
    {
        binding.ids.insert(binding.ids.begin(), binding.id);
        binding.titles.insert(binding.titles.begin(), kSampleRole);
    }
    DeclarativeUI::IViewControlledWithParamList::ParamListArgs args;
    args.roleNames = {kSampleRole, kShortNameRole};
    args.titles = binding.titles;
    args.ids = binding.ids;
    args.generator = shared.GetParamControllerGenerator();
    auto loader = std::make_unique<SampleLoader>(name, shared.RequireSamplesManager(), &shared, args);
    loader->SetToggleAttributes(GetToggleAttribute(node, shared));
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    // The icon attributes, as for every button that is not an "icon-button".
    if (HasIconFlag(node, style, shared))
        loader->SetIconAttributes(GetIconAttribute(node, shared));
    loader->SetShowMessagePopup(
        XMLUtils::GetBoolAttribute("show-message-popup", &node, style, true, shared.GetDoubleConstants()));
    loader->SetDurationLimits(ReadDuration(node, style, "min-duration", 0),
                              ReadDuration(node, style, "max-duration", kNoMaximum));
    return loader;
}

SampleLoader::SampleLoader(const std::string& name, ISamplesManager* manager, DeclarativeUI::SShared* shared,
                           const DeclarativeUI::IViewControlledWithParamList::ParamListArgs& args)
    : ISampleLoader(name, manager, shared), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlledWithParamList(args, this)
{
    using Text = const std::string&;
    RegisterSignal<Text>("SampleNameLoaded", &mSampleNameLoaded);
    RegisterSignal<Text>("SampleNameLoadedNoExt", &mSampleNameLoadedNoExt);
    const struct
    {
        const char* name;
        bool any;
        bool folder;
    } clearSlots[] = {{"ClearIfMatchCurrent", false, false},
                      {"ClearIfMatchCurrentFolder", false, true},
                      {"ClearIfMatchAny", true, false},
                      {"ClearIfMatchAnyFolder", true, true}};
    for (const auto& slot : clearSlots)
        RegisterSlot<Text>(slot.name,
                           std::function<void(Text)>(
                               [this, slot](Text path)
                               { Guarded(slot.name, [&] { ClearIfMatch(path, slot.any, slot.folder); }); }));
}

SampleLoader::~SampleLoader()
{
    EndConnections();
}

void SampleLoader::ApplySampleFile(const std::string& path)
{
    Apply(path, GetSampleParamId());
}

void SampleLoader::Apply(const std::string& path, int paramId)
{
    ISamplesManager* manager = GetSamplesManager();
    if (manager == nullptr)
        return;
    const std::int32_t code = manager->SetSampleFromPath(path, paramId, true);
    if (IsSuccess(code))
    {
        // Only an import that took place is announced.
        mSampleNameLoaded(SampleLoaderText::FileNameOf(path));
        mSampleNameLoadedNoExt(SampleLoaderText::StemOf(path));
        mSampleLoaded();
    }
    if (paramId == GetSampleParamId() && code == static_cast<std::int32_t>(SampleResultCode::kSuccess))
        WriteShortName(path);
    SetLoadResult(code, path);
}

void SampleLoader::WriteShortName(const std::string& path)
{
    const int id = GetShortNameParamId();
    if (id == kNoParam)
        return;
    DeclarativeUI::IParameterController& controller = GetParameterController(id);
    const std::string name = SampleLoaderText::StemOf(path);
    std::vector<std::uint8_t> bytes(name.begin(), name.end());
    bytes.resize(controller.GetDataValue().second, 0);
    controller.SetDataValue(bytes, true);
}

void SampleLoader::SampleStatusChanged(std::int32_t paramId, std::int32_t result, const std::string& path)
{
    Guarded("SampleStatusChanged",
            [&]
            {
                if (paramId != GetSampleParamId())
                    return;
                SetLoadResult(result, path);
                // The record still names the file, found or not: its name
                // stands in place of the one of the sample before.
                WriteShortName(path);
            });
}

void SampleLoader::UpdateAfterChildrenLoading()
{
    ISamplesManager* manager = GetSamplesManager();
    if (manager == nullptr)
        return;
    Button::UpdateAfterChildrenLoading();
    const AudioSample sample = manager->GetAudioSample(GetSampleParamId());
    std::string fullPath;
    const std::int32_t code = sample.GetPathText().empty()
                                  ? static_cast<std::int32_t>(SampleResultCode::kEmptySample)
                                  : manager->ResolveSamplePath(sample, fullPath);
    SetLoadResult(code, sample.GetPathText());
}

std::string SampleLoader::StoredPath(int paramId) const
{
    ISamplesManager* manager = GetSamplesManager();
    const AudioSample sample = manager->GetAudioSample(paramId);
    if (sample.GetPathText().empty())
        return {};
    std::string fullPath;
    if (manager->ResolveSamplePath(sample, fullPath) ==
            static_cast<std::int32_t>(SampleResultCode::kSuccess) &&
        !fullPath.empty())
        return fullPath;
    return sample.GetPathText();
}

void SampleLoader::ClearIfMatch(const std::string& path, bool anyParam, bool byFolder)
{
    ISamplesManager* manager = GetSamplesManager();
    if (manager == nullptr)
        return;
    const std::vector<std::int32_t> ids =
        anyParam ? manager->GetSampleParamIds() : std::vector<std::int32_t>{GetSampleParamId()};
    for (std::int32_t id : ids)
    {
        std::string stored = StoredPath(id);
        if (byFolder && !stored.empty())
            stored = std::filesystem::u8path(stored).parent_path().u8string();
        if (SampleLoaderText::PathsOverlap(path, stored))
            Apply({}, id);
    }
}

} // namespace Quenmar::JuceQuenmarLib
