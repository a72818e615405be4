#include <gtest/gtest.h>

#include "SignalTestSupport.h"
#include "DeclarativeCore/SignalConnector.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{
namespace
{

using Testing::kWiringLogConfiguration;
using Testing::Widget;

class SignalConnectorTest : public ::testing::Test
{
protected:
    Quenmar::Testing::SingletonLogCapture mLog{kWiringLogConfiguration};
    Widget mSource;
    Widget mDestination;

    bool Connect(const std::string& signal, const std::string& slot)
    {
        return SignalConnector(mSource, mDestination).Connect(signal, slot);
    }
    bool Disconnect(const std::string& signal, const std::string& slot)
    {
        return SignalConnector(mSource, mDestination).Disconnect(signal, slot);
    }
    /// Emits every signal of the source once with fixed arguments.
    void EmitAll()
    {
        mSource.mClicked();
        mSource.mIntChanged(7);
        mSource.mMoved(3, 4);
        mSource.mTriple(1, 2, 3);
        mSource.mTextChanged("hello");
        mSource.mValueChanged(0.5);
        mSource.mNamed("gain", 9);
    }
};

TEST_F(SignalConnectorTest, ConnectionsCallTheirSlotsWithTheChosenArguments)
{
    const struct
    {
        std::string mSignal;
        std::string mSlot;
        std::vector<std::string> mCalls;
    } cases[] = {
        {"IntChanged", "SetInt", {"SetInt(7)"}},
        {"ValueChanged", "SetValue", {"SetValue(0.5)"}},
        {"TextChanged", "SetText", {"SetText(hello)"}},
        // An empty list drops the signal's arguments; blanks count as empty.
        {"IntChanged", "Reset()", {"Reset()"}},
        {"Moved", "Reset( )", {"Reset()"}},
        {"Moved", "Swap($2, $1)", {"Swap(4,3)"}},
        {"Triple", "Swap($3,$3)", {"Swap(3,3)"}},
        {"Clicked", "SetIntFloat(-2, 1.5)", {"SetIntFloat(-2,1.5)"}},
        {"Named", "SetNamedValue($1, 2.25)", {"SetNamedValue(gain,2.25)"}},
        {"Clicked", "SetText('a, b')", {"SetText(a, b)"}},
        {"Clicked", "SetText(`it's`)", {"SetText(it's)"}},
        // Leading blanks and a numeric prefix are accepted, as by std::stoi.
        {"Clicked", "SetInt(12abc)", {"SetInt(12)"}},
        {"Clicked", "SetValue(1e3)", {"SetValue(1000)"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mSignal + " -> " + c.mSlot);
        Widget source;
        Widget destination;
        ASSERT_TRUE(SignalConnector(source, destination).Connect(c.mSignal, c.mSlot));
        source.mClicked();
        source.mIntChanged(7);
        source.mMoved(3, 4);
        source.mTriple(1, 2, 3);
        source.mTextChanged("hello");
        source.mValueChanged(0.5);
        source.mNamed("gain", 9);
        EXPECT_EQ(c.mCalls, destination.Calls());
    }
}

TEST_F(SignalConnectorTest, RefusedConnectionsLogTheirReasonAndRecordNothing)
{
    const struct
    {
        std::string mSignal;
        std::string mSlot;
        std::string mMessage;
    } cases[] = {
        {"IntChanged", "SetValue",
         "[CheckConnection] The signal type e_void_int is not compatible with the slot type e_void_double"},
        {"IntChanged", "Reset",
         "The signal type e_void_int is not compatible with the slot type e_void_void"},
        {"Nope", "SetInt", "[CheckConnection] The signal Nope does not exist in this component"},
        {"IntChanged", "Nope", "[CheckConnection] The slot Nope does not exist in this component"},
        {"Nope", "SetInt(1)", "[ConnectWithAdapter] The signal Nope does not exist in this component"},
        {"IntChanged", "Set)", " Bad slot name 'Set)' : Missing parenthesis."},
        {"IntChanged", "SetInt(", "The slot SetInt( does not exist in this component"},
        {"IntChanged", "Nope(1)", "[ConnectWithAdapter] The slot Nope does not exist in this component"},
        {"IntChanged", "SetText(a(b))",
         "Bad value a(b) for argument 1 of slot SetText: Strings need to be between "
         "single quotes ' or back quotes `."},
        {"IntChanged", "Swap(,1)", "Bad argument list: Swap(,1): missing argument before comma."},
        {"IntChanged", "Swap(1,)", "Bad argument list: Swap(1,): missing argument after last comma"},
        {"IntChanged", "Swap(1, )", "Bad argument list: Swap(1,): missing argument after last comma"},
        {"IntChanged", "Swap(1 2)", "Bad argument list: Swap(1 2): missing comma after 1"},
        {"IntChanged", "SetText('abc)", "Bad argument list: SetText('abc): mismatched ' quote."},
        {"IntChanged", "Swap(1)", "Bad number of arguments for slot Swap. Expected 2, got 1."},
        {"IntChanged", "Swap($1,$2)",
         "Can't connect argument $2 of signal IntChanged to argument 2 of slot Swap: "
         "signal has 1 arguments."},
        {"IntChanged", "SetValue($1)",
         "Can't connect argument $1 of signal IntChanged to argument 1 of slot "
         "SetValue: not the same type"},
        {"IntChanged", "SetInt(x)",
         "Bad value 'x' for argument 1 of slot SetInt. Expected a int.\n(exception: "
         "invalid stoi argument)"},
        {"IntChanged", "SetInt(99999999999)",
         "Bad value '99999999999' for argument 1 of slot SetInt. Expected a "
         "int.\n(exception: stoi argument out of range)"},
        {"IntChanged", "SetIntFloat(1, 1e39)",
         "Bad value '1e39' for argument 2 of slot SetIntFloat. Expected a "
         "float.\n(exception: stof argument out of range)"},
        {"IntChanged", "SetValue(abc)",
         "Bad value 'abc' for argument 1 of slot SetValue. Expected a double."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mSignal + " -> " + c.mSlot);
        EXPECT_FALSE(Connect(c.mSignal, c.mSlot));
        EXPECT_TRUE(Testing::Logged(mLog, c.mMessage));
    }
    EXPECT_TRUE(mSource.GetConnections().empty());
    EmitAll();
    EXPECT_TRUE(mDestination.Calls().empty());
}

TEST_F(SignalConnectorTest, AQuotedTokenKeepsItsCommasAndTheTokenizerReportsViews)
{
    std::string_view list = "'a, b' , `c'd`,3   ";
    std::vector<std::string_view> tokens;
    ASSERT_TRUE(SignalConnector::TokenizeAdapterArgs(list, tokens, "Slot"));
    EXPECT_EQ((std::vector<std::string_view>{"'a, b'", "`c'd`", "3"}), tokens);
    EXPECT_EQ("'a, b' , `c'd`,3", list);
}

TEST_F(SignalConnectorTest, ASignalAndSlotPairIsConnectedOnceWhateverTheArgumentList)
{
    ASSERT_TRUE(Connect("IntChanged", "SetInt"));
    EXPECT_FALSE(Connect("IntChanged", "SetInt"));
    EXPECT_FALSE(Connect("IntChanged", "SetInt(5)"));
    EXPECT_EQ(2, mLog.Count("internal", "error",
                            "[SignalConnector::Connect] connection already exists IntChanged"));
    mSource.mIntChanged(1);
    EXPECT_EQ(std::vector<std::string>{"SetInt(1)"}, mDestination.Calls());

    // Undone under any argument list of the same slot; connectable again.
    EXPECT_TRUE(Disconnect("IntChanged", "SetInt(whatever)"));
    mSource.mIntChanged(2);
    EXPECT_EQ(std::vector<std::string>{"SetInt(1)"}, mDestination.Calls());
    EXPECT_TRUE(Connect("IntChanged", "SetInt(5)"));
    mSource.mIntChanged(3);
    EXPECT_EQ((std::vector<std::string>{"SetInt(1)", "SetInt(5)"}), mDestination.Calls());
}

TEST_F(SignalConnectorTest, DisconnectOfANeverConnectedPairFails)
{
    EXPECT_FALSE(Disconnect("IntChanged", "SetInt"));
    EXPECT_EQ(1, mLog.Count("internal", "error",
                            "[SignalConnector::Disconnect] connection does not exist IntChanged"));
    EXPECT_FALSE(Disconnect("Nope", "SetInt"));
    EXPECT_TRUE(Testing::Logged(mLog, "The signal Nope does not exist in this component"));
}

TEST_F(SignalConnectorTest, AConnectionEndedThroughTheLibraryCanBeMadeAgain)
{
    ASSERT_TRUE(Connect("IntChanged", "SetInt"));
    mSource.mIntChanged.disconnect_all_slots();
    EXPECT_TRUE(Connect("IntChanged", "SetInt"));
    EXPECT_EQ(1u, mSource.GetConnections().size());
    EXPECT_TRUE(Disconnect("IntChanged", "SetInt"));
    ASSERT_TRUE(Connect("IntChanged", "SetInt"));
    mSource.mIntChanged.disconnect_all_slots();
    EXPECT_TRUE(Disconnect("IntChanged", "SetInt"));
}

TEST_F(SignalConnectorTest, SlotsAreCalledInConnectionOrder)
{
    auto calls = std::make_shared<std::vector<std::string>>();
    Widget first(calls);
    Widget second(calls);
    ASSERT_TRUE(SignalConnector(mSource, mDestination).Connect("IntChanged", "SetInt"));
    ASSERT_TRUE(SignalConnector(mSource, first).Connect("IntChanged", "SetInt(1)"));
    ASSERT_TRUE(SignalConnector(mSource, second).Connect("IntChanged", "SetInt(2)"));
    ASSERT_TRUE(SignalConnector(mSource, first).Connect("IntChanged", "Reset()"));
    mSource.mIntChanged(0);
    EXPECT_EQ(std::vector<std::string>{"SetInt(0)"}, mDestination.Calls());
    EXPECT_EQ((std::vector<std::string>{"SetInt(1)", "SetInt(2)", "Reset()"}), *calls);
}

TEST_F(SignalConnectorTest, ADestroyedDestinationIsNeverCalled)
{
    auto calls = std::make_shared<std::vector<std::string>>();
    {
        Widget doomed(calls);
        ASSERT_TRUE(SignalConnector(mSource, doomed).Connect("IntChanged", "SetInt"));
        ASSERT_TRUE(SignalConnector(mSource, doomed).Connect("Moved", "Swap($2,$1)"));
        mSource.mIntChanged(1);
    }
    // A new destination is likely to reuse the address of the old one.
    Widget successor(calls);
    mSource.mIntChanged(2);
    mSource.mMoved(5, 6);
    EXPECT_EQ(std::vector<std::string>{"SetInt(1)"}, *calls);
    EXPECT_EQ(0u, mSource.mIntChanged.num_slots());
    EXPECT_EQ(0u, mSource.mMoved.num_slots());
    // The pair is connectable again, into the live object.
    EXPECT_TRUE(SignalConnector(mSource, successor).Connect("IntChanged", "SetInt"));
    mSource.mIntChanged(3);
    EXPECT_EQ((std::vector<std::string>{"SetInt(1)", "SetInt(3)"}), *calls);
}

TEST_F(SignalConnectorTest, AnEndedDestinationIsSkippedEvenDuringAnEmission)
{
    auto calls = std::make_shared<std::vector<std::string>>();
    Widget ending(calls);
    Widget killer;
    // The first slot ends the second destination while the signal is running.
    killer.RegisterSlot<int>("EndOther",
                             std::function<void(int)>([&ending](int) { ending.EndConnections(); }));
    ASSERT_TRUE(SignalConnector(mSource, killer).Connect("IntChanged", "EndOther"));
    ASSERT_TRUE(SignalConnector(mSource, ending).Connect("IntChanged", "SetInt"));
    mSource.mIntChanged(1);
    EXPECT_TRUE(calls->empty());
    EXPECT_FALSE(SignalConnector(mSource, ending).Connect("Moved", "Swap"));
    EXPECT_TRUE(Testing::Logged(mLog, "[SignalConnector::Connect] destination has ended Moved"));
}

TEST_F(SignalConnectorTest, AnExceptionInASlotIsLoggedAndLaterSlotsStillRun)
{
    ASSERT_TRUE(Connect("Clicked", "Throw"));
    ASSERT_TRUE(Connect("Clicked", "Reset"));
    ASSERT_TRUE(Connect("IntChanged", "Throw()"));
    EXPECT_NO_THROW(mSource.mClicked());
    EXPECT_NO_THROW(mSource.mIntChanged(4));
    EXPECT_EQ(std::vector<std::string>{"Reset()"}, mDestination.Calls());
    EXPECT_EQ(2, mLog.Count("gui", "error", "Slot Throw raised an exception: slot failed on purpose"));
}

TEST_F(SignalConnectorTest, TheSourceTableRecordsConnectionsUnderBothNames)
{
    ASSERT_TRUE(Connect("Moved", "Swap($1,$2)"));
    ASSERT_EQ(1u, mSource.GetConnections().size());
    const ConnectionKey& key = mSource.GetConnections().begin()->first;
    EXPECT_EQ(&mSource, static_cast<const Widget*>(key.mSource));
    EXPECT_EQ("Moved", key.mSignalName);
    EXPECT_EQ(&mDestination, static_cast<const Widget*>(key.mDestination));
    EXPECT_EQ("Swap", key.mSlotName);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
