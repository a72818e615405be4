#pragma once

// Fixture of the UI action tests: a parameter model whose data parameters
// hold values of any length, an undo history that replays its entries, and a
// preset manager that hands that history out.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DeclarativeCore/IParameterController.h"
#include "DeclarativeCore/IParameterControllerGenerator.h"
#include "DeclarativeCore/IViewControlled.h"
#include "Preset/IPresetManager.h"
#include "Undo/IUndoSystem.h"
#include "../Preset/QuietPresetManager.h"

namespace Quenmar::JuceQuenmarLib::Testing
{

struct ModelParam
{
    std::string name;
    float value = 0.0f;
    float defaultValue = 0.0f;
    bool isData = false;
    std::vector<std::uint8_t> data;
    bool writable = true;
    /// Data parameters only: the data is an audio sample's path.
    bool samplePath = false;
    bool resettable = true;
    /// Data parameters: the declared size; 0 takes the current data's.
    std::size_t dataSize = 0;
    /// Discrete parameters only: their value names.
    std::vector<std::string> items;
    /// Every write, in order: the value, or the data's length.
    std::vector<float> writes;
    std::vector<DeclarativeUI::IViewControlled*> views;
};

class ModelController : public DeclarativeUI::IParameterController
{
public:
    ModelController(int id, DeclarativeUI::IViewControlled* view, ModelParam& param)
        : IParameterController(id, view), mParam(param), mView(view)
    {
        mParam.views.push_back(view);
    }
    ~ModelController() override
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
    float GetDisplayValue() const override { return mParam.value; }
    float GetDefaultValue() const override { return mParam.defaultValue; }
    const std::string& GetName() const override { return mParam.name; }
    const std::string& GetTitle() const override { return mParam.name; }
    std::string GetValueText() const override { return {}; }
    const std::string& GetDescription() const override { return mParam.name; }
    const std::vector<std::string>& GetTextArray() const override { return mParam.items; }
    const MappingTools::IPotardMapping* GetMapping() const override { return nullptr; }
    bool IsData() const override { return mParam.isData; }
    int GetDataSize() const override
    {
        return static_cast<int>(mParam.dataSize != 0 ? mParam.dataSize : mParam.data.size());
    }
    bool IsWritable() const override { return mParam.writable; }
    bool IsAudioSamplePath() const override { return mParam.samplePath; }
    bool IsResettable() const override { return mParam.resettable; }
    bool BeginEdit() override { return true; }
    bool EndEdit() override { return true; }
    bool SelectForAssignment(bool, bool) override { return false; }
    void SetValue(float value, bool refresh) override
    {
        mParam.value = value;
        mParam.writes.push_back(value);
        Notify(refresh);
    }
    void SetDataValue(const std::vector<std::uint8_t>& block, bool refresh) override
    {
        mParam.data = block;
        mParam.writes.push_back(static_cast<float>(block.size()));
        Notify(refresh);
    }

private:
    /// Like the plug-in: the other views hear of a change, the writer only
    /// when it asked to.
    void Notify(bool refresh)
    {
        for (DeclarativeUI::IViewControlled* view :
             std::vector<DeclarativeUI::IViewControlled*>(mParam.views))
            if (view != nullptr && (view != mView || refresh))
                view->UpdateViewFromModel(GetParamId());
    }

    ModelParam& mParam;
    DeclarativeUI::IViewControlled* mView;
};

class ParamModel : public DeclarativeUI::IParameterControllerGenerator
{
public:
    std::unique_ptr<DeclarativeUI::IParameterController>
    CreateParamController(int id, DeclarativeUI::IViewOwner*, DeclarativeUI::IViewControlled* view) override
    {
        const auto found = mParams.find(id);
        if (found == mParams.end())
            return nullptr;
        return std::make_unique<ModelController>(id, view, found->second);
    }
    void RetargetParamController(DeclarativeUI::IParameterController&, int,
                                 DeclarativeUI::IViewControlled*) override
    {
    }

    ModelParam& Float(int id, const std::string& name, float defaultValue)
    {
        ModelParam& param = mParams[id];
        param.name = name;
        param.value = param.defaultValue = defaultValue;
        return param;
    }
    ModelParam& Data(int id, const std::string& name, std::vector<std::uint8_t> data)
    {
        ModelParam& param = mParams[id];
        param.name = name;
        param.isData = true;
        param.data = std::move(data);
        return param;
    }
    int IdOf(const std::string& name) const
    {
        for (const auto& [id, param] : mParams)
            if (param.name == name)
                return id;
        return -1;
    }
    /// A change from outside the GUI (host, automation): every view hears of it.
    void Change(int id, float value)
    {
        ModelParam& param = mParams.at(id);
        param.value = value;
        for (DeclarativeUI::IViewControlled* view : std::vector<DeclarativeUI::IViewControlled*>(param.views))
            if (view != nullptr)
                view->UpdateViewFromModel(id);
    }
    /// A discrete parameter moved to the value of that index.
    void ChangeIndex(int id, int index)
    {
        const auto count = static_cast<float>(mParams.at(id).items.size());
        Change(id, count > 1 ? static_cast<float>(index) / (count - 1.0f) : 0.0f);
    }
    void ChangeData(int id, std::vector<std::uint8_t> data)
    {
        ModelParam& param = mParams.at(id);
        param.data = std::move(data);
        for (DeclarativeUI::IViewControlled* view : std::vector<DeclarativeUI::IViewControlled*>(param.views))
            if (view != nullptr)
                view->UpdateViewFromModel(id);
    }
    void ClearWrites()
    {
        for (auto& entry : mParams)
            entry.second.writes.clear();
    }

    std::map<int, ModelParam> mParams;
};

/// A linear history: one change per transaction, undone and redone in order.
class UndoHistory : public IUndoSystem
{
public:
    struct Entry
    {
        std::function<bool()> redo;
        std::function<bool()> undo;
        std::string name;
    };

    void AddLambdaChange(std::function<bool()> redo, std::function<bool()> undo,
                         const std::string& name) override
    {
        if (!mEnabled || mPerforming)
            return;
        mEntries.resize(static_cast<std::size_t>(mIndex));
        mEntries.push_back({std::move(redo), std::move(undo), name});
        ++mIndex;
    }
    bool IsEnabled() const override { return mEnabled; }
    void SetEnabled(bool enabled) override { mEnabled = enabled; }
    int GetCurrentIndex() const override { return mIndex; }
    int GetNumTransactions() const override { return static_cast<int>(mEntries.size()); }
    std::string GetTransactionName(int index) const override
    {
        return index == 0 ? "Initial State" : mEntries.at(static_cast<std::size_t>(index - 1)).name;
    }
    void Undo() override
    {
        if (!CanUndo())
            return;
        mPerforming = true;
        mEntries[static_cast<std::size_t>(--mIndex)].undo();
        mPerforming = false;
    }
    bool CanUndo() const override { return mIndex > 0; }
    void Redo() override
    {
        if (!CanRedo())
            return;
        mPerforming = true;
        mEntries[static_cast<std::size_t>(mIndex++)].redo();
        mPerforming = false;
    }
    bool CanRedo() const override { return mIndex < static_cast<int>(mEntries.size()); }
    bool IsPerformingUndoRedo() const override { return mPerforming; }
    void Clear() override
    {
        mEntries.clear();
        mIndex = 0;
    }
    void GoTo(int) override {}
    void BeginTransaction(const std::string&, bool) override {}
    void EndTransaction(bool) override {}
    void SetNextTransactionName(const std::string&) override {}
    void ResumeTransaction() override {}
    void MarkChangeTime() override {}
    bool IsTransactionOpen() const override { return false; }
    bool HasPendingTransactionName() const override { return false; }
    bool WillStartNewTransaction() const override { return true; }
    void SetTransactionUndoOrder(bool) override {}

    std::vector<Entry> mEntries;
    int mIndex = 0;
    bool mEnabled = true;
    bool mPerforming = false;
};

class UndoPresetManager : public Testing::QuietPresetManager
{
public:
    IUndoSystem* GetUndoSystem() const override { return mUndo; }
    bool IsPresetLoading() const override { return mLoading; }
    IUndoSystem* mUndo = nullptr;
    bool mLoading = false;
};

} // namespace Quenmar::JuceQuenmarLib::Testing
