#pragma once

// What the sample widget tests share: data parameters held by a model that
// tells their views of changes, and sample files written by the tests
// (sine, noise, an impulse).

#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../Buttons/ButtonTestSupport.h"
#include "Samples/ISamplesManager.h"

namespace Quenmar::JuceQuenmarLib::Testing
{

/// Data parameters: their bytes live in the model, writes are recorded.
class DataController : public FakeParameterController
{
public:
    DataController(int id, std::map<int, std::vector<std::uint8_t>>& data)
        : FakeParameterController(id, {}), mData(data)
    {
    }
    std::pair<const std::uint8_t*, std::size_t> GetDataValue() const override
    {
        const auto& bytes = mData[GetParamId()];
        return {bytes.data(), bytes.size()};
    }
    bool IsData() const override { return true; }
    int GetDataSize() const override { return static_cast<int>(mData[GetParamId()].size()); }
    void SetDataValue(const std::vector<std::uint8_t>& block, bool) override { mData[GetParamId()] = block; }

private:
    std::map<int, std::vector<std::uint8_t>>& mData;
};

class DataModel : public DeclarativeUI::IParameterControllerGenerator
{
public:
    std::unique_ptr<DeclarativeUI::IParameterController>
    CreateParamController(int id, DeclarativeUI::IViewOwner*, DeclarativeUI::IViewControlled* view) override
    {
        if (view != nullptr)
            mViews[id].push_back(view);
        return std::make_unique<DataController>(id, mData);
    }
    /// Writes the text as the parameter's bytes and tells its views.
    void SetText(int id, const std::string& text)
    {
        mData[id].assign(text.begin(), text.end());
        for (DeclarativeUI::IViewControlled* view : mViews[id])
            view->UpdateViewFromModel(id);
    }
    void RetargetParamController(DeclarativeUI::IParameterController&, int,
                                 DeclarativeUI::IViewControlled*) override
    {
    }
    std::string Text(int id) const
    {
        const auto found = mData.find(id);
        return found == mData.end() ? std::string() : std::string(found->second.begin(), found->second.end());
    }
    std::map<int, std::vector<std::uint8_t>> mData;
    std::map<int, std::vector<DeclarativeUI::IViewControlled*>> mViews;
};

/// A parameter with a value, items and data bytes; writes with refresh tell
/// the view, as the plug-in's controllers do, and data writes are counted.
struct NotifyingParam
{
    float value = 0.0f;
    std::vector<std::string> items;
    std::vector<std::uint8_t> data;
    bool isData = false;
    int writes = 0;
    DeclarativeUI::IViewControlled* view = nullptr;
};

class NotifyingDataController : public FakeParameterController
{
public:
    NotifyingDataController(int id, NotifyingParam& param)
        : FakeParameterController(id, param.items), mParam(param)
    {
    }
    float GetValue() const override { return mParam.value; }
    int GetNbValues() const override { return static_cast<int>(mParam.items.size()); }
    bool IsDiscrete() const override { return !mParam.items.empty(); }
    bool IsData() const override { return mParam.isData; }
    std::pair<const std::uint8_t*, std::size_t> GetDataValue() const override
    {
        return {mParam.data.data(), mParam.data.size()};
    }
    int GetDataSize() const override { return static_cast<int>(mParam.data.size()); }
    void SetDataValue(const std::vector<std::uint8_t>& block, bool refresh) override
    {
        mParam.data = block;
        ++mParam.writes;
        if (refresh && mParam.view != nullptr)
            mParam.view->UpdateViewFromModel(GetParamId());
    }

protected:
    NotifyingParam& mParam;
};

/// Controllers of type Controller over parameters the model keeps by id.
template <class Controller> class NotifyingModel : public DeclarativeUI::IParameterControllerGenerator
{
public:
    std::unique_ptr<DeclarativeUI::IParameterController>
    CreateParamController(int id, DeclarativeUI::IViewOwner*, DeclarativeUI::IViewControlled* view) override
    {
        if (view != nullptr)
            mParams[id].view = view;
        return std::make_unique<Controller>(id, mParams[id]);
    }
    void RetargetParamController(DeclarativeUI::IParameterController&, int,
                                 DeclarativeUI::IViewControlled*) override
    {
    }
    std::string Text(int id) { return std::string(mParams[id].data.begin(), mParams[id].data.end()); }
    void SetText(int id, const std::string& text)
    {
        mParams[id].data.assign(text.begin(), text.end());
        if (mParams[id].view != nullptr)
            mParams[id].view->UpdateViewFromModel(id);
    }
    std::map<int, NotifyingParam> mParams;
};

using NotifyingDataModel = NotifyingModel<NotifyingDataController>;

/// What building throws, or empty when it builds.
template <class Build> std::string ErrorOf(Build&& build)
{
    try
    {
        build();
    }
    catch (const std::exception& error)
    {
        return error.what();
    }
    return {};
}

/// A samples manager of which the widgets reading files use only the folder.
class FolderOnlySamples : public ISamplesManager
{
public:
    explicit FolderOnlySamples(std::string folder) : mFolder(std::move(folder)) {}
    bool AddSamplesFolder(const std::string&, std::int32_t&) override { return false; }
    std::int32_t ResolveSamplePath(const AudioSample&, std::string&) const override { return 0; }
    bool SetSamplesFolder(std::int32_t, const std::string&) override { return false; }
    std::int32_t ApplyAudioSample(const AudioSample&, std::int32_t, bool, std::string&) override { return 0; }
    std::int32_t SetSampleFromPath(const std::string&, std::int32_t, bool) override { return 0; }
    std::int32_t SetProcessorPath(const std::string&, std::int32_t) override { return 0; }
    std::string GetSamplesFolder() const override { return mFolder; }
    AudioSample GetAudioSample(std::int32_t) const override { return {}; }
    const std::vector<std::int32_t>& GetSampleParamIds() const override { return mIds; }
    const std::vector<std::string>& GetSampleExtensions() const override { return mExtensions; }

private:
    std::string mFolder;
    std::vector<std::int32_t> mIds;
    std::vector<std::string> mExtensions;
};

enum class Shape
{
    kSine,
    kNoise,
    kImpulse
};

/// A 16-bit WAV of the shape (every channel alike); the path.
inline std::string WriteWav(const std::filesystem::path& path, int frames, int rate,
                            Shape shape = Shape::kSine, int channels = 1)
{
    std::vector<float> data(static_cast<std::size_t>(frames));
    std::mt19937 noise(7);
    std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
    for (int n = 0; n < frames; ++n)
        data[static_cast<std::size_t>(n)] = shape == Shape::kSine
                                                ? 0.5f * std::sin(2.0f * 3.14159265f * 440.0f * n / rate)
                                            : shape == Shape::kNoise ? uniform(noise)
                                                                     : (n == 0 ? 1.0f : 0.0f);
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.string().c_str(), SFM_WRITE, &info);
    EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
    if (file != nullptr)
    {
        std::vector<float> interleaved;
        for (float value : data)
            interleaved.insert(interleaved.end(), static_cast<std::size_t>(channels), value);
        sf_writef_float(file, interleaved.data(), frames);
        sf_close(file);
    }
    return path.string();
}

/// Every frame of a sound file's first channel, as libsndfile reads it.
inline std::vector<float> ReadFirstChannel(const std::string& path)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
    std::vector<float> first;
    if (file == nullptr)
        return first;
    std::vector<float> interleaved(static_cast<std::size_t>(info.frames * info.channels));
    sf_readf_float(file, interleaved.data(), info.frames);
    sf_close(file);
    for (std::size_t n = 0; n < interleaved.size(); n += static_cast<std::size_t>(info.channels))
        first.push_back(interleaved[n]);
    return first;
}

} // namespace Quenmar::JuceQuenmarLib::Testing
