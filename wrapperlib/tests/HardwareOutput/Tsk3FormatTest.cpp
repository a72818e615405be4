// The third-generation keyboard's screen messages as exact bytes, and the
// list model: which messages a move of the selection sends.
#include "wrapperlib/src/Midi/Controllers/Tsk3Format.h"
#include "wrapperlib/src/Midi/Controllers/Tsk3ListScreen.h"

#include <gtest/gtest.h>

#include <variant>
#include <string>
#include <vector>

using namespace Quenmar::WrapperLib::Tsk3Format;

namespace
{

using Bytes = std::vector<uint8_t>;

TEST(Tsk3Message, FieldsSerialiseInOrderEachEndedByZero)
{
    struct Case
    {
        const char* mName;
        Message mMessage;
        Bytes mBytes;
    };
    const Case cases[] = {
        {"a list line",
         Message(21).Set(3, Number{200}).Set(0, std::string("AB")).Set(2, Byte{0}),
         {0x15, 0x00, 0x41, 0x42, 0x00, 0x02, 0x00, 0x00, 0x03, 0x01, 0x48, 0x00}},
        {"no fields", Message(12), {0x0c}},
        {"black and white",
         Message(28).Set(4, Colour{0xff000000u}).Set(5, Colour{0xffffffffu}),
         {0x1c, 0x04, 0x01, 0x01, 0x01, 0x00, 0x05, 0x7f, 0x7f, 0x7f, 0x00}},
        {"a number loses its bits above 13",
         Message(20).Set(2, Number{16384 + 5}),
         {0x14, 0x02, 0x00, 0x05, 0x00}},
        {"bytes and field numbers masked to 7 bits",
         Message(16).Set(0x86, Byte{0xff}),
         {0x10, 0x06, 0x7f, 0x00}},
        {"a replaced field", Message(12).Set(1, Byte{1}).Set(1, Byte{2}), {0x0c, 0x01, 0x02, 0x00}},
        // A character that 7 bits would turn into 00 (U+0080 and a plain 80h byte) ends no field.
        {"texts stay 7-bit ASCII without 00",
         Message(12)
             .Set(0, std::string("a\xc2\x80"
                                 "b\x80"
                                 "c"))
             .Set(1, std::string("x\0y", 3)),
         {0x0c, 0x00, 'a', '?', 'b', '?', 'c', 0x00, 0x01, 'x', 'y', 0x00}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.mMessage.Serialize(), c.mBytes) << c.mName;
}

TEST(Tsk3Message, LinesCarryTheirColourOnlyWhenTheyHaveOne)
{
    Message message(12);
    SetLineFields(message, 0, {"Up", 0xff102030u, true});
    SetLineFields(message, 3, {"Down", 0, false});
    EXPECT_EQ(message.Serialize(), (Bytes{0x0c,
                                          0x00,
                                          'U',
                                          'p',
                                          0x00,
                                          0x01,
                                          0x01,
                                          0x00,
                                          0x02,
                                          ColourComponent(0x10),
                                          ColourComponent(0x20),
                                          ColourComponent(0x30),
                                          0x00,
                                          0x03,
                                          'D',
                                          'o',
                                          'w',
                                          'n',
                                          0x00,
                                          0x04,
                                          0x00,
                                          0x00}));
    EXPECT_EQ(ColourComponent(0), 1);
    EXPECT_EQ(ColourComponent(255), 127);
    EXPECT_EQ(ColourComponent(128), 64);
}

TEST(Tsk3Message, TypeIconsByWholeName)
{
    const std::pair<const char*, int> cases[] = {
        {"Bass", 1}, {"Brass & Winds", 2}, {"Keys", 5}, {"Vocal", 14}, {"bass", 15}, {"Bass ", 15}, {"", 15}};
    for (const auto& [name, icon] : cases)
        EXPECT_EQ(TypeIcon(name), icon) << name;
}

class ListModel : public ::testing::Test
{
protected:
    void Fill(size_t count)
    {
        mList.Clear();
        mList.mActive = false;
        for (size_t i = 0; i < count; ++i)
            mList.AddItem({"I" + std::to_string(i), {}, std::nullopt});
        mList.mActive = true;
        mSent.clear();
    }
    /// Each sent message as type, text and selection ("21 I7 s4"; "21 s2" without a line).
    std::vector<std::string> Take()
    {
        std::vector<std::string> shown;
        for (const Bytes& bytes : mSent)
        {
            std::string text = std::to_string(bytes[0]);
            size_t at = 1;
            while (at < bytes.size())
            {
                const uint8_t field = bytes[at++];
                if (field == 0)
                {
                    text += " ";
                    while (bytes[at] != 0)
                        text += static_cast<char>(bytes[at++]);
                    ++at;
                }
                else if (field == 2 && (bytes[0] == kListTitle || bytes[0] == kListTitleWithIcons))
                {
                    text += " n" + std::to_string(bytes[at] * 128 + bytes[at + 1]);
                    at += 3;
                }
                else if (field == 3)
                {
                    text += " s" + std::to_string(bytes[at] * 128 + bytes[at + 1]);
                    at += 3;
                }
                else if (field == 1)
                {
                    text += " i" + std::to_string(bytes[at]);
                    at += 2;
                }
                else
                {
                    at += 2;
                }
            }
            shown.push_back(text);
        }
        mSent.clear();
        return shown;
    }

    std::vector<Bytes> mSent;
    ListScreen<std::monostate> mList{"Types", [this](const Bytes& bytes) { mSent.push_back(bytes); }};
};

using Shown = std::vector<std::string>;

TEST_F(ListModel, AMoveSendsOnlyTheLinesComingIntoView)
{
    Fill(20);
    mList.Select(3);
    Take();
    mList.Select(4);
    EXPECT_EQ(Take(), Shown({"21 I7 s4"}));
    mList.Select(3);
    EXPECT_EQ(Take(), Shown({"22 I0 s3"}));
    mList.Select(1);
    mList.Select(2);
    EXPECT_EQ(Take(), Shown({"21 s1", "21 s2"}));
    // Up from 12 (window 9..15) to 7 (window 4..10): five lines at the top, the first carrying 7.
    mList.mSelected = 12;
    mList.Select(7);
    EXPECT_EQ(Take(), Shown({"22 I8 s7", "22 I7", "22 I6", "22 I5", "22 I4"}));
    // Seven or more lines away: the whole window again.
    mList.Select(0);
    EXPECT_EQ(Take(), Shown({"20 Types n20", "21 I0 s0", "21 I1 s0", "21 I2 s0", "21 I3 s0", "21 I4 s0",
                             "21 I5 s0", "21 I6 s0"}));
    // Beyond the last item: the last one.
    mList.mSelected = 15;
    mList.Select(40);
    EXPECT_EQ(mList.mSelected, 19u);
    EXPECT_EQ(Take(), Shown({"21 I19 s19"}));
}

TEST_F(ListModel, WindowsAndRefreshes)
{
    Fill(10);
    mList.mSelected = 7;
    mList.Select(8);
    EXPECT_EQ(Take(), Shown({"21 s8"})) << "the window already ends at the last item";

    Fill(30);
    mList.mSelected = 12;
    mList.FullRefresh();
    EXPECT_EQ(Take(), Shown({"20 Types n30", "21 I9 s12", "21 I10 s12", "21 I11 s12", "21 I12 s12",
                             "21 I13 s12", "21 I14 s12", "21 I15 s12"}));
    // Nothing while the owner rebuilds; an empty list shows its title only.
    mList.mActive = false;
    mList.FullRefresh();
    EXPECT_TRUE(Take().empty());
    mList.mActive = true;
    mList.Clear();
    mList.FullRefresh();
    EXPECT_EQ(Take(), Shown({"20 Types n0"}));
    // An item added inside the window refreshes; one below it does not.
    mList.AddItem({"A", {}, std::nullopt});
    EXPECT_EQ(Take(), Shown({"20 Types n1", "21 A s0"}));
    for (int i = 0; i < 6; ++i)
        mList.AddItem({"B", {}, std::nullopt});
    Take();
    mList.AddItem({"C", {}, std::nullopt});
    EXPECT_TRUE(Take().empty());
}

TEST_F(ListModel, SideAndItemIcons)
{
    mList.mSideIcon = 0x133;
    Fill(2);
    mList.mItems[1].mIcon = 9;
    mList.FullRefresh();
    EXPECT_EQ(Take(), Shown({"40 Types n2", "21 I0 i51 s0", "21 I1 i9 s0"}))
        << "the list's icon for a line without one (its low byte), the item's own otherwise";
    mList.mSideIcon.reset();
    mList.AddItem({"Own", {}, 4});
    EXPECT_TRUE(mList.mHasItemIcons);
    EXPECT_EQ(Take().front(), "40 Types n3");
}

} // namespace
