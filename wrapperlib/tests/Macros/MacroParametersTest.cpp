// The macros a slot's table takes from its instrument's description: the
// mappable parameters with more than one mapping, their name parameters, and
// the check of slot 0's macros against the GUI's macro selector.

#include "MappingFixture.h"

#include "basictools/tests/SingletonLogCapture.h"

#include <gtest/gtest.h>

namespace Quenmar::WrapperLib::MacrosTest
{
namespace
{

/// The first instrument id of these cases: one instrument per case.
constexpr uint32_t kFirstCaseInstrument = 70;
constexpr const char* kMacroNames[] = {"Macro1", "Macro2", "Macro3"};
constexpr const char* kMappings[] = {"Macro1_Mapped1", "Macro2_Mapped1", "Macro3_Mapped1"};
constexpr const char* kNameParams[] = {"Macro1 Name", "Macro2 Name", "Macro3 Name"};

struct MacroCase
{
    const char* mName;
    size_t mMacros;
    size_t mNameParams;
    /// Values of "Macro Edited"; -1: no such parameter.
    int mSelectorValues;
    uint32_t mSlot;
    bool mResult;
    /// A text the error log holds; empty: no error at all.
    std::string mError;
};

std::vector<ParamRow> Rows(const MacroCase& c)
{
    using namespace MappingFlags;
    std::vector<ParamRow> rows = {{"Cutoff", false, 0, "", 1, "", -1},
                                  // One mapping only: a mappable control, not a macro.
                                  {"HW_Knob1", false, kMappable, "__HW_Mapped__0", 1, "", -1}};
    for (size_t i = 0; i < c.mMacros; ++i)
        rows.push_back({kMacroNames[i], false, kMappable, kMappings[i], 2, "", -1});
    for (size_t i = 0; i < c.mNameParams; ++i)
        rows.push_back({kNameParams[i], true, kIsMacroNameParam, "", 1, "", -1});
    if (c.mSelectorValues >= 0)
        rows.push_back({"Macro Edited", true, 0, "", 1, "", -1});
    return rows;
}

TEST(MacroParameters, MacrosNamesAndTheMacroSelectorFromTheDescription)
{
    const std::string selectorError = "macro parameters defined in the XML.";
    // clang-format off
    const std::vector<MacroCase> cases = {
        {"macros with names and a matching selector", 2, 2, 2,  0, true,  ""},
        {"no name parameters and no selector",        2, 0, -1, 0, true,  ""},
        {"a single macro named by its selector",      1, 1, 1,  0, true,  ""},
        {"fewer names than macros",                   2, 1, 2,  0, false,
         "There is 2 macro parameters, but there is 1 parameters to give the name of these macros. "
         "These numbers should be equal."},
        {"more names than macros",                    1, 2, 1,  0, false, "There is 1 macro parameters, but there is 2"},
        {"a selector offering more macros",           2, 2, 3,  0, false,
         "The parameter Macro Edited has 3 macros, but there are actually 2 " + selectorError},
        {"a selector offering fewer macros",          3, 0, 2,  0, false,
         "The parameter Macro Edited has 2 macros, but there are actually 3 " + selectorError},
        {"a selector offering none",                  1, 0, 0,  0, false, "has 0 macros, but there are actually 1"},
        {"a part slot has no selector to match",      2, 2, 3,  1, true,  ""},
    };
    // clang-format on
    for (size_t i = 0; i < cases.size(); ++i)
    {
        const MacroCase& c = cases[i];
        SCOPED_TRACE(c.mName);
        const uint32_t instrument = kFirstCaseInstrument + static_cast<uint32_t>(i);
        const std::vector<ParamRow> rows = Rows(c);
        RegisterRows(instrument, rows, c.mSelectorValues > 0 ? static_cast<size_t>(c.mSelectorValues) : 0);
        FrontEndDouble frontEnd(instrument, rows, -1.0f);
        frontEnd.mSlotInstruments[c.mSlot] = instrument;
        ParamMappingMgr manager(frontEnd);
        Quenmar::Testing::SingletonLogCapture log;

        EXPECT_EQ(manager.InitializeSlot(c.mSlot, instrument), c.mResult);

        const SlotMappingTable& table = manager.GetLoadingTable(c.mSlot);
        ASSERT_EQ(table.mMacroParams.size(), c.mMacros);
        for (size_t m = 0; m < c.mMacros; ++m)
            EXPECT_EQ(table.mMacroParams[m], FrontEndDouble::IdIn(instrument, kMacroNames[m], c.mSlot));
        // One name and one name parameter per macro, an unnamed macro's being none.
        EXPECT_EQ(table.mMacroNames.size(), c.mMacros);
        ASSERT_EQ(table.mMacroNameParams.size(), c.mMacros);
        for (size_t m = 0; m < c.mMacros; ++m)
            EXPECT_EQ(table.mMacroNameParams[m],
                      m < c.mNameParams ? FrontEndDouble::IdIn(instrument, kNameParams[m], c.mSlot)
                                        : kInvalidParamId);
        if (c.mError.empty())
        {
            EXPECT_EQ(log.LinesWith("macro parameters"), 0);
        }
        else
        {
            EXPECT_EQ(log.LinesWith(c.mError), 1) << "missing from the log: " << c.mError;
            if (c.mError.find("Macro Edited") != std::string::npos)
            {
                EXPECT_EQ(log.LinesWith(
                              R"([LOG] ## (A macro is a param with mappable="1" and nb_mapping="X", X > 1))"),
                          1);
            }
        }
    }
}

TEST(MacroParameters, AnInstrumentWithNothingToMapIsReportedButAnEffectIsNot)
{
    constexpr const char* kNothingMappable =
        "InitMappableParameters : Couldn't find any mappable parameters.";
    struct Case
    {
        const char* mName;
        uint32_t mInstrument;
        bool mMappable;
        size_t mReports;
    };
    // Rows 5 and 6 of the catalogue are instruments, row 22 an effect.
    for (const Case& c : {Case{"an instrument without mappable parameters", 5, false, 1},
                          Case{"an effect without mappable parameters", 22, false, 0},
                          Case{"an instrument with a mappable control", 6, true, 0}})
    {
        SCOPED_TRACE(c.mName);
        std::vector<ParamRow> rows = {{"Cutoff", false, 0, "", 1, "", -1}};
        if (c.mMappable)
            rows.push_back({"HW_Knob1", false, MappingFlags::kMappable, "__HW_Mapped__0", 1, "", -1});
        RegisterRows(c.mInstrument, rows, 0);
        FrontEndDouble frontEnd(c.mInstrument, rows, -1.0f);
        frontEnd.mSlotInstruments[0] = c.mInstrument;
        ParamMappingMgr manager(frontEnd);
        Quenmar::Testing::SingletonLogCapture log;

        manager.InitializeSlot(0, c.mInstrument);

        EXPECT_EQ(log.LinesWith(kNothingMappable), c.mReports);
    }
}

} // namespace
} // namespace Quenmar::WrapperLib::MacrosTest
