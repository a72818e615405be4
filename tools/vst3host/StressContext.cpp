#include "StressContext.h"

#include <algorithm>
#include <sstream>

namespace Quenmar::Vst3Host
{

StressContext::StressContext(juce::AudioPluginInstance& plugin, unsigned seed)
    : mPlugin(plugin), mSeed(seed),
      mChannels(std::max(plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels()))
{
    // Names now, on the message thread: the host reads them from the plug-in's
    // parameter information, which it may refresh there later.
    for (auto* parameter : plugin.getParameters())
        if (parameter->isAutomatable())
        {
            mTargets.push_back(parameter);
            mTargetNames.push_back(parameter->getName(1024).toStdString());
        }
}

std::mt19937 StressContext::MakeRandom(unsigned stream) const
{
    std::seed_seq sequence{mSeed, stream};
    return std::mt19937(sequence);
}

const std::string& StressContext::GetTargetName(int index) const
{
    return mTargetNames.at(static_cast<std::size_t>(index));
}

void StressContext::Fail(const std::string& report)
{
    {
        const std::lock_guard<std::mutex> lock(mFailureMutex);
        if (mFailure.empty())
            mFailure = report;
    }
    RequestStop();
}

bool StressContext::HasFailed() const
{
    const std::lock_guard<std::mutex> lock(mFailureMutex);
    return !mFailure.empty();
}

std::string StressContext::GetFailure() const
{
    const std::lock_guard<std::mutex> lock(mFailureMutex);
    return mFailure;
}

std::string StressContext::Describe(const StressEvent& event) const
{
    std::ostringstream text;
    text << "block " << event.mBlock << ": ";
    switch (event.mKind)
    {
    case StressEvent::Kind::Parameter:
        text << "set '" << GetTargetName(event.mNumber) << "' = " << event.mValue;
        break;
    case StressEvent::Kind::Controller:
        text << "controller " << event.mNumber << " = " << event.mValue << " on channel " << event.mChannel;
        break;
    case StressEvent::Kind::PitchWheel:
        text << "pitch wheel " << event.mValue << " on channel " << event.mChannel;
        break;
    case StressEvent::Kind::Pressure:
        text << "channel pressure " << event.mValue << " on channel " << event.mChannel;
        break;
    case StressEvent::Kind::NoteOn:
        text << "note on " << event.mNumber << " velocity " << event.mValue;
        break;
    case StressEvent::Kind::NoteOff:
        text << "note off " << event.mNumber;
        break;
    case StressEvent::Kind::Rate:
        text << "deactivated, sample rate " << event.mValue << " Hz, activated";
        break;
    case StressEvent::Kind::StateSave:
        text << "saved state (" << event.mValue << " bytes)";
        break;
    case StressEvent::Kind::StateLoad:
        text << "loaded state (" << event.mValue << " bytes)";
        break;
    }
    return text.str();
}

std::string StressContext::DescribeRecentEvents() const
{
    std::ostringstream text;
    auto list = [&](const char* title, const StressEventLog& log)
    {
        const std::vector<StressEvent> events = log.GetRecent();
        text << "  " << title << (events.empty() ? ": none\n" : " (oldest first):\n");
        for (const StressEvent& event : events)
            text << "    " << Describe(event) << "\n";
    };
    list("last parameter changes and controllers", mParameterLog);
    list("last notes", mMidiLog);
    list("last state and sample-rate changes", mControlLog);
    return text.str();
}

} // namespace Quenmar::Vst3Host
