#include "debug/PerformanceManagerImpl.h"

#include "debug/PerformanceManagersThread.h"
#include "log/CLog.h"
#include "stlutils/NumberText.h"

#include "LocalTime.h"
#include "ProcessMemory.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cfloat>
#include <ctime>
#include <fstream>
#include <locale>
#include <sstream>
#include <type_traits>

namespace Quenmar::JuceQuenmarLib::Performance
{

namespace
{
constexpr const char* kCategory = "performance";
/// The product's display name with its version: the dump's suite.
constexpr const char* kSuiteName = "Tarvex3";
constexpr const char* kUnnamedTest = "Unnamed";
constexpr const char* kDateFormat = "%Y%m%d-%H%M%S";
constexpr const char* kFirstPaintName = "First onscreen paint";
constexpr std::uint16_t kMaxCount = UINT16_MAX;
constexpr std::size_t kAudioSummaryFields = 5;
constexpr double kSecondsPerNanosecond = 1e-9;
constexpr float kBytesPerMegabyte = 1048576.0f;

/// Minimum, maximum and running mean of the first fieldCount fields of a window.
template <class Window, class FieldOf>
void Summarise(const Window& window, std::size_t fieldCount, FieldOf fieldOf, StatisticsSummary& summary)
{
    if (window.empty())
        return;
    for (std::size_t field = 0; field < fieldCount; ++field)
    {
        float minimum = FLT_MAX;
        float maximum = -FLT_MAX;
        float mean = 0.0f;
        float k = 0.0f;
        for (const auto& record : window)
        {
            const float x = fieldOf(record, field);
            minimum = std::min(minimum, x);
            maximum = std::max(maximum, x);
            mean = (k * mean + x) / (k + 1.0f);
            k += 1.0f;
        }
        summary.mMin[field] = minimum;
        summary.mMax[field] = maximum;
        summary.mMean[field] = mean;
    }
}

float AudioField(const AudioFrame& frame, std::size_t field)
{
    return field == 0 ? frame.mProcessMilliseconds : frame.mSlotTimes[field - 1];
}

float RenderField(const RenderFrame& frame, std::size_t field)
{
    return frame.mTimes[field];
}

/// A name or unit as a JSON string: as it stands unless it holds a quote,
/// a backslash or a control character, which would break the document.
std::string JsonText(const std::string& text)
{
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string UnitText(const DataPointUnit& unit)
{
    return std::string(unit.data(), unit[1] != '\0' ? 2 : (unit[0] != '\0' ? 1 : 0));
}

std::string LocalDate()
{
    std::tm local{};
    char text[32] = {};
    if (Platform::ToLocalTime(std::time(nullptr), local))
        std::strftime(text, sizeof text, kDateFormat, &local);
    return text;
}

/// Writes the document's data points with the layout's indentation.
class DataPointWriter
{
public:
    explicit DataPointWriter(std::ostream& out) : mOut(out) {}

    template <class Values> void Write(const std::string& name, const std::string& unit, const Values& values)
    {
        if (!mFirst)
            mOut << ',';
        mFirst = false;
        mOut << "            {\n";
        mOut << "              \"name\": " << JsonText(name) << ",\n";
        mOut << "              \"unit\": " << JsonText(unit) << ",\n";
        mOut << "              \"values\":[";
        const char* separator = "";
        for (const auto& value : values)
        {
            mOut << separator;
            if constexpr (std::is_floating_point_v<std::decay_t<decltype(value)>>)
                mOut << FormatGeneral(value);
            else
                mOut << value;
            separator = ",";
        }
        mOut << "]\n";
        mOut << "            }\n";
    }

private:
    std::ostream& mOut;
    bool mFirst = true;
};

template <class Records, class FieldOf>
std::vector<float> FieldValues(const Records& records, FieldOf fieldOf)
{
    std::vector<float> values;
    values.reserve(records.size());
    for (const auto& record : records)
        values.push_back(fieldOf(record));
    return values;
}

std::vector<unsigned> SampleCounts(const std::vector<AudioFrame>& records)
{
    const bool allSame = std::all_of(records.begin(), records.end(),
                                     [&](const AudioFrame& frame)
                                     { return frame.mNumSamples == records.front().mNumSamples; });
    if (allSame)
        return {records.front().mNumSamples};
    std::vector<unsigned> counts;
    counts.reserve(records.size());
    for (const AudioFrame& frame : records)
        counts.push_back(frame.mNumSamples);
    return counts;
}

void WriteAudio(DataPointWriter& writer, const std::vector<AudioFrame>& records)
{
    static constexpr const char* kSlotNames[] = {"AudioProcessing:MainSlot", "AudioProcessing:SlotA",
                                                 "AudioProcessing:SlotB"};
    writer.Write("AudioProcessing:total time", "ms",
                 FieldValues(records, [](const AudioFrame& frame) { return frame.mProcessMilliseconds; }));
    writer.Write("AudioProcessing:NumSamples", "count", SampleCounts(records));
    for (std::size_t slot = 0; slot < std::size(kSlotNames); ++slot)
        writer.Write(
            kSlotNames[slot], "us/sample",
            FieldValues(records, [slot](const AudioFrame& frame) { return frame.mSlotTimes[slot]; }));
}

void WriteRender(DataPointWriter& writer, const std::vector<RenderFrame>& records)
{
    static constexpr const char* kFieldNames[RenderFrame::kFieldCount] = {nullptr,
                                                                          "RenderFrame",
                                                                          "RenderFrame::MessageManagerLock",
                                                                          "RenderFrame::Repaint",
                                                                          "RenderFrame::RenderOpenGL",
                                                                          "RenderFrame::SwapBuffers",
                                                                          "GPU"};
    for (std::size_t field = RenderFrame::kFrame; field < RenderFrame::kFieldCount; ++field)
        writer.Write(kFieldNames[field], "ms",
                     FieldValues(records, [field](const RenderFrame& frame) { return frame.mTimes[field]; }));
}

bool ReadMemoryUsage(MemoryUsage& usage)
{
    Platform::ProcessMemory memory;
    if (!Platform::ReadProcessMemory(memory))
    {
        usage = MemoryUsage{};
        return false;
    }
    usage.mCurrent = memory.mResidentBytes;
    usage.mPeak = memory.mPeakResidentBytes;
    return true;
}
} // namespace

PerformanceManagerImpl::PerformanceManagerImpl()
    : mAudioWindow(kInitialAudioWindowSize), mRenderWindow(kRenderWindowSize)
{
    PerformanceManagersThread::GetInstance().Register(*this);
}

PerformanceManagerImpl::~PerformanceManagerImpl()
{
    PerformanceManagersThread::GetInstance().Unregister(*this);
}

void PerformanceManagerImpl::SetStatisticsEnabled(bool enabled)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    mStatisticsEnabled.store(enabled);
}

bool PerformanceManagerImpl::IsCollecting() const
{
    return mCollecting.load(std::memory_order_relaxed) && IsThreadRunning();
}

bool PerformanceManagerImpl::PushAudioFrame(const AudioFrame& frame)
{
    return mAudioQueue.push(frame);
}

StatisticsSummary PerformanceManagerImpl::GetAudioStatistics() const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    return mAudioSummary;
}

std::size_t PerformanceManagerImpl::GetAudioWindowSize() const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    return mAudioWindow.capacity();
}

std::size_t PerformanceManagerImpl::GetLatestAudioFrames(AudioFrame* frames, std::size_t count) const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    const std::size_t copied = std::min(count, mAudioWindow.size());
    if (frames != nullptr)
        std::copy(mAudioWindow.end() - static_cast<std::ptrdiff_t>(copied), mAudioWindow.end(), frames);
    return mAudioWindow.size();
}

bool PerformanceManagerImpl::IsThreadRunning() const
{
    return PerformanceManagersThread::GetInstance().IsRunning();
}

bool PerformanceManagerImpl::PushRenderFrame(const RenderFrame& frame)
{
    if (frame.mTimes[RenderFrame::kGpu] != 0.0f && mFirstPaintPending.exchange(false))
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        SetNamedDataPointLocked(kFirstPaintName, "s",
                                static_cast<float>(NanosecondsSinceLibraryLoad() * kSecondsPerNanosecond));
    }
    return mRenderQueue.push(frame);
}

StatisticsSummary PerformanceManagerImpl::GetRenderStatistics() const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    return mRenderSummary;
}

std::size_t PerformanceManagerImpl::GetRenderFrames(RenderFrame* frames) const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    if (frames != nullptr)
        std::copy(mRenderWindow.begin(), mRenderWindow.end(), frames);
    return mRenderWindow.size();
}

void PerformanceManagerImpl::SetNamedDataPoint(const char* name, const char* unit, float value)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    SetNamedDataPointLocked(name, unit, value);
}

void PerformanceManagerImpl::SetNamedDataPointLocked(const char* name, const char* unit, float value)
{
    NamedDataPoint& point = mNamedDataPoints[name != nullptr ? name : ""];
    point.mUnit = {};
    for (std::size_t i = 0; unit != nullptr && i < point.mUnit.size() && unit[i] != '\0'; ++i)
        point.mUnit[i] = unit[i];
    point.mValue = value;
    if (point.mCount < kMaxCount)
        ++point.mCount;
}

bool PerformanceManagerImpl::GetNamedDataPoint(const char* name, DataPointUnit& unit, float& value) const
{
    NamedDataPoint point;
    if (name == nullptr || !FindNamedDataPoint(name, point))
        return false;
    unit = point.mUnit;
    value = point.mValue;
    return point.mCount != 0;
}

bool PerformanceManagerImpl::FindNamedDataPoint(const std::string& name, NamedDataPoint& point) const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    const auto found = mNamedDataPoints.find(name);
    if (found == mNamedDataPoints.end())
        return false;
    point = found->second;
    return true;
}

void PerformanceManagerImpl::ClearNamedDataPoints()
{
    const std::lock_guard<std::mutex> lock(mMutex);
    mNamedDataPoints.clear();
}

bool PerformanceManagerImpl::GetMemoryUsage(MemoryUsage& usage) const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    return ReadMemoryUsage(usage);
}

void PerformanceManagerImpl::StartRecording(const std::string& name)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    if (!mRecordingName.empty())
        CLog::GetInstance().Log(
            kCategory, LogLevel::Warning,
            "Starting a new recording while another was active. Discarding previous with name:",
            mRecordingName);
    ClearRecordingsLocked();
    mRecordingName = name;
}

void PerformanceManagerImpl::StopRecording()
{
    const std::lock_guard<std::mutex> lock(mMutex);
    if (mRecordingName.empty())
        CLog::GetInstance().Log(kCategory, LogLevel::Warning,
                                "Stopped recording, but no recording was started.");
    mLastRecordingName = mRecordingName;
    mRecordingName.clear();
}

void PerformanceManagerImpl::ClearRecordingsLocked()
{
    // Swapping releases the reservation too: an idle manager holds no recording memory.
    std::vector<AudioFrame>().swap(mAudioRecording);
    std::vector<RenderFrame>().swap(mRenderRecording);
    mLastRecordingName.clear();
    mReserveWarned = false;
    mLimitWarned = false;
}

template <class Record>
void PerformanceManagerImpl::AppendToRecording(std::vector<Record>& recording, const Record& record)
{
    if (recording.empty())
        recording.reserve(kRecordingReserve);
    if (recording.size() < kRecordingLimit)
        recording.push_back(record);
}

void PerformanceManagerImpl::WarnAboutRecordingSizeLocked(std::size_t size)
{
    // Once per recording each: the polling thread drains every millisecond.
    if (size > kRecordingReserve - 1 && !mReserveWarned)
    {
        mReserveWarned = true;
        CLog::GetInstance().Log(
            kCategory, LogLevel::Warning,
            "Reserve size was reached for recording. Recording is too long and will cause a reallocation.");
    }
    if (size >= kRecordingLimit && !mLimitWarned)
    {
        mLimitWarned = true;
        CLog::GetInstance().Log(kCategory, LogLevel::Warning, "Recording reached its limit of ",
                                kRecordingLimit, " records: later records are not recorded.");
    }
}

void PerformanceManagerImpl::DrainQueues()
{
    const std::lock_guard<std::mutex> lock(mMutex);
    const bool recording = !mRecordingName.empty();
    const std::size_t audioPopped = mAudioQueue.consume_all(
        [&](const AudioFrame& frame)
        {
            if (recording)
                AppendToRecording(mAudioRecording, frame);
            mAudioWindow.push_back(frame);
        });
    if (audioPopped > 0)
        ResizeAudioWindowLocked();
    if (recording)
        WarnAboutRecordingSizeLocked(mAudioRecording.size());
    mRenderQueue.consume_all(
        [&](const RenderFrame& frame)
        {
            if (recording)
                AppendToRecording(mRenderRecording, frame);
            mRenderWindow.push_back(frame);
        });
    if (recording)
        WarnAboutRecordingSizeLocked(mRenderRecording.size());
}

void PerformanceManagerImpl::ResizeAudioWindowLocked()
{
    const AudioFrame& newest = mAudioWindow.back();
    // A block of 0 samples, or a rate below one block per second, would leave
    // no room at all: keep the window as it is.
    if (newest.mNumSamples == 0 || !(newest.mSampleRate >= static_cast<float>(newest.mNumSamples)))
        return;
    const auto capacity =
        static_cast<std::size_t>(static_cast<unsigned>(newest.mSampleRate) / newest.mNumSamples);
    if (capacity != mAudioWindow.capacity())
        mAudioWindow.rset_capacity(capacity);
}

void PerformanceManagerImpl::UpdateStatistics()
{
    if (!mStatisticsEnabled.load())
        return;
    const std::lock_guard<std::mutex> lock(mMutex);
    Summarise(mAudioWindow, kAudioSummaryFields, AudioField, mAudioSummary);
    Summarise(mRenderWindow, RenderFrame::kFieldCount, RenderField, mRenderSummary);
}

std::string PerformanceManagerImpl::BuildDocumentLocked(const DumpOptions& options) const
{
    const bool useRecordings = !options.mLiveOnly && (!mAudioRecording.empty() || !mRenderRecording.empty());
    // The windows are copied (oldest first); a recording is written in place.
    std::vector<AudioFrame> audioWindow;
    std::vector<RenderFrame> renderWindow;
    if (!useRecordings)
    {
        audioWindow.assign(mAudioWindow.begin(), mAudioWindow.end());
        renderWindow.assign(mRenderWindow.begin(), mRenderWindow.end());
    }
    const std::vector<AudioFrame>& audio = useRecordings ? mAudioRecording : audioWindow;
    const std::vector<RenderFrame>& render = useRecordings ? mRenderRecording : renderWindow;

    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << "{\n  \"testSuites\": [\n    {\n";
    out << "      \"name\": " << JsonText(kSuiteName) << ",\n";
    out << "      \"date\": " << JsonText(LocalDate()) << ",\n";
    out << "      \"tests\": [\n        {\n";
    out << "          \"name\": " << JsonText(mLastRecordingName.empty() ? kUnnamedTest : mLastRecordingName)
        << ",\n";
    out << "          \"dataPoints\": [\n";
    DataPointWriter writer(out);
    if (options.mNamed)
    {
        for (const auto& [name, point] : mNamedDataPoints)
            writer.Write(name, UnitText(point.mUnit), std::vector<float>{point.mValue});
        MemoryUsage usage;
        if (ReadMemoryUsage(usage))
            writer.Write("Peak memory", "MB",
                         std::vector<float>{static_cast<float>(usage.mPeak) / kBytesPerMegabyte});
    }
    if (options.mAudio && !audio.empty())
        WriteAudio(writer, audio);
    if (options.mRender)
        WriteRender(writer, render);
    out << "          ]\n        }\n      ]\n    }\n  ]\n}\n";
    return out.str();
}

bool PerformanceManagerImpl::DumpStatistics(const char* fileName, const DumpOptions& options)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    const std::string document = BuildDocumentLocked(options);
    bool written = true;
    if (fileName != nullptr && fileName[0] != '\0')
    {
        std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
        if (!file)
        {
            CLog::GetInstance().Log(kCategory, LogLevel::Error, "Failed to open file for write:", fileName);
            written = false;
        }
        else if (!(file << document).flush())
        {
            CLog::GetInstance().Log(kCategory, LogLevel::Error, "Failed to write file:", fileName);
            written = false;
        }
    }
    else
    {
        CLog::GetInstance().Log(kCategory, LogLevel::Notice, "Stats dump:\n", document);
    }
    if (options.mClearAfter)
        ClearRecordingsLocked();
    return written;
}

} // namespace Quenmar::JuceQuenmarLib::Performance
