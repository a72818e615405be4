#include "MultiColumnBrowser/MCBPresetTreeNode.h"
#include "MCBTestTree.h"

#include <gtest/gtest.h>

namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
{
namespace
{

using namespace Testing;

PresetDataId Preset(const std::string& name, const std::string& type, const std::string& subtype = "")
{
    PresetDataId preset;
    preset.mName = name;
    preset.mType = type;
    preset.mSubtype = subtype;
    return preset;
}

const PresetTaxonomy::TypeTable kTable = {{"Bass", {"Sub", "Acid", "Pluck"}}, {"Lead", {"Mono"}}};

TEST(MCBPresetTree, EntriesPutSubtypesOfTheNamedTypesFirst)
{
    EXPECT_EQ((std::vector<std::string>{"Sub", "Acid", "Pluck", "Keys", "Lead"}),
              MCBPresetTree::EntryNames({"Keys", "Bass", "Lead"}, {"Bass", "Pads"}, kTable));
    EXPECT_EQ((std::vector<std::string>{"Keys", "Lead"}),
              MCBPresetTree::EntryNames({"Keys", "Lead"}, {"Bass"}, kTable));
}

TEST(MCBPresetTree, PresetsGoUnderAllAndTheirEntry)
{
    const std::vector<PresetDataId> all = {Preset("Deep", "Bass", "Sub"), Preset("Squelch", "Bass", "Acid"),
                                           Preset("Odd", "Bass", "Growl"), Preset("Saw", "Lead", "Mono"),
                                           Preset("Rhodes", "Keys")};
    const auto entries = MCBPresetTree::EntryNames({"Bass", "Keys", "Lead", "Pads"}, {"Bass"}, kTable);
    auto root = MCBPresetTree::Build(all, nullptr, entries);
    // "Pluck" and "Pads" hold nothing; "Odd" has no folder of its subtype or type.
    EXPECT_EQ(Dump(*root), "All{Deep,Squelch,Odd,Saw,Rhodes},Sub{Deep},Acid{Squelch},Keys{Rhodes},Lead{Saw}");
    const auto* saw = static_cast<const MCBPresetTreeNode*>(root->FindNode("Lead/Saw"));
    EXPECT_EQ(&saw->GetPreset(), &all[3]);
    EXPECT_EQ(saw->GetDepth(), 1);

    const std::vector<PresetDataId> results = {Preset("Saw", "Lead")};
    auto filtered = MCBPresetTree::Build(all, &results, entries);
    EXPECT_EQ(filtered->GetChildWithIndex(1)->GetName(), "Filter");
    EXPECT_EQ(Dump(*filtered->GetChildWithIndex(1)), "Saw");
    // An empty "All" stays, an empty "Filter" too.
    const std::vector<PresetDataId> none;
    EXPECT_EQ(Dump(*MCBPresetTree::Build(none, &none, entries)), "All{},Filter{}");
}

TEST(MCBPresetTree, QueryFollowsTheCurrentPresetOrItsPart)
{
    struct Case
    {
        int mInstrument;
        int mPart1Instrument;
        int mPartNumber;
        int mExpectedInstrument;
        int mExpectedMode;
    };
    for (const Case& c :
         {Case{0, 0, 0, 105, 2}, Case{26, 0, 0, 26, 1}, Case{7, 0, 1, 7, 2}, Case{1, 26, 1, 26, 1},
          Case{60, 12, 1, 12, 2}, Case{60, 12, 3, 60, 2}, Case{1, 0, 1, 105, 2}})
    {
        PresetDataId current;
        current.mInstrumentId = c.mInstrument;
        PresetDataId part;
        part.mInstrumentId = c.mPart1Instrument;
        const auto query = MCBPresetTree::QueryFor(current, {part, part}, c.mPartNumber);
        EXPECT_EQ(query.mInstrumentId, c.mExpectedInstrument) << c.mInstrument << "/" << c.mPartNumber;
        EXPECT_EQ(query.mMode, c.mExpectedMode) << c.mInstrument << "/" << c.mPartNumber;
    }
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
