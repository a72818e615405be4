#pragma once

// Fixture of the local preset tests: a small parameter model (float values,
// item lists, data blocks, sample paths, an output-only meter) resolved by
// name through the registry, bound controls in a real window, a preset folder
// of its own, and the action built from a description by the node builder.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "../DeclarativeNodes/NodeTestSupport.h"
#include "DeclarativeCore/IParameterController.h"
#include "DeclarativeCore/IParameterControllerGenerator.h"
#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"
#include "LocalPresets/LocalPresetManager.h"

namespace Quenmar::JuceQuenmarLib::Testing
{

struct LocalParam
{
    std::string name;
    float value = 0.0f;
    float defaultValue = 0.0f;
    std::vector<std::string> items;
    /// Data parameters only: their bytes (fixed size).
    std::vector<std::uint8_t> data;
    bool isData = false;
    bool samplePath = false;
    bool writable = true;
    std::vector<DeclarativeUI::IViewControlled*> views;
};

class LocalParamController : public DeclarativeUI::IParameterController
{
public:
    LocalParamController(int id, DeclarativeUI::IViewControlled* view, LocalParam& param)
        : IParameterController(id, view), mParam(param), mView(view)
    {
        mParam.views.push_back(view);
    }
    ~LocalParamController() override
    {
        mParam.views.erase(std::remove(mParam.views.begin(), mParam.views.end(), mView), mParam.views.end());
    }
    float GetValue() const override { return mParam.value; }
    std::pair<const std::uint8_t*, std::size_t> GetDataValue() const override
    {
        return {mParam.data.data(), mParam.data.size()};
    }
    bool IsValid() const override { return true; }
    bool IsDiscrete() const override { return !mParam.items.empty(); }
    int GetNbValues() const override { return static_cast<int>(mParam.items.size()); }
    float GetDisplayValue() const override { return mParam.value * 100.0f; }
    float GetDefaultValue() const override { return mParam.defaultValue; }
    const std::string& GetName() const override { return mParam.name; }
    const std::string& GetTitle() const override { return mParam.name; }
    std::string GetValueText() const override { return {}; }
    const std::string& GetDescription() const override { return mParam.name; }
    const std::vector<std::string>& GetTextArray() const override { return mParam.items; }
    const MappingTools::IPotardMapping* GetMapping() const override { return nullptr; }
    bool IsData() const override { return mParam.isData; }
    int GetDataSize() const override { return static_cast<int>(mParam.data.size()); }
    bool IsWritable() const override { return mParam.writable; }
    bool IsAudioSamplePath() const override { return mParam.samplePath; }
    bool BeginEdit() override { return true; }
    bool EndEdit() override { return true; }
    bool SelectForAssignment(bool, bool) override { return false; }
    void SetValue(float value, bool refresh) override
    {
        mParam.value = value;
        Notify(refresh);
    }
    void SetDataValue(const std::vector<std::uint8_t>& block, bool refresh) override
    {
        mParam.data = block;
        Notify(refresh);
    }

private:
    /// Like the plug-in: every other view of the parameter hears of the
    /// change; the sender only when it asked to be refreshed.
    void Notify(bool refresh)
    {
        for (DeclarativeUI::IViewControlled* view :
             std::vector<DeclarativeUI::IViewControlled*>(mParam.views))
            if (view != mView || refresh)
                view->UpdateViewFromModel(GetParamId());
    }

    LocalParam& mParam;
    DeclarativeUI::IViewControlled* mView;
};

class LocalParamModel : public DeclarativeUI::IParameterControllerGenerator
{
public:
    std::unique_ptr<DeclarativeUI::IParameterController>
    CreateParamController(int id, DeclarativeUI::IViewOwner*, DeclarativeUI::IViewControlled* view) override
    {
        return std::make_unique<LocalParamController>(id, view, mParams.at(id));
    }
    void RetargetParamController(DeclarativeUI::IParameterController&, int,
                                 DeclarativeUI::IViewControlled*) override
    {
    }

    LocalParam& Float(int id, const std::string& name, float defaultValue,
                      std::vector<std::string> items = {})
    {
        LocalParam& param = mParams[id];
        param.name = name;
        param.value = param.defaultValue = defaultValue;
        param.items = std::move(items);
        return param;
    }
    LocalParam& Data(int id, const std::string& name, std::size_t size, bool samplePath = false)
    {
        LocalParam& param = mParams[id];
        param.name = name;
        param.isData = true;
        param.samplePath = samplePath;
        param.data.assign(size, 0);
        return param;
    }
    int IdOf(const std::string& name) const
    {
        for (const auto& [id, param] : mParams)
            if (param.name == name)
                return id;
        return -1;
    }
    std::string Text(int id) const
    {
        const std::vector<std::uint8_t>& data = mParams.at(id).data;
        return std::string(data.begin(), std::find(data.begin(), data.end(), std::uint8_t(0)));
    }
    void SetText(int id, const std::string& text)
    {
        std::vector<std::uint8_t>& data = mParams.at(id).data;
        std::fill(data.begin(), data.end(), 0);
        std::copy_n(text.begin(), std::min(text.size(), data.size()), data.begin());
    }

    std::map<int, LocalParam> mParams;
};

/// A widget bound to parameters, as the controls of a module are.
class BoundBox : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    BoundBox(const std::string& name, DeclarativeUI::IParameterControllerGenerator& generator,
             const std::vector<int>& ids)
        : SmartComponent(name), IViewControlled(&generator, ids, nullptr)
    {
    }
    void UpdateViewFromModel(int) override {}
};

/// A widget that shows a local preset action's names.
class NameShower : public DeclarativeUI::SmartComponent, public LocalPresetManager::GuiHandler
{
public:
    explicit NameShower(const std::string& name) : SmartComponent(name) {}
    void PresetNameChanged(unsigned target, const std::string& name) override
    {
        mNames.push_back(std::to_string(target) + ":" + name);
    }
    std::vector<std::string> mNames;
};

class LocalPresetTest : public DeclarativeUI::Testing::NodeBuilderTest
{
protected:
    static constexpr int kCutoff = 1;
    static constexpr int kMode = 2;
    static constexpr int kBlob = 3;
    static constexpr int kSample = 4;
    static constexpr int kMeter = 5;
    static constexpr int kName = 6;
    static constexpr int kDrive = 7;
    static constexpr int kA0 = 10;
    static constexpr int kA1 = 11;
    static constexpr int kB0 = 12;
    static constexpr int kB1 = 13;

    LocalPresetTest()
    {
        mModel.Float(kCutoff, "cutoff", 0.5f);
        mModel.Float(kMode, "mode", 0.0f, {"LP", "BP", "HP"});
        mModel.Data(kBlob, "blob", 4);
        mModel.Data(kSample, "sample", 260, true);
        mModel.Float(kMeter, "meter", 0.0f).writable = false;
        mModel.Data(kName, "name", 16);
        mModel.Float(kDrive, "drive", 0.1f);
        mModel.Float(kA0, "a0", 0.0f);
        mModel.Float(kA1, "a1", 0.0f);
        mModel.Float(kB0, "b0", 0.0f);
        mModel.Float(kB1, "b1", 0.0f);
        mRegistry.SetParamControllerGenerator(&mModel);
        mRegistry.SetParamIdResolver([this](const std::string&, const std::string& name, bool&)
                                     { return mModel.IdOf(name); });
        mFolder = std::filesystem::temp_directory_path() /
                  ("local-presets-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder / "gui");
        mRegistry.SetGuiFolder((mFolder / "gui").string());
        AddControl("A", {kA0, kA1});
        AddControl("B", {kB0, kB1});
        AddControl("Filter", {kCutoff, kMode, kMeter});
        mShower = std::make_unique<NameShower>("Shower");
        mRegistry.GetComponents()["Shower"] = mShower.get();
        mRoot->setSize(kRootWidth, kRootHeight);
        mRoot->addToDesktop(0);
        mRoot->setVisible(true);
    }
    ~LocalPresetTest() override
    {
        mShower.reset();
        mBuilder.ClearActions();
        // The controls bound to the model go before it.
        mRoot->removeFromDesktop();
        mRoot.reset();
        std::error_code error;
        std::filesystem::remove_all(mFolder, error);
    }

    BoundBox& AddControl(const std::string& name, const std::vector<int>& ids)
    {
        auto box = std::make_unique<BoundBox>(name, mModel, ids);
        BoundBox& added = *box;
        box->setBounds(0, 0, 10, 10);
        mRoot->addAndMakeVisible(*box);
        mRegistry.GetComponents()[name] = box.get();
        mControls.push_back(std::move(box));
        return added;
    }

    /// The action's folder: <gui folder's parent>/resources/<path>.
    std::filesystem::path PresetFolder() const { return mFolder / "resources" / "Filters"; }

    void WriteFile(const std::filesystem::path& relative, const std::string& content) const
    {
        const std::filesystem::path path = PresetFolder() / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    std::string ReadFile(const std::filesystem::path& relative) const
    {
        std::ifstream file(PresetFolder() / relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    /// Builds the action "lpm" with the attributes and the targets given.
    LocalPresetManager& Build(const std::string& attributes, const std::string& targets)
    {
        BuildActions(R"(<actions><localpresetmanager title="lpm" extension="xx" path="Filters" )" +
                     attributes + ">" + targets + "</localpresetmanager></actions>");
        auto* manager = dynamic_cast<LocalPresetManager*>(mRegistry.GetActions().at("lpm")->GetSlotsPart());
        if (manager == nullptr)
            throw std::runtime_error("no local preset manager");
        return *manager;
    }
    /// One target: the filter control and the blob, sample and drive parameters,
    /// with its name in "name".
    LocalPresetManager& BuildFilter(const std::string& attributes = {})
    {
        return Build(attributes, R"(<controlled-block preset-name-param="name">
              <controlled name="Filter"/><controlled param="blob"/><controlled param="sample"/>
              <controlled param="drive"/></controlled-block>)");
    }

    static std::string Preset(const std::string& flag, int count, const std::string& params)
    {
        return R"(<?xml version="1.0" encoding="utf-8"?><rootnode><protection flag=")" + flag +
               R"("/><size nb-params=")" + std::to_string(count) + R"("/>)" + params + "</rootnode>";
    }

    float Value(int id) const { return mModel.mParams.at(id).value; }

    LocalParamModel mModel;
    std::filesystem::path mFolder;
    std::vector<std::unique_ptr<BoundBox>> mControls;
    std::unique_ptr<NameShower> mShower;
};

} // namespace Quenmar::JuceQuenmarLib::Testing
