#pragma once

// Fixture of the editor widget tests: the button fixture's builder and
// parameter model, data parameters (byte blocks) beside it, and access to
// the widgets' signals and slots by name.

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../Buttons/ButtonTestSupport.h"
#include "math/mapping/RangedPotardMapping.h"

namespace Quenmar::JuceQuenmarLib::Testing
{

/// A data parameter: its bytes and what was done to it.
struct DataParam
{
    std::vector<std::uint8_t> data;
    std::vector<std::string> edits;
    DeclarativeUI::IViewControlled* view = nullptr;
};

class DataController : public FakeParameterController
{
public:
    DataController(int id, DataParam& param) : FakeParameterController(id, {}), mParam(param) {}
    std::pair<const std::uint8_t*, std::size_t> GetDataValue() const override
    {
        return {mParam.data.empty() ? nullptr : mParam.data.data(), mParam.data.size()};
    }
    bool IsData() const override { return true; }
    int GetDataSize() const override { return static_cast<int>(mParam.data.size()); }
    bool BeginEdit() override
    {
        mParam.edits.push_back("begin");
        return true;
    }
    bool EndEdit() override
    {
        mParam.edits.push_back("end");
        return true;
    }
    void SetDataValue(const std::vector<std::uint8_t>& block, bool refresh) override
    {
        mParam.edits.push_back("data");
        mParam.data = block;
        if (refresh && mParam.view != nullptr)
            mParam.view->UpdateViewFromModel(GetParamId());
    }

private:
    DataParam& mParam;
};

/// Float parameters from the button fixture's model, data parameters from ids at or above kFirstData.
class MixedModel : public DeclarativeUI::IParameterControllerGenerator
{
public:
    static constexpr int kFirstData = 1000;
    explicit MixedModel(ParamModel& floats) : mFloats(floats) {}

    std::unique_ptr<DeclarativeUI::IParameterController>
    CreateParamController(int id, DeclarativeUI::IViewOwner* owner,
                          DeclarativeUI::IViewControlled* view) override
    {
        if (id < kFirstData)
            return mFloats.CreateParamController(id, owner, view);
        DataParam& param = mData[id];
        param.view = view;
        return std::make_unique<DataController>(id, param);
    }
    void RetargetParamController(DeclarativeUI::IParameterController&, int,
                                 DeclarativeUI::IViewControlled*) override
    {
    }

    void SetCurve(int id, const std::vector<float>& curve)
    {
        DataParam& param = mData[id];
        param.data.resize(curve.size() * sizeof(float));
        std::memcpy(param.data.data(), curve.data(), param.data.size());
    }
    /// The curve changed from outside: the bound view is told.
    void ChangeCurve(int id, const std::vector<float>& curve)
    {
        SetCurve(id, curve);
        if (mData[id].view != nullptr)
            mData[id].view->UpdateViewFromModel(id);
    }
    std::vector<float> Curve(int id)
    {
        const DataParam& param = mData[id];
        std::vector<float> curve(param.data.size() / sizeof(float));
        std::memcpy(curve.data(), param.data.data(), curve.size() * sizeof(float));
        return curve;
    }

    ParamModel& mFloats;
    std::map<int, DataParam> mData;
};

/// The model's controllers with a display range on some ids.
class RangedModel : public DeclarativeUI::IParameterControllerGenerator
{
public:
    class Controller : public ModelController
    {
    public:
        Controller(int id, ModelParam& param, const MappingTools::RangedPotardMapping* mapping)
            : ModelController(id, param), mMapping(mapping)
        {
        }
        const MappingTools::RangedPotardMapping* GetRangedMapping() const override { return mMapping; }

    private:
        const MappingTools::RangedPotardMapping* mMapping;
    };
    explicit RangedModel(ParamModel& model) : mModel(model) {}
    std::unique_ptr<DeclarativeUI::IParameterController>
    CreateParamController(int id, DeclarativeUI::IViewOwner*, DeclarativeUI::IViewControlled* view) override
    {
        ModelParam& param = mModel.mParams[id];
        param.view = view;
        const auto found = mMappings.find(id);
        return std::make_unique<Controller>(id, param, found == mMappings.end() ? nullptr : &found->second);
    }
    void RetargetParamController(DeclarativeUI::IParameterController&, int,
                                 DeclarativeUI::IViewControlled*) override
    {
    }
    ParamModel& mModel;
    std::map<int, MappingTools::RangedPotardMapping> mMappings;
};

class EditorWidgetsFixture : public ButtonFixture
{
protected:
    EditorWidgetsFixture() { mRegistry.SetParamControllerGenerator(&mMixed); }

    /// Builds the elements into the root and returns the named widget.
    template <class Widget> Widget& BuildNamed(const std::string& elements, const std::string& name)
    {
        mBuilder.BuildComponentsNode(Parse("<components>" + elements + "</components>"), *mRoot, 0);
        auto* widget = dynamic_cast<Widget*>(mRoot->FindChild(name, true));
        if (widget == nullptr)
            throw std::runtime_error("no widget named " + name);
        return *widget;
    }

    /// The CException (or standard exception) text of a build; empty when none.
    std::string BuildErrorOf(const std::string& elements)
    {
        try
        {
            mBuilder.BuildComponentsNode(Parse("<components>" + elements + "</components>"), *mRoot, 0);
        }
        catch (const std::exception& error)
        {
            return error.what();
        }
        return {};
    }

    static juce::MouseEvent At(juce::Component& target, float x, float y, float downX, float downY)
    {
        DeclarativeUI::MouseEventSpec spec;
        spec.mX = x;
        spec.mY = y;
        spec.mMouseDownX = downX;
        spec.mMouseDownY = downY;
        spec.mEventComponent = &target;
        spec.mModifiers = juce::ModifierKeys::leftButtonModifier;
        return DeclarativeUI::MakeMouseEvent(spec);
    }

    template <class... Args>
    static boost::signals2::signal<void(Args...)>& SignalOf(DeclarativeUI::SmartComponent& component,
                                                            const std::string& name)
    {
        DeclarativeUI::SignalSlotEntry entry;
        if (!component.GetSignal(name, entry))
            throw std::runtime_error("no signal " + name);
        return *boost::any_cast<boost::signals2::signal<void(Args...)>*>(entry.mValue);
    }

    template <class... Args>
    static void CallSlot(DeclarativeUI::SmartComponent& component, const std::string& name, Args... args)
    {
        DeclarativeUI::SignalSlotEntry entry;
        if (!component.GetSlot(name, entry))
            throw std::runtime_error("no slot " + name);
        boost::any_cast<std::function<void(Args...)>>(entry.mValue)(args...);
    }

    MixedModel mMixed{mModel};
};

} // namespace Quenmar::JuceQuenmarLib::Testing
