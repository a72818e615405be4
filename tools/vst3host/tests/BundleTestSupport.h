#pragma once

// The instrument's own bundle in the test host: its description file read
// once, a fixture that loads its plug-in, and its parameters found by name.
// TARVEX3_BUNDLE names the bundle's folder.

#include "BundleLibrary.h"
#include "PluginLoader.h"

#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/ContentLoader/ContentLoader.h"

#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Quenmar::Vst3Host::Testing
{

/// The rate and block size the tests play the bundle at.
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
/// The instrument index the tests read the bundle's description under.
constexpr int kBundleInstrument = 5;

/// The host-visible descriptors of the bundle's own description file.
inline const std::deque<WrapperLib::ParamDescriptor>& BundleDescriptors()
{
    static const bool read = []
    {
        WrapperLib::ContentLoader loader(kBundleInstrument, true, {});
        loader.SetPath(std::string(TARVEX3_BUNDLE) + "/Contents/Resources/Tarvex3.xml");
        return loader.ReadContent("") == WrapperLib::ContentLoader::kRead;
    }();
    EXPECT_TRUE(read);
    return WrapperLib::GetInstrumentParamDesc(kBundleInstrument)->GetVstParamDescriptors();
}

/// The host parameter of a description name, matched by its id (hosts may
/// list the parameters in another order); nullptr, and a failure, when none.
inline juce::AudioProcessorParameter* FindBundleParameter(juce::AudioPluginInstance& plugin,
                                                          const std::string& name)
{
    const auto& descriptors = BundleDescriptors();
    for (auto* parameter : plugin.getParameters())
    {
        auto* hosted = dynamic_cast<juce::AudioPluginInstance::HostedParameter*>(parameter);
        const int id = hosted->getParameterID().getIntValue();
        if (id >= 0 && id < static_cast<int>(descriptors.size()) &&
            descriptors[static_cast<size_t>(id)].mName == name)
            return parameter;
    }
    ADD_FAILURE() << "no parameter " << name;
    return nullptr;
}

/// Sets host parameters by description name.
inline void SetBundleParameters(juce::AudioPluginInstance& plugin,
                                const std::vector<std::pair<std::string, float>>& values)
{
    for (const auto& [name, value] : values)
        if (auto* parameter = FindBundleParameter(plugin, name))
            parameter->setValue(value);
}

/// The edit controller behind a hosted instance (the plug-in's component is its own controller).
class ControllerRef
{
public:
    explicit ControllerRef(juce::AudioPluginInstance& plugin)
    {
        auto* component = static_cast<Steinberg::Vst::IComponent*>(plugin.getPlatformSpecificData());
        if (component != nullptr)
            component->queryInterface(Steinberg::Vst::IEditController::iid,
                                      reinterpret_cast<void**>(&mController));
    }
    ~ControllerRef()
    {
        if (mController != nullptr)
            mController->release();
    }
    ControllerRef(const ControllerRef&) = delete;
    ControllerRef& operator=(const ControllerRef&) = delete;
    Steinberg::Vst::IEditController* operator->() const { return mController; }
    explicit operator bool() const { return mController != nullptr; }

private:
    Steinberg::Vst::IEditController* mController = nullptr;
};

/// The parameter values a hosted instance's edit controller holds, by
/// description name (a host's own cache follows only what it was told).
inline double ControllerValue(juce::AudioPluginInstance& plugin, const std::string& name)
{
    BundleDescriptors();
    const auto index = WrapperLib::GetParamIdFromName(kBundleInstrument, name);
    ControllerRef controller(plugin);
    EXPECT_TRUE(index.has_value() && controller) << name;
    return index && controller ? controller->getParamNormalized(static_cast<Steinberg::Vst::ParamID>(*index))
                               : -1.0;
}

/// Loads the bundle's one plug-in class at kRate and kBlock.
class BundleFixture : public ::testing::Test
{
protected:
    std::unique_ptr<juce::AudioPluginInstance> Load()
    {
        mBundle = std::make_unique<BundleLibrary>(TARVEX3_BUNDLE);
        const auto classes = FindAudioModules(mFormat, *mBundle);
        EXPECT_EQ(classes.size(), 1u);
        mDescription = classes.front();
        return CreatePlugin(mFormat, classes.front(), kRate, kBlock);
    }

    juce::VST3PluginFormat mFormat;
    std::unique_ptr<BundleLibrary> mBundle;
    juce::PluginDescription mDescription;
};

} // namespace Quenmar::Vst3Host::Testing
