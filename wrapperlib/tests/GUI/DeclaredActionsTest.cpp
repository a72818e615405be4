// Actions that a GUI description of this instrument declares, built by the
// plug-in's own builder against the instrument's parameters.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "actions/ABComparison.h"
#include "widgets/buttons/ModulableButton.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/GUI/JucedViewComp.h"
#include "wrapperlib/src/GUI/MessageThreadHandOff.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/ParamId.h"
#include "wrapperlib/tests/VST3/ControllerFixture.h"
#include "wrapperlib/tests/VST3/LogLines.h"

namespace Quenmar::WrapperLib::Testing
{
namespace
{

constexpr const char* kWidth = "Osc1_Width";

std::string GuiWith(const std::string& components, const std::string& actions)
{
    return R"(<gui syntax_version="1">
  <components x="0" y="0" w="400" h="300">
    <smartcomponent title="Panel" x="0" y="0" w="400" h="300">)" +
           components + R"(</smartcomponent>
  </components>
  <actions>)" +
           actions +
           R"(</actions>
</gui>)";
}

class DeclaredActionsTest : public InitialisedController
{
protected:
    /// Builds the description in the first slot's GUI and runs check on the
    /// message thread while the GUI exists.
    template <class Check> void Build(const std::string& description, bool succeeds, Check&& check)
    {
        const std::filesystem::path file = mFolder.Path() / "declared_gui.xml";
        std::ofstream(file) << description;
        RunOnMessageThread(
            [&]
            {
                JucedViewComp root;
                std::unique_ptr<JucedUIBuilder> builder = mController->MakeUIBuilder(0, "", &root);
                EXPECT_EQ(builder->BuildUI(file.string(), "", "", true, nullptr), succeeds)
                    << builder->GetLastError();
                check(*builder);
                root.DeleteAllSmartChildren();
            });
    }

    int IdOf(const std::string& name) const
    {
        const std::optional<uint32_t> id = GetParamIdFromName(mController->GetSlotInstrument(0), name);
        EXPECT_TRUE(id.has_value()) << name;
        return id ? static_cast<int>(*id) : -1;
    }

    TempFolder mFolder;
};

TEST_F(DeclaredActionsTest, AnABComparisonOverTheInstrumentsParametersSwitchesAndDuplicates)
{
    const std::string actions = std::string(R"(<abcomparison title="AB">
      <multiple_params title="LastVSTParam" param=")") +
                                kWidth + R"("/>
      <multiple_params title="LastInternalParam" param="PresetLoading"/>
      <multiple_params title="ABView" param="ABView"/>
    </abcomparison>)";
    EXPECT_TRUE(IsInternalParamId(static_cast<uint32_t>(IdOf("ABView"))));
    Build(GuiWith("", actions), true,
          [&](JucedUIBuilder& builder)
          {
              auto* ab = dynamic_cast<JuceQuenmarLib::ABComparison*>(
                  builder.GetShared().GetActions().at("AB")->GetSlotsPart());
              ASSERT_NE(ab, nullptr);
              const auto width = builder.CreateParamController(IdOf(kWidth), nullptr, nullptr);
              const float before = width->GetValue();
              const float other = before < 0.5f ? 0.8f : 0.2f;
              // The edit makes the live set differ from the kept one; a switch brings the kept value back.
              width->SetValue(other, true);
              ab->SwitchStates();
              EXPECT_FLOAT_EQ(width->GetValue(), before);
              ab->SwitchStates();
              EXPECT_FLOAT_EQ(width->GetValue(), other);
              ab->DuplicateState();
              ab->SwitchStates();
              EXPECT_FLOAT_EQ(width->GetValue(), other) << "both sets are equal after a duplicate";
          });
}

TEST_F(DeclaredActionsTest, AnActionsBuildErrorNamesItsPlaceInTheSourceTree)
{
    const std::string components =
        R"(<combobox title="group0" param="Osc1_Range" x="0" y="0" w="50" h="20"/>
      <button title="edit0" x="0" y="30" w="50" h="20"/>)";
    const std::string actions = R"(<groupvoicemanager title="voices" nb-voices="1">
      <children group_component="group0" edit_component="edit0"/>
      <children group_component="group0" edit_component="edit0"/>
    </groupvoicemanager>)";
    Build(GuiWith(components, actions), false,
          [&](JucedUIBuilder& builder)
          {
              const std::string& error = builder.GetLastError();
              EXPECT_NE(error.find("Too many children [2] for component voices_Listener[Max=1]"
                                   "(jucequenmarlib/src/actions/GroupVoiceManager.cpp:"),
                        std::string::npos)
                  << error;
          });
}

TEST_F(DeclaredActionsTest, AModulableButtonOverTwoSwitchesOfTheInstrumentBuilds)
{
    const std::string components = R"(<modbutton title="Sync" x="0" y="0" w="50" h="20" bistable="1">
        <multiple_params param="Osc2_Sync"/><multiple_params param="Osc3_Sync"/></modbutton>)";
    Build(GuiWith(components, ""), true,
          [&](JucedUIBuilder& builder)
          {
              auto* button =
                  dynamic_cast<JuceQuenmarLib::ModulableButton*>(builder.FindComponentByName("Sync"));
              ASSERT_NE(button, nullptr);
              EXPECT_NE(dynamic_cast<JuceQuenmarLib::ModulationManagerDest*>(button), nullptr);
              EXPECT_EQ(button->GetParamIdFromIdx(std::size_t{1}), IdOf("Osc3_Sync"));
          });
}

} // namespace
} // namespace Quenmar::WrapperLib::Testing
