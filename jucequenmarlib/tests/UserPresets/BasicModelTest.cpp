// The developer tools' stand-alone parameter model: with an empty table every
// parameter reads as the default record (0.5 on a linear 0..1 range, no value
// names, no unit, "Hello world !"), its value text is the view's own, and
// changes to any id are ignored without telling a view.
#include "UserPresets/BasicModel/BasicParameterController.h"
#include "UserPresets/BasicModel/BasicParametersDescriptors.h"
#include "UserPresets/BasicModel/BasicPresetManager.h"
#include "UserPresets/BasicModel/BasicPresetParamWrapper.h"

#include "Preset/PresetData.h"

#include "DeclarativeCore/IViewControlled.h"

#include <gtest/gtest.h>

using namespace Quenmar::JuceQuenmarLib;

namespace
{

class CountingView : public DeclarativeUI::IViewControlled
{
public:
    /// Bound to no parameter of its own: the controllers under test are made apart.
    CountingView() : IViewControlled(nullptr, std::vector<int>{}, nullptr) {}
    void UpdateViewFromModel(int paramId) override { mUpdates.push_back(paramId); }
    std::string GetParamValueText(int paramId) const override
    {
        return "view text " + std::to_string(paramId);
    }
    std::vector<int> mUpdates;
};

TEST(BasicModelTest, EveryParameterReadsAsTheDefaultRecord)
{
    CountingView view;
    for (const int id : {0, 7, 123456})
    {
        SCOPED_TRACE(id);
        const BasicParameterController controller(id, &view);
        EXPECT_FLOAT_EQ(0.5f, controller.GetValue());
        EXPECT_FLOAT_EQ(0.5f, controller.GetDefaultValue());
        EXPECT_FLOAT_EQ(0.5f, controller.GetDisplayValue()) << "a linear 0..1 mapping";
        ASSERT_NE(nullptr, controller.GetRangedMapping());
        EXPECT_FLOAT_EQ(0.0f, controller.GetRangedMapping()->GetMinimum());
        EXPECT_FLOAT_EQ(1.0f, controller.GetRangedMapping()->GetMaximum());
        EXPECT_EQ(0, controller.GetNbValues());
        EXPECT_EQ(0, controller.GetDiscreteIndex());
        EXPECT_TRUE(controller.GetTextArray().empty());
        EXPECT_EQ("", controller.GetUnit());
        EXPECT_EQ("Hello world !", controller.GetDescription());
        EXPECT_FALSE(controller.IsValid()) << "no name";
        EXPECT_FALSE(controller.IsDiscrete());
        EXPECT_FALSE(controller.IsData());
        EXPECT_EQ(0, controller.GetDataSize());
        EXPECT_EQ(-1, controller.GetIntProperty());
        EXPECT_EQ("view text " + std::to_string(id), controller.GetValueText()) << "the view's own text";
    }
    const BasicParameterController alone(3, nullptr);
    EXPECT_EQ("", alone.GetValueText()) << "without a view";
}

TEST(BasicModelTest, ChangesToAnyIdAreIgnoredAndNoViewIsTold)
{
    CountingView view;
    BasicParameterController controller(7, &view);
    controller.SetValue(0.9f, true);
    controller.SetDataValue({1, 2, 3}, true);
    controller.Retarget(8);
    controller.SetValue(0.1f, true);
    EXPECT_FLOAT_EQ(0.5f, controller.GetValue());
    EXPECT_EQ(0, controller.GetDataSize());
    EXPECT_TRUE(view.mUpdates.empty());
    EXPECT_TRUE(BasicParametersDescriptors::GetInstance().GetParameters().empty());
    EXPECT_EQ(&BasicParametersDescriptors::GetInstance(), &BasicParametersDescriptors::GetInstance());
}

TEST(BasicModelTest, ARecordsByteBlockIsCopiedOrZeroFilled)
{
    BasicParameterRecord record;
    EXPECT_EQ("", record.GetDataAsText());
    const std::uint8_t text[] = {'a', 'b', 0, 'c'};
    record.SetData(text, sizeof(text));
    EXPECT_TRUE(record.mHasData);
    EXPECT_EQ(std::string("ab\0c", 4), record.GetDataAsText()) << "the whole length, zero bytes too";
    record.SetData(nullptr, 3);
    EXPECT_EQ(std::string(3, '\0'), record.GetDataAsText());
    record.SetData(text, 0);
    EXPECT_TRUE(record.mHasData);
    EXPECT_TRUE(record.mData.empty());
}

TEST(BasicModelTest, PresetsStoreTheDefaultUnderTheEmptyKeyAndVersionsAreFixedTexts)
{
    BasicPresetParamWrapper wrapper(nullptr);
    PresetData preset;
    wrapper.StoreParamValue(preset, 42, 0);
    ASSERT_EQ(1u, preset.mParams.count(""));
    EXPECT_FLOAT_EQ(0.5f, preset.mParams.at(""));
    EXPECT_TRUE(preset.mData.empty());
    preset.mParams[""] = 0.9f;
    wrapper.ApplyParamValue(preset, 42, 0);
    EXPECT_FLOAT_EQ(0.5f, BasicParametersDescriptors::GetInstance().Find(42).mValue) << "not in the table";
    EXPECT_TRUE(wrapper.GetParamIds(0, 0).empty());
    EXPECT_EQ("", wrapper.GetParamKey(42));
    EXPECT_EQ(-1, wrapper.GetParamChildIndex(42));
    const struct
    {
        int mKind;
        const char* mVersion;
    } versions[] = {{3, "2.2"}, {6, "3.3"}, {60, "1.1.1.1"}, {4, ""}, {5, ""}};
    for (const auto& v : versions)
        EXPECT_EQ(v.mVersion, wrapper.GetInstrumentVersion(v.mKind)) << v.mKind;
}

TEST(BasicModelTest, TheToolsPresetManagerIsOutOfSoundDesignAndGoesThroughTheBasicWrapper)
{
    BasicPresetManager manager;
    const IPresetManager& plain = manager;
    EXPECT_FALSE(plain.IsSoundDesignMode());
    auto* wrapper = dynamic_cast<BasicPresetParamWrapper*>(manager.GetPresetParamWrapper());
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ("1.1.1.1", wrapper->GetInstrumentVersion(60));
    EXPECT_TRUE(manager.GetParamIds(0).empty()) << "the manager asks its wrapper: the table is empty";
}

} // namespace
