#pragma once

// A mapping manager over an instrument of these tests' own, loaded in every
// slot: four plain parameters, a macro of three entries (with minimums), a
// hardware control, "Macro Edited" of eight values and the control
// parameters of the GUI and the hardware, over the shared front end double.

#include "MappingFixture.h"

namespace Quenmar::WrapperLib::MacrosTest
{

inline constexpr uint32_t kLookupInstrument = 94;
inline constexpr size_t kMacroValues = 8;

// clang-format off
inline const std::vector<ParamRow>& Rows()
{
    using namespace MappingFlags;
    static const std::vector<ParamRow> rows = {
        {"Cutoff",          false, 0,                       "",               1, "",               -1},
        {"Reso",            false, 0,                       "",               1, "",               -1},
        {"Drive",           false, 0,                       "",               1, "",               -1},
        {"Mode",            false, 0,                       "",               1, "",               -1},
        {"Macro1",          false, kMappable,               "Macro1_Mapped1", 3, "",               -1},
        {"HW_Knob1",        false, kMappable,               "__HW_Mapped__0", 1, "",               -1},
        {"Macro1_Mapped1",  true,  kIsMappingParam,         "",               1, "Macro1_Mapped1", -1},
        {"Macro1_Mapped2",  true,  kIsMappingParam,         "",               1, "Macro1_Mapped2", -1},
        {"Macro1_Mapped3",  true,  kIsMappingParam,         "",               1, "Macro1_Mapped3", -1},
        {"Macro1_Amount1",  true,  kIsMappingAmountParam,   "",               1, "Macro1_Mapped",  0},
        {"Macro1_Amount2",  true,  kIsMappingAmountParam,   "",               1, "Macro1_Mapped",  1},
        {"Macro1_Amount3",  true,  kIsMappingAmountParam,   "",               1, "Macro1_Mapped",  2},
        {"Macro1_Min1",     true,  kIsMappingMinValueParam, "",               1, "Macro1_Mapped",  0},
        {"Macro1_Min2",     true,  kIsMappingMinValueParam, "",               1, "Macro1_Mapped",  1},
        {"Macro1_Min3",     true,  kIsMappingMinValueParam, "",               1, "Macro1_Mapped",  2},
        {"__HW_Mapped__0",  true,  kIsMappingParam,         "",               1, "",               -1},
        {"Macro Edited",    true,  0,                       "",               1, "",               -1},
        {"MapAssignModeOn", true,  0,                       "",               1, "",               -1},
        {"CurrentMapAssignTargetParamId", true, 0,          "",               1, "",               -1},
        {"MacroAssignedParamIdChanged",   true, 0,          "",               1, "",               -1},
        // The control parameters the manager listens to.
        {"MIDI Assign",     true,  0,                       "",               1, "",               -1},
        {"CurrentParamIdSelectedForMidiCCAssignment", true, 0, "",            1, "",               -1},
        {"MidiControllerName", true, 0,                     "",               1, "",               -1},
        {"MapControllerTab", true, 0,                       "",               1, "",               -1},
        {"SplitPointMode",  true,  0,                       "",               1, "",               -1},
        {"ControllerTabSelect1", true, 0,                   "",               1, "",               -1},
        {"ControllerTabSelect2", true, 0,                   "",               1, "",               -1},
        {"ControllerTabSelect3", true, 0,                   "",               1, "",               -1},
    };
    return rows;
}
// clang-format on

inline void RegisterLookupInstrument()
{
    RegisterRows(kLookupInstrument, Rows(), kMacroValues);
}

/// The front end double over the lookup instrument, in every slot.
class Parameters : public FrontEndDouble
{
public:
    Parameters() : FrontEndDouble((RegisterLookupInstrument(), kLookupInstrument), Rows(), 0.0f) {}
    static ParamId Id(const std::string& name, uint32_t slot = 0)
    {
        return IdIn(kLookupInstrument, name, slot);
    }
};

/// Every slot holds the instrument; the configuration offers Cutoff, "-",
/// Reso (not selectable), Drive and Macro1 to the macro and the hardware family.
struct Rig
{
    Rig() : mManager(mParameters)
    {
        mManager.SetMappingConfig(Config(-1));
        mManager.Init(kLookupInstrument);
        LoadSlots();
        mManager.SetEnabled(true);
        mParameters.mValues[Id("CurrentMapAssignTargetParamId")] = -1.0f;
    }
    /// The configuration: the macro's targets in the slot given (-2 any), the hardware's in its own.
    static std::vector<MappingFamilyConfig> Config(int32_t macroSlot)
    {
        std::vector<MappingFamilyConfig> config;
        for (const char* name : {"Macro1_Mapped", "__HW_Mapped__"})
        {
            MappingFamilyConfig family;
            family.mName = name;
            family.mType = MappingType::Global;
            family.mSlotPrefixes = {"", "P1 ", "P2 "};
            family.mDestSlot = std::string(name) == "Macro1_Mapped" ? macroSlot : -1;
            family.mPages.resize(1);
            for (const auto& [target, selectable] : std::vector<std::pair<std::string, bool>>{
                     {"Cutoff", true}, {"-", true}, {"Reso", false}, {"Drive", true}, {"Macro1", true}})
            {
                DefaultParam destination;
                destination.mName = target;
                destination.mSelectable = selectable;
                family.mPages[0].push_back(destination);
            }
            config.push_back(family);
        }
        return config;
    }
    /// The macro's entries reach parameters of any slot from now on.
    void UseAnySlotMacros()
    {
        mManager.SetMappingConfig(Config(-2));
        LoadSlots();
    }
    void LoadSlots()
    {
        for (uint32_t slot : {0u, 1u, 2u})
        {
            mManager.InitializeSlot(slot, kLookupInstrument);
            mManager.CommitSlot(slot);
        }
    }
    static ParamId Id(const std::string& name, uint32_t slot = 0) { return Parameters::Id(name, slot); }
    int32_t Entry(size_t entry, uint32_t slot = 0) const
    {
        return mManager.GetMappedParamId(Id("Macro1_Mapped" + std::to_string(entry + 1), slot),
                                         static_cast<int32_t>(slot));
    }

    Parameters mParameters;
    ParamMappingMgr mManager;
};

} // namespace Quenmar::WrapperLib::MacrosTest
