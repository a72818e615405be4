// The exclusive combo-box value on three parameters of the same items and
// real combo boxes: which items it disables and enables, and the
// descriptions it refuses.

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../DeclarativeNodes/NodeTestSupport.h"
#include "ActionTestSupport.h"
#include "actions/ExclusiveComboboxValue.h"
#include "widgets/buttons/Button.h"
#include "widgets/combobox/Combobox.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using ::testing::ElementsAre;
using ::testing::StartsWith;

constexpr int kA = 1;
constexpr int kB = 2;
constexpr int kC = 3;
constexpr int kShort = 4;
constexpr int kLong = 5;
const char* const kBinding =
    R"(<multiple_params param="a"/><multiple_params param="b"/><multiple_params param="c"/>)";

class ExclusiveComboboxValueTest : public DeclarativeUI::Testing::NodeBuilderTest
{
protected:
    ExclusiveComboboxValueTest()
    {
        for (const auto& [id, name] :
             std::vector<std::pair<int, std::string>>{{kA, "a"}, {kB, "b"}, {kC, "c"}})
            mModel.Float(id, name, 0.0f).items = {"osc1", "osc2", "osc3", "noise"};
        mModel.Float(kShort, "short", 0.0f).items = {"osc1", "osc2"};
        mModel.Float(kLong, "long", 0.0f).items = {"1", "2", "3", "4", "5"};
        mRegistry.SetParamControllerGenerator(&mModel);
        mRegistry.SetParamIdResolver([this](const std::string&, const std::string& name, bool&)
                                     { return mModel.IdOf(name); });
        for (const auto& [name, id] :
             std::vector<std::pair<std::string, int>>{{"box1", kA}, {"box2", kB}, {"small", kShort}})
        {
            mBoxes.push_back(std::make_unique<Combobox>(name, &mModel, id));
            mRegistry.GetComponents()[name] = mBoxes.back().get();
        }
        mRegistry.GetComponents()["button"] = &mButton;
    }
    ~ExclusiveComboboxValueTest() override { mAction.reset(); }

    ExclusiveComboboxValue& Build(const std::string& attributes, const std::string& children)
    {
        Node& element = Parse("<exclusive_combobox " + attributes + ">" + children + "</exclusive_combobox>");
        mAction = mBuilder.CreateAction(element, "exclusive_combobox", "excl");
        auto* action = dynamic_cast<ExclusiveComboboxValue*>(mAction.get());
        if (action == nullptr)
            throw std::runtime_error("no action");
        return *action;
    }
    /// The disabled items of a box, as "0110".
    std::string Disabled(std::size_t box) const
    {
        std::string flags;
        for (const bool disabled : mBoxes[box]->GetDisabledFlags())
            flags += disabled ? '1' : '0';
        return flags;
    }

    ParamModel mModel;
    std::vector<std::unique_ptr<Combobox>> mBoxes;
    Button mButton{"button", true};
    std::unique_ptr<DeclarativeUI::ISmartComponentListener> mAction;
};

TEST_F(ExclusiveComboboxValueTest, AChosenItemIsDisabledInEveryBox)
{
    Build(R"(non-excl-values="3")",
          std::string(kBinding) +
              R"(<combobox title="box1"/><combobox title="box2"/><combobox title="small"/>
                                           <combobox title="button"/>)");
    mModel.ChangeIndex(kA, 2);
    EXPECT_EQ(Disabled(0), "0010");
    EXPECT_EQ(Disabled(1), "0010");
    // A box of fewer items is left alone past its own.
    EXPECT_EQ(Disabled(2), "00");
    mModel.ChangeIndex(kA, 1);
    EXPECT_EQ(Disabled(0), "0100");
    EXPECT_EQ(Disabled(2), "01");
    // A non-exclusive item stays available.
    mModel.ChangeIndex(kB, 3);
    EXPECT_EQ(Disabled(1), "0100");
    // An item still held by another parameter stays disabled when one leaves it.
    mModel.ChangeIndex(kC, 1);
    mModel.ChangeIndex(kA, 0);
    EXPECT_EQ(Disabled(0), "1100");
    mModel.ChangeIndex(kC, 2);
    EXPECT_EQ(Disabled(0), "1010");
    // A box that goes away is no longer touched.
    mRegistry.GetComponents().erase("box2");
    mBoxes[1].reset();
    mModel.ChangeIndex(kA, 1);
    EXPECT_EQ(Disabled(0), "0110");
}

TEST_F(ExclusiveComboboxValueTest, RefusesBadDescriptions)
{
    const struct
    {
        std::string children;
        std::string error;
    } cases[] = {
        {std::string(kBinding) + R"(<multiple_params param="long"/>)",
         "[ExclusiveComboboxValue] Not all the parameters have the same number of items"},
        {std::string(kBinding) + R"(<combobox/>)", "Attribute (title) required not defined"},
        {std::string(kBinding) + R"(<combobox title="ghost"/>)",
         "The ExclusiveComboboxValue target component ghost has not been found."},
        {std::string(kBinding) + R"(<label title="box1"/>)", "[ExclusiveComboboxValue] Unknown node label"},
    };
    for (const auto& entry : cases)
        EXPECT_THAT(ErrorOf([&] { Build("", entry.children); }), StartsWith(entry.error)) << entry.children;
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
