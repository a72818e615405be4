#pragma once

// A small parameter model for the text and combo box tests: discrete
// parameters with item names and data parameters with a byte block, whose
// edits are recorded and whose changes from outside reach the views.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../DeclarativeBinding/FakeParameterController.h"
#include "DeclarativeCore/IViewControlled.h"

namespace Quenmar::JuceQuenmarLib::Testing
{

struct ModelParameter
{
    std::string name;
    /// The name shown to the musician (the parameter's display name).
    std::string title;
    std::vector<std::string> items;
    int dataSize = 0;
    float value = 0.0f;
    std::vector<std::uint8_t> data;
    std::vector<std::string> calls;
    std::vector<DeclarativeUI::IViewControlled*> views;
    /// The parameter layer takes every press (as MIDI learn does).
    bool takesPresses = false;
};

class ModelController : public FakeParameterController
{
public:
    ModelController(int id, DeclarativeUI::IViewControlled* view, ModelParameter& parameter)
        : FakeParameterController(id, parameter.items), mParameter(parameter), mView(view)
    {
        mParameter.views.push_back(view);
    }
    ~ModelController() override
    {
        auto& views = mParameter.views;
        views.erase(std::remove(views.begin(), views.end(), mView), views.end());
    }
    float GetValue() const override { return mParameter.value; }
    std::pair<const std::uint8_t*, std::size_t> GetDataValue() const override
    {
        return {mParameter.data.data(), mParameter.data.size()};
    }
    bool HandleMouseDown(bool /*rightButton*/, bool /*flag*/) override { return mParameter.takesPresses; }
    bool IsData() const override { return mParameter.dataSize > 0; }
    int GetDataSize() const override { return mParameter.dataSize; }
    const std::string& GetName() const override { return mParameter.name; }
    const std::string& GetTitle() const override
    {
        return mParameter.title.empty() ? mParameter.name : mParameter.title;
    }
    bool BeginEdit() override
    {
        mParameter.calls.push_back("begin");
        return true;
    }
    bool EndEdit() override
    {
        mParameter.calls.push_back("end");
        return true;
    }
    void SetValue(float value, bool refresh) override
    {
        mParameter.calls.push_back("set " + std::to_string(value));
        mParameter.value = value;
        if (refresh)
            mView->UpdateViewFromModel(GetParamId());
    }
    void SetDataValue(const std::vector<std::uint8_t>& block, bool refresh) override
    {
        mParameter.calls.push_back("data " + std::to_string(block.size()));
        mParameter.data = block;
        if (refresh)
            mView->UpdateViewFromModel(GetParamId());
    }

private:
    ModelParameter& mParameter;
    DeclarativeUI::IViewControlled* mView;
};

class ModelGenerator : public DeclarativeUI::IParameterControllerGenerator
{
public:
    std::unique_ptr<DeclarativeUI::IParameterController>
    CreateParamController(int id, DeclarativeUI::IViewOwner*, DeclarativeUI::IViewControlled* view) override
    {
        return std::make_unique<ModelController>(id, view, mParameters[id]);
    }
    void RetargetParamController(DeclarativeUI::IParameterController&, int,
                                 DeclarativeUI::IViewControlled*) override
    {
    }

    ModelParameter& Discrete(int id, std::vector<std::string> items, const std::string& name = "Param")
    {
        ModelParameter& parameter = mParameters[id];
        parameter.name = name;
        parameter.items = std::move(items);
        return parameter;
    }
    ModelParameter& Data(int id, int size)
    {
        ModelParameter& parameter = mParameters[id];
        parameter.dataSize = size;
        parameter.data.assign(static_cast<std::size_t>(size), 0);
        return parameter;
    }
    /// A change from outside (host, preset): every view of the parameter is told.
    void ChangeFromModel(int id, float value)
    {
        ModelParameter& parameter = mParameters[id];
        parameter.value = value;
        for (DeclarativeUI::IViewControlled* view :
             std::vector<DeclarativeUI::IViewControlled*>(parameter.views))
            view->UpdateViewFromModel(id);
    }

    std::map<int, ModelParameter> mParameters;
};

} // namespace Quenmar::JuceQuenmarLib::Testing
