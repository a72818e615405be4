#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DeclarativeCore/IParameterController.h"
#include "DeclarativeCore/IParameterControllerGenerator.h"

namespace Quenmar::JuceQuenmarLib::Testing
{

/// A controller over a fixed table of item names: only what the builder reads.
class FakeParameterController : public DeclarativeUI::IParameterController
{
public:
    FakeParameterController(int id, std::vector<std::string> items)
        : IParameterController(id, nullptr), mItems(std::move(items))
    {
    }
    float GetValue() const override { return 0.0f; }
    std::pair<const std::uint8_t*, std::size_t> GetDataValue() const override { return {nullptr, 0}; }
    bool IsValid() const override { return true; }
    bool IsDiscrete() const override { return !mItems.empty(); }
    int GetNbValues() const override { return static_cast<int>(mItems.size()); }
    float GetDisplayValue() const override { return 0.0f; }
    float GetDefaultValue() const override { return 0.0f; }
    const std::string& GetName() const override { return mText; }
    const std::string& GetTitle() const override { return mText; }
    std::string GetValueText() const override { return {}; }
    const std::string& GetDescription() const override { return mText; }
    const std::vector<std::string>& GetTextArray() const override { return mItems; }
    const MappingTools::IPotardMapping* GetMapping() const override { return nullptr; }
    bool IsData() const override { return false; }
    int GetDataSize() const override { return 0; }
    bool BeginEdit() override { return true; }
    bool EndEdit() override { return true; }
    bool SelectForAssignment(bool, bool) override { return false; }
    void SetValue(float, bool) override {}
    void SetDataValue(const std::vector<std::uint8_t>&, bool) override {}

private:
    std::vector<std::string> mItems;
    std::string mText;
};

/// Makes fake controllers; records the ids it was asked for.
class FakeControllerGenerator : public DeclarativeUI::IParameterControllerGenerator
{
public:
    std::unique_ptr<DeclarativeUI::IParameterController>
    CreateParamController(int id, DeclarativeUI::IViewOwner*, DeclarativeUI::IViewControlled*) override
    {
        mCreated.push_back(id);
        const auto items = mItems.find(id);
        return std::make_unique<FakeParameterController>(
            id, items == mItems.end() ? std::vector<std::string>() : items->second);
    }
    void RetargetParamController(DeclarativeUI::IParameterController&, int,
                                 DeclarativeUI::IViewControlled*) override
    {
    }

    std::map<int, std::vector<std::string>> mItems;
    std::vector<int> mCreated;
};

} // namespace Quenmar::JuceQuenmarLib::Testing
