// Looking attributes up by name allocates nothing: the tables are searched
// by string view, and reading a part's row forwards without copies.

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "AttributeTestHolders.h"
#include "basictools/tests/CountingAllocator.h"

namespace
{

using namespace Quenmar::Testing;

TEST(AttributeLookupAllocationTest, LookupsAndReadsByNameDoNotAllocate)
{
    Composite composite;
    composite.mOwnText = "a text long enough to live outside the string's own buffer";
    const AttributeTable& table = composite.GetAttributeTable();
    AttributeTable wide("wide");
    const std::string longName = "a-name-long-enough-to-live-outside-the-string-buffer";
    wide.Add(longName, AttributeDesc(AttributeValue(1)));
    const std::string_view longView = longName;
    // The parts' own tables are built on their first use.
    composite.GetAttribute("fg-color");

    ThreadAllocationCounter counter;
    const bool found = table.Find("bg-color") != nullptr && wide.Find(longView) != nullptr &&
                       table.Find("missing") == nullptr;
    const juce::Colour colour = composite.GetAttribute("fg-color").AsColour();
    const std::size_t textSize = composite.GetAttribute("text").AsStringView().size();
    composite.SetAttribute("bg-color", juce::Colours::red);
    const long allocations = counter.Count();

    EXPECT_TRUE(found);
    EXPECT_EQ(juce::Colour(0x00FFFFFF), colour);
    EXPECT_EQ(composite.mOwnText.size(), textSize);
    EXPECT_EQ(0, allocations);
}

} // namespace
