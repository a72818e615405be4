#include "StressRunner.h"

#include "BundleLibrary.h"
#include "HostError.h"
#include "PluginLoader.h"
#include "StressSession.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <exception>
#include <thread>

namespace Quenmar::Vst3Host
{

void RunStress(const HostOptions& options, std::ostream& out)
{
    const BundleLibrary bundle(options.mBundle);
    juce::VST3PluginFormat format;
    const auto classes = FindAudioModules(format, bundle);
    const juce::PluginDescription& description = classes.front();
    out << "Stress: " << description.name << ", " << options.mSeeds.size() << " seeds of "
        << options.mStressSeconds << " s from " << options.mSampleRate << " Hz\n"
        << std::flush;

    std::vector<unsigned> failed;
    std::exception_ptr error;
    std::thread seeds(
        [&]
        {
            try
            {
                for (const unsigned seed : options.mSeeds)
                {
                    StressSession session(format, description, seed, options.mStressSeconds,
                                          options.mSampleRate);
                    if (!session.Run(out))
                        failed.push_back(seed);
                }
            }
            catch (...)
            {
                error = std::current_exception();
            }
            juce::MessageManager::getInstance()->stopDispatchLoop();
        });
    juce::MessageManager::getInstance()->runDispatchLoop();
    seeds.join();

    if (error)
        std::rethrow_exception(error);
    if (!failed.empty())
    {
        std::string list;
        for (const unsigned seed : failed)
            list += (list.empty() ? "" : ", ") + std::to_string(seed);
        throw HostError(kExitStress, std::to_string(failed.size()) + " of " +
                                         std::to_string(options.mSeeds.size()) +
                                         " seeds found a fault: " + list);
    }
    out << "Stress: all " << options.mSeeds.size() << " seeds passed\n";
}

} // namespace Quenmar::Vst3Host
