#pragma once

// Fixture of the button tests: a GUI session with fonts, a parameter model
// of fake controllers (value, item count, recorded edits, optional taking of
// presses), a registry and a node builder that build button elements from
// text, and mouse events made in code.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "../DeclarativeBinding/FakeParameterController.h"
#include "Editor/Tags/ComposedTags.h"
#include "../SmartComponent/SmartComponentTestSupport.h"
#include "Editor/Builder/Nodes/NodeBuilder.h"
#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/MouseEventSpec.h"
#include "DeclarativeCore/SShared.h"
#include "error/CException.h"

namespace Quenmar::JuceQuenmarLib::Testing
{

/// One parameter of the model: its value, item names, and what was done to it.
struct ModelParam
{
    float value = 0.0f;
    std::vector<std::string> items;
    /// Declared discrete, whether or not it has item names.
    bool discrete = false;
    std::vector<std::string> edits;
    bool takesPresses = false;
    /// What the controller answers while a state or a preset is being applied.
    bool applyingState = false;
    bool loadingPreset = false;
    DeclarativeUI::IViewControlled* view = nullptr;
};

/// A controller over one parameter of the model.
class ModelController : public FakeParameterController
{
public:
    ModelController(int id, ModelParam& param) : FakeParameterController(id, param.items), mParam(param) {}
    float GetValue() const override { return mParam.value; }
    bool IsDiscrete() const override { return mParam.discrete || FakeParameterController::IsDiscrete(); }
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
    void SetValue(float value, bool refresh) override
    {
        mParam.edits.push_back("set " + std::to_string(value).substr(0, 6));
        mParam.value = value;
        if (refresh && mParam.view != nullptr)
            mParam.view->UpdateViewFromModel(GetParamId());
    }
    bool HandleMouseDown(bool /*rightButton*/, bool /*flag*/) override { return mParam.takesPresses; }
    bool IsMidiAssignable() const override { return true; }
    bool IsApplyingState() const override { return mParam.applyingState; }
    bool IsLoadingPreset() const override { return mParam.loadingPreset; }
    bool IsLoadInProgress() const override { return mParam.applyingState || mParam.loadingPreset; }

private:
    ModelParam& mParam;
};

class ParamModel : public DeclarativeUI::IParameterControllerGenerator
{
public:
    std::unique_ptr<DeclarativeUI::IParameterController>
    CreateParamController(int id, DeclarativeUI::IViewOwner*, DeclarativeUI::IViewControlled* view) override
    {
        ModelParam& param = mParams[id];
        param.view = view;
        return std::make_unique<ModelController>(id, param);
    }
    void RetargetParamController(DeclarativeUI::IParameterController&, int,
                                 DeclarativeUI::IViewControlled*) override
    {
    }
    /// A parameter changed from outside: the bound view is told.
    void Change(int id, float value)
    {
        ModelParam& param = mParams[id];
        param.value = value;
        if (param.view != nullptr)
            param.view->UpdateViewFromModel(id);
    }
    /// A discrete parameter of n values ("v0".."vn-1").
    void Discrete(int id, int count, float value = 0.0f)
    {
        ModelParam& param = mParams[id];
        param.items.clear();
        param.discrete = true;
        for (int index = 0; index < count; ++index)
            param.items.push_back("v" + std::to_string(index));
        param.value = value;
    }

    std::map<int, ModelParam> mParams;
};

class ButtonFixture : public DeclarativeUI::Testing::SmartComponentTest
{
protected:
    using Node = rapidxml::xml_node<>;

    ButtonFixture()
    {
        mRegistry.SetParamControllerGenerator(&mModel);
        mRoot->setSize(kRootWidth, kRootHeight);
    }

    Node& Parse(const std::string& text)
    {
        mBuffers.push_back(std::make_unique<std::vector<char>>(text.begin(), text.end()));
        mBuffers.back()->push_back('\0');
        mDocuments.push_back(std::make_unique<rapidxml::xml_document<>>());
        mDocuments.back()->parse<0>(mBuffers.back()->data());
        return *mDocuments.back()->first_node();
    }

    /// Builds one element (wrapped in a components element) and returns the widget.
    template <class Widget> Widget& Build(const std::string& element)
    {
        const std::string name = "b" + std::to_string(mCount++);
        std::string text = element;
        text.insert(text.find(' '), " title=\"" + name + "\"");
        mBuilder.BuildComponentsNode(Parse("<components>" + text + "</components>"), *mRoot, 0);
        auto* widget = dynamic_cast<Widget*>(mRoot->FindChild(name, false));
        if (widget == nullptr)
            throw std::runtime_error("no widget of the expected class for " + element);
        return *widget;
    }

    /// The message of the CException (or standard exception) the build raises; empty when none.
    std::string BuildError(const std::string& element)
    {
        try
        {
            Build<DeclarativeUI::SmartComponent>(element);
        }
        catch (const CException& error)
        {
            return error.what();
        }
        catch (const std::exception& error)
        {
            return std::string("std: ") + error.what();
        }
        return {};
    }

    static juce::MouseEvent Event(juce::Component& target, bool right = false)
    {
        DeclarativeUI::MouseEventSpec spec;
        spec.mX = 5.0f;
        spec.mY = 5.0f;
        spec.mEventComponent = &target;
        spec.mModifiers =
            right ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier;
        return DeclarativeUI::MakeMouseEvent(spec);
    }

    /// Press and release with the pointer over the widget.
    template <class Widget> static void Click(Widget& widget, bool right = false)
    {
        widget.SetSimulatedHover(true);
        widget.mouseDown(Event(widget, right));
        widget.mouseUp(Event(widget, right));
    }

    static constexpr int kRootWidth = 400;
    static constexpr int kRootHeight = 300;

    ParamModel mModel;
    std::vector<std::unique_ptr<std::vector<char>>> mBuffers;
    std::vector<std::unique_ptr<rapidxml::xml_document<>>> mDocuments;
    DeclarativeUI::SShared mRegistry;
    std::unique_ptr<DeclarativeUI::SmartComponent> mRoot =
        std::make_unique<DeclarativeUI::SmartComponent>("root");
    DeclarativeUI::NodeBuilder mBuilder{mRegistry, DeclarativeUI::ComposedTagTable()};
    int mCount = 0;
};

} // namespace Quenmar::JuceQuenmarLib::Testing
