#include "HostCommands.h"

#include "AudioAnalysis.h"
#include "BundleLibrary.h"
#include "HostError.h"
#include "HostPresets.h"
#include "LoadedPlugin.h"
#include "PhraseRenderer.h"
#include "PluginLoader.h"
#include "WavWriter.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace Quenmar::Vst3Host
{

namespace
{

void PrintParameters(juce::AudioPluginInstance& plugin, std::ostream& out)
{
    // A fresh instance: each parameter with its default (a VST3 host learns
    // current values only from a state the plug-in hands over).
    const auto& parameters = plugin.getParameters();
    out << "  Parameters: " << parameters.size() << "\n";
    for (int i = 0; i < parameters.size(); ++i)
    {
        const auto* parameter = parameters[i];
        const float value = parameter->getDefaultValue();
        out << "    " << i << "  " << parameter->getName(1024) << " = " << value << " ("
            << parameter->getText(value, 64) << parameter->getLabel().trim().toStdString() << ")\n";
    }
}

juce::File FileInWorkingFolder(const std::string& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile(juce::String(path));
}

void LoadState(juce::AudioPluginInstance& plugin, const std::string& path, std::ostream& out)
{
    const juce::File file = FileInWorkingFolder(path);
    juce::MemoryBlock state;
    if (!file.loadFileAsData(state))
        throw HostError(kExitUsage,
                        "cannot read the state file '" + file.getFullPathName().toStdString() + "'");
    plugin.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    out << "Loaded state: " << file.getFullPathName() << " (" << state.getSize() << " bytes)\n";
}

void PrintAnalysis(const juce::AudioBuffer<float>& audio, const HostOptions& options, std::ostream& out)
{
    const AudioLevels levels = MeasureLevels(audio, 0, audio.getNumSamples());
    out << "Peak: " << levels.mPeak << "  RMS: " << levels.mRms << "\n";
    // The pitch of the first note, from its middle half.
    if (!options.mNotes.empty())
    {
        const NoteEvent& note = options.mNotes.front();
        const int start = static_cast<int>((note.mStart + note.mLength * 0.25) * options.mSampleRate);
        const int frames = static_cast<int>(note.mLength * 0.5 * options.mSampleRate);
        out << "Pitch: " << EstimatePitch(audio, options.mSampleRate, start, frames) << " Hz\n";
    }
}

} // namespace

void SaveState(juce::AudioPluginInstance& plugin, const std::string& path, std::ostream& out)
{
    const juce::File file = FileInWorkingFolder(path);
    juce::MemoryBlock state;
    plugin.getStateInformation(state);
    if (!file.replaceWithData(state.getData(), state.getSize()))
        throw HostError(kExitRender,
                        "cannot write the state file '" + file.getFullPathName().toStdString() + "'");
    out << "Saved state: " << file.getFullPathName() << " (" << state.getSize() << " bytes)\n";
}

void RunList(const HostOptions& options, std::ostream& out)
{
    LoadedPlugin loaded(options.mBundle, options.mVst2);
    juce::AudioPluginFormat& format = *loaded.mFormat;
    const auto& classes = loaded.mClasses;

    if (loaded.mBundle)
        out << "Bundle: " << loaded.mBundle->GetBundlePath() << "\n"
            << "Library: " << loaded.mBundle->GetLibraryPath() << "\n";
    else
        out << "VST2 library: " << loaded.mPath << "\n";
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
    LoadedPlugin loaded(options.mBundle, options.mVst2);
    juce::AudioPluginFormat& format = *loaded.mFormat;
    const auto& classes = loaded.mClasses;

    juce::AudioBuffer<float> audio;
    for (int cycle = 1; cycle <= options.mCycles; ++cycle)
    {
        const bool last = cycle == options.mCycles;
        std::ostream& report = out;
        auto plugin = CreatePlugin(format, classes.front(), options.mSampleRate, options.mBlockSize);
        if (last)
            report << "Plug-in: " << plugin->getName() << "\n"
                   << "Parameters: " << plugin->getParameters().size() << "\n";
        if (!options.mLoadState.empty())
            LoadState(*plugin, options.mLoadState, report);
        if (!options.mFactoryPreset.empty())
            LoadPresetFile(*plugin, FindFactoryPreset(loaded.mPath, options.mFactoryPreset), report);
        if (!options.mLoadPreset.empty())
            LoadPresetFile(*plugin, options.mLoadPreset, report);
        for (const ParameterSetting& setting : options.mParameters)
        {
            juce::AudioProcessorParameter& parameter = FindParameter(*plugin, setting.mName);
            parameter.setValue(setting.mValue);
            if (last)
                report << "Set " << parameter.getName(1024) << " = " << setting.mValue << " ("
                       << parameter.getCurrentValueAsText() << ")\n";
        }
        if (last)
            for (const ControllerEvent& event : options.mControllers)
                report << "Controller " << event.mController << " = " << event.mValue << " at " << event.mTime
                       << " s on channel " << event.mChannel << "\n";
        audio = RenderPhrase(*plugin, options.mNotes, options.mSampleRate, options.mBlockSize, options.mTail,
                             options.mControllers);
        if (last && !options.mSaveState.empty())
            SaveState(*plugin, options.mSaveState, report);
        if (last && !options.mSavePreset.empty())
            SavePresetFile(*plugin, options.mSavePreset, report);
        plugin.reset();
    }
    if (options.mCycles > 1)
        out << "Cycles: " << options.mCycles << " create, play and release\n";

    const juce::File file = FileInWorkingFolder(options.mOutput);
    WriteWav24(file, audio, options.mSampleRate);
    out << "Rendered " << options.mNotes.size() << " notes, " << audio.getNumSamples() << " frames at "
        << options.mSampleRate << " Hz, block " << options.mBlockSize << ": " << file.getFullPathName()
        << " (24-bit stereo)\n";
    PrintAnalysis(audio, options, out);
}

} // namespace Quenmar::Vst3Host
