#include <gtest/gtest.h>

#include "SignalTestSupport.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{
namespace
{

using Testing::kWiringLogConfiguration;
using Testing::Widget;

TEST(SignatureCodesTest, CodesFollowTheSignatureTable)
{
    static_assert(SignatureCodeOf<>() == e_void_void);
    static_assert(SignatureCodeOf<int, int, int>() == e_void_int_int_int);
    static_assert(SignatureCodeOf<int, float>() == e_void_int_float);
    static_assert(SignatureCodeOf<const std::string&, int, int>() == e_void_string_int_int);
    static_assert(SignatureCodeOf<double, int>() == e_void_double_int);
    static_assert(SignatureCodeOf<const std::string&, double>() == e_void_string_double);
    EXPECT_EQ("e_void_int", SignatureDisplayName(e_void_int));
    EXPECT_EQ("e_void_double", SignatureDisplayName(e_void_double));
    EXPECT_EQ("e_void_bytes", SignatureDisplayName(e_void_bytes));
}

TEST(SignalTablesTest, RegisteredEntriesCarryTheirNameAndCode)
{
    Widget widget;
    const struct
    {
        std::string mName;
        SignatureType mCode;
        bool mSignal;
    } cases[] = {
        {"Clicked", e_void_void, true},     {"Moved", e_void_int_int, true},
        {"Named", e_void_string_int, true}, {"SetIntFloat", e_void_int_float, false},
        {"SetText", e_void_string, false},  {"SetNamedValue", e_void_string_double, false},
    };
    for (const auto& c : cases)
    {
        SignalSlotEntry entry;
        const bool found = c.mSignal ? widget.GetSignal(c.mName, entry) : widget.GetSlot(c.mName, entry);
        ASSERT_TRUE(found) << c.mName;
        EXPECT_EQ(c.mName, entry.mName);
        EXPECT_EQ(c.mCode, entry.mType) << c.mName;
    }
}

TEST(SignalTablesTest, SecondRegistrationKeepsTheFirstEntryAndWarnsOnce)
{
    Quenmar::Testing::SingletonLogCapture log(kWiringLogConfiguration);
    Widget widget;
    boost::signals2::signal<void(double)> other;
    widget.RegisterSignal<double>("Clicked", &other);
    widget.RegisterSlot<int>("Reset", std::function<void(int)>([](int) {}));

    SignalSlotEntry entry;
    ASSERT_TRUE(widget.GetSignal("Clicked", entry));
    EXPECT_EQ(e_void_void, entry.mType);
    ASSERT_TRUE(widget.GetSlot("Reset", entry));
    EXPECT_EQ(e_void_void, entry.mType);
    EXPECT_EQ(1, log.Count("internal", "warning",
                           "[RegisterSignal] signal is registered for the second time : Clicked"));
    EXPECT_EQ(
        1, log.Count("internal", "warning", "[RegisterSlot] slot is registered for the second time : Reset"));
}

TEST(SignalTablesTest, NamesAreExactAndSignalsAndSlotsDoNotCollide)
{
    Quenmar::Testing::SingletonLogCapture log(kWiringLogConfiguration);
    Widget widget;
    boost::signals2::signal<void()> sameNameAsSlot;
    widget.RegisterSignal<>("SetText", &sameNameAsSlot);
    widget.RegisterSlot<>("", std::function<void()>([] {}));

    SignalSlotEntry entry;
    EXPECT_TRUE(widget.GetSignal("SetText", entry));
    EXPECT_EQ(e_void_void, entry.mType);
    EXPECT_TRUE(widget.GetSlot("SetText", entry));
    EXPECT_EQ(e_void_string, entry.mType);
    EXPECT_TRUE(widget.GetSlot("", entry));

    entry.mName = "untouched";
    EXPECT_FALSE(widget.GetSignal("clicked", entry));
    EXPECT_FALSE(widget.GetSlot("settext", entry));
    EXPECT_EQ("untouched", entry.mName);
    EXPECT_TRUE(Testing::Logged(log, "this signal has not been created: clicked"));
    EXPECT_TRUE(Testing::Logged(log, "this slot has not been created: settext"));
}

/// Creates "Lazy" on the first request; "Liar" claims success without registering.
class LazySlots : public Slots
{
public:
    bool CreateSlot(const std::string& name) override
    {
        ++mRequests;
        if (name == "Lazy")
        {
            RegisterSlot<int>("Lazy", std::function<void(int)>([](int) {}));
            return true;
        }
        return name == "Liar";
    }
    int mRequests = 0;
};

TEST(SignalTablesTest, CreationHookRunsOnlyOnAMiss)
{
    Quenmar::Testing::SingletonLogCapture log(kWiringLogConfiguration);
    LazySlots slots;
    SignalSlotEntry entry;
    EXPECT_TRUE(slots.GetSlot("Lazy", entry));
    EXPECT_TRUE(slots.GetSlot("Lazy", entry));
    EXPECT_EQ(1, slots.mRequests);
    EXPECT_EQ(e_void_int, entry.mType);

    EXPECT_FALSE(slots.GetSlot("Liar", entry));
    EXPECT_TRUE(Testing::Logged(log, "SHOULD NEVER HAPPEN - this slot is not registered: Liar"));
    EXPECT_EQ(1, log.LinesWith("| error"));
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
