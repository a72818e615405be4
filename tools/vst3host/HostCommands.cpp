#include "tools/vst3host/HostCommands.h"

#include "tools/vst3host/BundleLibrary.h"
#include "tools/vst3host/HostError.h"
#include "tools/vst3host/PhraseRenderer.h"
#include "tools/vst3host/PluginLoader.h"
#include "tools/vst3host/WavWriter.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace Quenmar::Vst3Host
{

namespace
{

void PrintParameters(juce::AudioPluginInstance& plugin, std::ostream& out)
{
    const auto& parameters = plugin.getParameters();
    out << "  Parameters: " << parameters.size() << "\n";
    for (int i = 0; i < parameters.size(); ++i)
    {
        const auto* parameter = parameters[i];
        const float value = parameter->getValue();
        out << "    " << i << "  " << parameter->getName(1024) << " = " << value << " ("
            << parameter->getText(value, 64) << parameter->getLabel().trim().toStdString() << ")\n";
    }
}

} // namespace

void RunList(const HostOptions& options, std::ostream& out)
{
    const BundleLibrary bundle(options.mBundle);
    juce::VST3PluginFormat format;
    const auto classes = FindAudioModules(format, bundle);

    out << "Bundle: " << bundle.GetBundlePath() << "\n"
        << "Library: " << bundle.GetLibraryPath() << "\n";
    for (std::size_t i = 0; i < classes.size(); ++i)
    {
        const juce::PluginDescription& description = classes[i];
        out << "Class " << i + 1 << ": " << description.name << "\n"
            << "  Vendor: " << description.manufacturerName << "\n"
            << "  Version: " << description.version << "\n"
            << "  Category: " << description.category << "\n"
            << "  Instrument: " << (description.isInstrument ? "yes" : "no") << "\n";
        auto plugin = CreatePlugin(format, description, options.mSampleRate, options.mBlockSize);
        PrintParameters(*plugin, out);
    }
}

void RunRender(const HostOptions& options, std::ostream& out)
{
    const BundleLibrary bundle(options.mBundle);
    juce::VST3PluginFormat format;
    const auto classes = FindAudioModules(format, bundle);
    auto plugin = CreatePlugin(format, classes.front(), options.mSampleRate, options.mBlockSize);

    out << "Plug-in: " << plugin->getName() << "\n"
        << "Parameters: " << plugin->getParameters().size() << "\n";
    for (const ParameterSetting& setting : options.mParameters)
    {
        juce::AudioProcessorParameter& parameter = FindParameter(*plugin, setting.mName);
        parameter.setValue(setting.mValue);
        out << "Set " << parameter.getName(1024) << " = " << setting.mValue << "\n";
    }

    const juce::AudioBuffer<float> audio =
        RenderPhrase(*plugin, options.mNotes, options.mSampleRate, options.mBlockSize, options.mTail);
    const juce::File file =
        juce::File::getCurrentWorkingDirectory().getChildFile(juce::String(options.mOutput));
    WriteWav24(file, audio, options.mSampleRate);

    out << "Rendered " << options.mNotes.size() << " notes, " << audio.getNumSamples() << " frames at "
        << options.mSampleRate << " Hz, block " << options.mBlockSize << ": " << file.getFullPathName()
        << " (24-bit stereo)\n";
}

} // namespace Quenmar::Vst3Host
