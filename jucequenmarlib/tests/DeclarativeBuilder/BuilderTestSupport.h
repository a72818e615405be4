#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include "basictools/tests/SingletonLogCapture.h"
#include "Editor/Tags/ComposedTags.h"
#include "basictools/tests/TestFolders.h"
#include "resources/Resources.h"
#include "Editor/Builder/UIBuilder.h"
#include "DeclarativeCore/IParameterController.h"
#include "DeclarativeUI/SmartComponent.h"

namespace Quenmar::JuceQuenmarLib::Testing
{

inline const char* kBuilderLogConfiguration = "LogInRelease 1\ngui debug\ntiming debug\ndescription debug\n";

/// The text of what f throws, empty when it throws nothing.
inline std::string ThrownText(const std::function<void()>& f)
{
    try
    {
        f();
    }
    catch (const std::exception& error)
    {
        return error.what();
    }
    return {};
}

/// A parsed XML text that lives as long as the fixture.
class XmlText
{
public:
    explicit XmlText(std::string text) : mText(std::move(text)) { mDocument.parse<0>(mText.data()); }
    rapidxml::xml_node<>& Root() { return *mDocument.first_node(); }

private:
    std::string mText;
    rapidxml::xml_document<> mDocument;
};

/// A discrete parameter with named values and a settable normalized value.
class FakeDiscreteController : public DeclarativeUI::IParameterController
{
public:
    FakeDiscreteController(int id, std::vector<std::string> items, float* value)
        : IParameterController(id, nullptr), mItems(std::move(items)), mValue(value)
    {
    }
    float GetValue() const override { return *mValue; }
    std::pair<const std::uint8_t*, std::size_t> GetDataValue() const override { return {nullptr, 0}; }
    bool IsValid() const override { return true; }
    bool IsDiscrete() const override { return true; }
    int GetNbValues() const override { return static_cast<int>(mItems.size()); }
    int GetDiscreteIndex() const override
    {
        const int n = GetNbValues();
        return n < 1 ? 0 : std::clamp(static_cast<int>(*mValue * static_cast<float>(n)), 0, n - 1);
    }
    float GetDisplayValue() const override { return *mValue; }
    float GetDefaultValue() const override { return 0.0f; }
    const std::string& GetName() const override { return mName; }
    const std::string& GetTitle() const override { return mName; }
    std::string GetValueText() const override
    {
        return mItems.empty() ? std::string() : mItems[static_cast<std::size_t>(GetDiscreteIndex())];
    }
    const std::string& GetDescription() const override { return mName; }
    const std::vector<std::string>& GetTextArray() const override { return mItems; }
    const MappingTools::IPotardMapping* GetMapping() const override { return nullptr; }
    bool IsData() const override { return false; }
    int GetDataSize() const override { return 0; }
    bool BeginEdit() override { return true; }
    bool EndEdit() override { return true; }
    bool SelectForAssignment(bool, bool) override { return false; }
    void SetValue(float value, bool) override { *mValue = value; }
    void SetDataValue(const std::vector<std::uint8_t>&, bool) override {}

private:
    std::vector<std::string> mItems;
    float* mValue;
    std::string mName = "param";
};

/// A component that counts its post-build calls.
class CountingComponent : public DeclarativeUI::SmartComponent
{
public:
    using SmartComponent::SmartComponent;
    void InitAfterAllGUILoaded() override { ++mAfterAll; }
    void InitAsynchronouslyAtTheEnd() override { ++mAtTheEnd; }
    int mAfterAll = 0;
    int mAtTheEnd = 0;
};

/// A builder that adds a CountingComponent for the tag "counting" to the
/// node builder's tags, with fake discrete parameters and a fake display.
class TestBuilder : public DeclarativeUI::UIBuilder
{
public:
    explicit TestBuilder(DeclarativeUI::SmartComponent* root, std::uint32_t slot = 0,
                         IPresetManager* presetManager = nullptr)
        : UIBuilder(DeclarativeUI::ComposedTagTable(), presetManager, root, slot)
    {
    }

    std::unique_ptr<DeclarativeUI::IParameterController>
    CreateParamController(int id, DeclarativeUI::IViewOwner*, DeclarativeUI::IViewControlled*) override
    {
        mControllerIds.push_back(id);
        return std::make_unique<FakeDiscreteController>(id, mItems[id], &mValues[id]);
    }
    void RetargetParamController(DeclarativeUI::IParameterController&, int,
                                 DeclarativeUI::IViewControlled*) override
    {
    }
    std::unique_ptr<DeclarativeUI::SmartComponent> CreateComponent(const Node&, const std::string& tag,
                                                                   const std::string& name) override
    {
        if (tag != "counting")
            return nullptr;
        return std::make_unique<CountingComponent>(name);
    }

    std::map<int, std::vector<std::string>> mItems;
    std::map<int, float> mValues;
    /// The ids the builder asked controllers for, in order.
    std::vector<int> mControllerIds;
    std::optional<float> mDisplayScale = 1.0f;
    std::vector<std::string> mImageSizes;
    std::optional<std::string> mStoredSkin;

protected:
    std::optional<float> GetRootDisplayScale() const override { return mDisplayScale; }
    std::optional<std::string> GetStoredSkin() const override { return mStoredSkin; }
    void SetImageSizeMacro(const std::string& path) override { mImageSizes.push_back(path); }
};

/// A resources folder of its own for the test, with the GUI files written in it.
class GuiFiles
{
public:
    GuiFiles() { Resources::GetInstance().SetResourcesFolder(mFolder.String()); }
    ~GuiFiles() { Resources::GetInstance().SetResourcesFolder(""); }
    std::string Write(const std::string& name, const std::string& content) const
    {
        return mFolder.Write(name, content);
    }
    std::string Folder() const { return mFolder.String() + "/"; }

private:
    Quenmar::Testing::TempFolder mFolder;
};

} // namespace Quenmar::JuceQuenmarLib::Testing
