#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IParameterController.h"
#include "DeclarativeCore/IParameterControllerGenerator.h"
#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/MouseEventSpec.h"
#include "Midi/IMidiAssignmentManager.h"
#include "DeclarativeCore/SShared.h"
#include "Midi/IMidiAssignmentManager.h"
#include "error/CException.h"
#include "math/mapping/PotardMappingUtils.h"
#include "math/mapping/RangedPotardMapping.h"
#include "resources/Resources.h"
#include "jucequenmarlib/tests/utils/LearningManager.h"

namespace Quenmar::JuceQuenmarLib::Testing
{

/// One parameter of the fake parameter model.
struct FakeParam
{
    std::string name;
    float value = 0.0f;
    float defaultValue = 0.5f;
    std::vector<std::string> names;
    MappingTools::RangedPotardMapping mapping;
    std::string unit;
    bool resettable = true;
    /// The parameter's description allows MIDI learn.
    bool midiAssignable = false;
    /// A data parameter's bytes (isData: the parameter is a block of bytes).
    bool isData = false;
    std::vector<std::uint8_t> data;
    int beginEdits = 0;
    int endEdits = 0;
    /// Open gestures (begin minus end); never negative in a well-formed run.
    int openGestures = 0;
    /// Every value the widgets wrote, in order.
    std::vector<float> writes;
    /// Writes that came while no gesture was open.
    int writesOutsideGesture = 0;
};

/// The parameter model the fake controllers talk to, as the instrument's
/// parameter manager does for the real ones: edits from a widget are stored
/// and not echoed to that widget; changes from elsewhere (the host) reach
/// every bound view through UpdateViewFromModel.
class FakeParamModel
{
public:
    FakeParam& Add(int id, const std::string& name)
    {
        FakeParam& param = mParams[id];
        param.name = name;
        return param;
    }
    FakeParam& Get(int id) { return mParams.at(id); }
    bool Has(int id) const { return mParams.count(id) != 0; }

    /// A change made by the host (automation): every view of the id is told.
    void SetFromHost(int id, float value);
    /// A controller is gone: its view is no longer told.
    void Forget(int id, DeclarativeUI::IViewControlled* view)
    {
        const auto range = mViews.equal_range(id);
        for (auto entry = range.first; entry != range.second; ++entry)
            if (entry->second == view)
            {
                mViews.erase(entry);
                return;
            }
    }

    std::map<int, FakeParam> mParams;
    std::multimap<int, DeclarativeUI::IViewControlled*> mViews;
    /// What the controllers report as a preset or state being applied.
    bool mLoadInProgress = false;
};

class FakeController : public DeclarativeUI::IParameterController
{
public:
    FakeController(FakeParamModel& model, int id, DeclarativeUI::IViewControlled* view)
        : IParameterController(id, view), mModel(model)
    {
    }

    ~FakeController() override { mModel.Forget(GetParamId(), GetView()); }

    FakeParam& Param() const { return mModel.Get(GetParamId()); }
    void Retarget(int id) { SetParamId(id); }
    float GetValue() const override { return Param().value; }
    std::pair<const std::uint8_t*, std::size_t> GetDataValue() const override
    {
        const FakeParam& param = Param();
        return {param.data.empty() ? nullptr : param.data.data(), param.data.size()};
    }
    bool IsValid() const override { return mModel.Has(GetParamId()); }
    bool IsDiscrete() const override { return !Param().names.empty(); }
    int GetNbValues() const override { return static_cast<int>(Param().names.size()); }
    float GetDisplayValue() const override { return Param().mapping.NormalizedToValue(GetValue()); }
    float GetDefaultValue() const override { return Param().defaultValue; }
    const std::string& GetName() const override { return Param().name; }
    const std::string& GetTitle() const override { return Param().name; }
    std::string GetValueText() const override;
    const std::string& GetDescription() const override { return Param().name; }
    const std::vector<std::string>& GetTextArray() const override { return Param().names; }
    const MappingTools::IPotardMapping* GetMapping() const override
    {
        return &Param().mapping.GetActiveMapping();
    }
    const MappingTools::RangedPotardMapping* GetRangedMapping() const override { return &Param().mapping; }
    std::string GetUnit() const override { return Param().unit; }
    bool IsResettable() const override { return Param().resettable; }
    bool IsMidiAssignable() const override { return Param().midiAssignable; }
    bool IsData() const override { return Param().isData; }
    int GetDataSize() const override { return static_cast<int>(Param().data.size()); }
    bool IsLoadInProgress() const override { return mModel.mLoadInProgress; }
    bool BeginEdit() override
    {
        ++Param().beginEdits;
        ++Param().openGestures;
        return true;
    }
    bool EndEdit() override
    {
        ++Param().endEdits;
        --Param().openGestures;
        return true;
    }
    bool SelectForAssignment(bool, bool) override { return false; }
    void SetValue(float value, bool refresh) override
    {
        FakeParam& param = Param();
        param.value = value;
        param.writes.push_back(value);
        if (param.openGestures == 0)
            ++param.writesOutsideGesture;
        if (refresh && GetView() != nullptr)
            GetView()->UpdateViewFromModel(GetParamId());
    }
    void SetDataValue(const std::vector<std::uint8_t>& block, bool refresh) override
    {
        Param().data = block;
        if (refresh && GetView() != nullptr)
            GetView()->UpdateViewFromModel(GetParamId());
    }

private:
    FakeParamModel& mModel;
};

class FakeGenerator : public DeclarativeUI::IParameterControllerGenerator
{
public:
    explicit FakeGenerator(FakeParamModel& model) : mModel(model) {}
    std::unique_ptr<DeclarativeUI::IParameterController>
    CreateParamController(int id, DeclarativeUI::IViewOwner*, DeclarativeUI::IViewControlled* view) override
    {
        if (id == DeclarativeUI::IViewControlled::kNoParam || !mModel.Has(id))
            return nullptr;
        mModel.mViews.emplace(id, view);
        return std::make_unique<FakeController>(mModel, id, view);
    }
    /// A rebinding: the controller now talks to the other parameter, and the
    /// view hears about that one.
    void RetargetParamController(DeclarativeUI::IParameterController& controller, int id,
                                 DeclarativeUI::IViewControlled* view) override
    {
        auto* fake = dynamic_cast<FakeController*>(&controller);
        if (fake == nullptr || !mModel.Has(id))
            return;
        mModel.Forget(controller.GetParamId(), view);
        fake->Retarget(id);
        mModel.mViews.emplace(id, view);
    }

private:
    FakeParamModel& mModel;
};

/// The builder context of the tests: parameters resolved by name.
class SliderRegistry : public DeclarativeUI::SShared
{
public:
    SliderRegistry(FakeParamModel& model, FakeGenerator& generator) : mModel(model)
    {
        SetParamControllerGenerator(&generator);
        SetParamIdResolver(
            [this](const std::string&, const std::string& name, bool&)
            {
                for (const auto& [id, param] : mModel.mParams)
                    if (param.name == name)
                        return id;
                return -1;
            });
    }

private:
    FakeParamModel& mModel;
};

/// An XML element held with its text.
class SliderXml
{
public:
    explicit SliderXml(const std::string& text) : mText(text.begin(), text.end())
    {
        mText.push_back('\0');
        mDocument.parse<0>(mText.data());
    }
    rapidxml::xml_node<>& Root() { return *mDocument.first_node(); }

private:
    std::vector<char> mText;
    rapidxml::xml_document<> mDocument;
};

/// The message of the CException that the call throws (without the place
/// of the throw), or an empty text when it throws none.
template <class Call> std::string ThrownMessage(Call call)
{
    try
    {
        call();
    }
    catch (const CException& error)
    {
        const std::string text = error.what();
        const std::size_t place = text.rfind('(');
        return place == std::string::npos ? text : text.substr(0, place);
    }
    return {};
}

/// A mouse event addressed to the component at a local point.
inline juce::MouseEvent MouseAt(juce::Component& component, float x, float y, int modifiers = 0,
                                float downX = 0.0f, float downY = 0.0f)
{
    DeclarativeUI::MouseEventSpec spec;
    spec.mX = x;
    spec.mY = y;
    spec.mEventComponent = &component;
    spec.mModifiers = modifiers;
    spec.mMouseDownX = downX;
    spec.mMouseDownY = downY;
    return DeclarativeUI::MakeMouseEvent(spec);
}

/// Points the resources at the generated fonts (the icon and text fonts of
/// the drawn knobs) for the life of the object.
class ScopedFontResources
{
public:
    ScopedFontResources()
    {
        Resources::GetInstance().EnsureInitialized();
        mSaved = Resources::GetInstance().GetResourcesFolderIfSet();
        Resources::GetInstance().SetResourcesFolder(
            std::filesystem::path(TARVEX_GENERATED_FONTS_DIR).parent_path().string());
    }
    ~ScopedFontResources() { Resources::GetInstance().SetResourcesFolder(mSaved); }
    ScopedFontResources(const ScopedFontResources&) = delete;
    ScopedFontResources& operator=(const ScopedFontResources&) = delete;

private:
    std::string mSaved;
};

/// A parameter model with the usual test parameters: "Cutoff" (id 1,
/// continuous, 20 to 20000 Hz linear), "Wave" (id 2, Saw, Square, Sine),
/// "Level" (id 3, continuous 0..1) and "Steps" (id 4, five numeric names).
class SliderFixture : public ::testing::Test
{
protected:
    static constexpr int kCutoff = 1;
    static constexpr int kWave = 2;
    static constexpr int kLevel = 3;
    static constexpr int kSteps = 4;

    SliderFixture()
    {
        FakeParam& cutoff = mModel.Add(kCutoff, "Cutoff");
        cutoff.mapping.SetRange(20.0f, 20000.0f);
        cutoff.unit = "Hz";
        cutoff.value = 0.25f;
        FakeParam& wave = mModel.Add(kWave, "Wave");
        wave.names = {"Saw", "Square", "Sine"};
        FakeParam& level = mModel.Add(kLevel, "Level");
        level.value = 0.5f;
        FakeParam& steps = mModel.Add(kSteps, "Steps");
        steps.names = {"0", "0.5", "1", "2", "4"};
    }

    FakeParamModel mModel;
    FakeGenerator mGenerator{mModel};
    SliderRegistry mRegistry{mModel, mGenerator};
};

} // namespace Quenmar::JuceQuenmarLib::Testing
