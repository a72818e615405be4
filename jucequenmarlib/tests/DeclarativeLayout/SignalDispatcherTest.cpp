#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "../DeclarativeSignals/SignalTestSupport.h"
#include "DeclarativeUI/Layout/SignalDispatcher.h"
#include "DeclarativeCore/SignalConnector.h"

namespace Quenmar::JuceQuenmarLib
{
namespace
{

using DeclarativeUI::SignalConnector;
using DeclarativeUI::Signals;
using DeclarativeUI::Slots;

/// A child that records every call of its slots, prefixed with its name.
class Child : public Slots
{
public:
    Child(std::string name, std::vector<std::string>& calls) : mName(std::move(name)), mCalls(calls)
    {
        RegisterSlot<>("V", std::function<void()>([this] { Note("()"); }));
        RegisterSlot<int>("I",
                          std::function<void(int)>([this](int v) { Note("(" + std::to_string(v) + ")"); }));
        RegisterSlot<int, int>("II", std::function<void(int, int)>(
                                         [this](int a, int b)
                                         { Note("(" + std::to_string(a) + "," + std::to_string(b) + ")"); }));
        RegisterSlot<const std::string&>("S", std::function<void(const std::string&)>(
                                                  [this](const std::string& s) { Note("(" + s + ")"); }));
        RegisterSlot<const std::string&, int>("SI", std::function<void(const std::string&, int)>(
                                                        [this](const std::string& s, int v)
                                                        { Note("(" + s + "," + std::to_string(v) + ")"); }));
        RegisterSlot<double>("D",
                             std::function<void(double)>([this](double d) { Note("(" + Text(d) + ")"); }));
        RegisterSlot<double, double>(
            "DD", std::function<void(double, double)>([this](double a, double b)
                                                      { Note("(" + Text(a) + "," + Text(b) + ")"); }));
        RegisterSlot<double, int>(
            "DI", std::function<void(double, int)>([this](double a, int b)
                                                   { Note("(" + Text(a) + "," + std::to_string(b) + ")"); }));
    }
    ~Child() override { EndConnections(); }

private:
    static std::string Text(double v)
    {
        std::ostringstream out;
        out << v;
        return out.str();
    }
    void Note(const std::string& call) { mCalls.push_back(mName + call); }

    std::string mName;
    std::vector<std::string>& mCalls;
};

/// Calls a slot of the dispatcher by name through a connected signal.
class Caller : public Signals
{
public:
    Caller()
    {
        RegisterSignal<>("v", &mV);
        RegisterSignal<int>("i", &mI);
        RegisterSignal<int, int>("ii", &mII);
        RegisterSignal<const std::string&>("s", &mS);
        RegisterSignal<const std::string&, int>("si", &mSI);
        RegisterSignal<double>("d", &mD);
        RegisterSignal<double, double>("dd", &mDD);
    }
    boost::signals2::signal<void()> mV;
    boost::signals2::signal<void(int)> mI;
    boost::signals2::signal<void(int, int)> mII;
    boost::signals2::signal<void(const std::string&)> mS;
    boost::signals2::signal<void(const std::string&, int)> mSI;
    boost::signals2::signal<void(double)> mD;
    boost::signals2::signal<void(double, double)> mDD;
};

class SignalDispatcherTest : public ::testing::Test
{
protected:
    Quenmar::Testing::SingletonLogCapture mLog{DeclarativeUI::Testing::kWiringLogConfiguration};
    std::vector<std::string> mCalls;
    Child mA{"a", mCalls};
    Child mB{"b", mCalls};
    Child mC{"c", mCalls};
    Caller mCaller;

    /// A dispatcher of the mode over the given (slot table, slot spec) children, set up.
    std::unique_ptr<SignalDispatcher> Make(const std::string& mode,
                                           std::vector<std::pair<Slots*, std::string>> children,
                                           int generated = 0, std::vector<std::string> arguments = {})
    {
        auto dispatcher = std::make_unique<SignalDispatcher>("disp", mode, generated, std::move(arguments));
        int n = 0;
        for (auto& [slots, spec] : children)
            dispatcher->AddTarget(slots, "t" + std::to_string(n++), spec);
        dispatcher->GenerateSlots();
        return dispatcher;
    }
    /// Connects a caller signal to a dispatcher slot.
    void Wire(SignalDispatcher& dispatcher, const std::string& signal, const std::string& slot)
    {
        ASSERT_TRUE(SignalConnector(mCaller, dispatcher).Connect(signal, slot)) << slot;
    }
};

TEST_F(SignalDispatcherTest, ChildrenWithATargetAreNumberedAndConnected)
{
    auto dispatcher = Make("SignalAllInt", {{&mA, "I"}, {nullptr, ""}, {&mC, "II($1, 5)"}});
    DeclarativeUI::SignalSlotEntry entry;
    EXPECT_TRUE(dispatcher->GetSignal("__1", entry));
    EXPECT_TRUE(dispatcher->GetSignal("__2", entry));
    EXPECT_EQ(DeclarativeUI::e_void_int, entry.mType);
    EXPECT_FALSE(dispatcher->GetSignal("__3", entry));
    Wire(*dispatcher, "i", "SignalAllInt");
    mCaller.mI(4);
    EXPECT_EQ((std::vector<std::string>{"a(4)", "c(4,5)"}), mCalls);
}

TEST_F(SignalDispatcherTest, AFailedChildConnectionIsLoggedAndThrowsAfterAllWereTried)
{
    auto dispatcher =
        std::make_unique<SignalDispatcher>("disp", "SignalAllInt", 0, std::vector<std::string>{});
    dispatcher->AddTarget(&mA, "ta", "S");
    dispatcher->AddTarget(&mB, "tb", "I");
    try
    {
        dispatcher->GenerateSlots();
        FAIL() << "no exception";
    }
    catch (const CException& error)
    {
        EXPECT_EQ(
            0u,
            std::string(error.what()).find("SignalDispatcher disp: failed to connect to children slots."));
    }
    EXPECT_TRUE(DeclarativeUI::Testing::Logged(
        mLog, "SignalDispatcher disp: Can't connect SignalAllInt to slot S of component ta"));
    EXPECT_EQ(nullptr, dispatcher->GetChildren()[0].mSignal);
    EXPECT_NE(nullptr, dispatcher->GetChildren()[1].mSignal);
}

TEST_F(SignalDispatcherTest, TransferModesReachOneChildByIndex)
{
    auto ints = Make("TransfertIntToChildren", {{&mA, "I"}, {&mB, "I"}, {&mC, "I"}});
    Wire(*ints, "ii", "TransfertIntToChildren");
    mCaller.mII(7, 2);
    mCaller.mII(7, 3);
    mCaller.mII(7, -1);
    EXPECT_EQ(std::vector<std::string>{"c(7)"}, mCalls);
    EXPECT_EQ(1, mLog.Count("gui", "error", "The SignalDispatcher disp doesnt have children index 3"));
    EXPECT_EQ(1, mLog.Count("gui", "error", "The SignalDispatcher disp doesnt have children index -1"));

    mCalls.clear();
    auto voids = Make("TransfertVoidToChildren", {{&mA, "V"}, {&mB, "I(9)"}});
    Wire(*voids, "i", "TransfertVoidToChildren");
    mCaller.mI(1);
    mCaller.mI(0);
    auto texts = Make("TransfertStringToChildren", {{&mA, "S"}, {&mB, "SI($1, 1)"}});
    Wire(*texts, "si", "TransfertStringToChildren");
    mCaller.mSI("x", 1);
    EXPECT_EQ((std::vector<std::string>{"b(9)", "a()", "b(x,1)"}), mCalls);
}

TEST_F(SignalDispatcherTest, SignalAllModesStoreTheLastValueAndReemitIt)
{
    const struct
    {
        const char* mMode;
        const char* mSignal;
        const char* mSlot;
        std::function<void(Caller&)> mEmit;
        std::string mCall;
    } cases[] = {
        {"SignalAllInt", "i", "I", [](Caller& c) { c.mI(3); }, "(3)"},
        {"SignalAllString", "s", "S", [](Caller& c) { c.mS("t"); }, "(t)"},
        {"SignalAllStringInt", "si", "SI", [](Caller& c) { c.mSI("t", 2); }, "(t,2)"},
        {"SignalAllDoubleDouble", "dd", "DD", [](Caller& c) { c.mDD(0.5, 1.5); }, "(0.5,1.5)"},
        {"SignalAllDouble", "d", "D", [](Caller& c) { c.mD(0.25); }, "(0.25)"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mMode);
        mCalls.clear();
        Caller caller;
        auto dispatcher = Make(c.mMode, {{&mA, c.mSlot}, {&mB, c.mSlot}});
        ASSERT_TRUE(SignalConnector(caller, *dispatcher).Connect("v", "Reemit"));
        ASSERT_TRUE(SignalConnector(caller, *dispatcher).Connect(c.mSignal, c.mMode));
        caller.mV(); // nothing received yet: nothing to re-emit
        EXPECT_TRUE(mCalls.empty());
        c.mEmit(caller);
        // Disabled: the value is stored but not sent.
        ASSERT_TRUE(SignalConnector(caller, *dispatcher).Connect("i", "Enable"));
        if (std::string(c.mSignal) == "i")
            continue; // "i" feeds both the mode and Enable here
        caller.mI(0);
        caller.mV();
        caller.mI(1);
        caller.mV();
        EXPECT_EQ((std::vector<std::string>{"a" + c.mCall, "b" + c.mCall, "a" + c.mCall, "b" + c.mCall}),
                  mCalls);
    }
}

TEST_F(SignalDispatcherTest, EnableSilencesEveryEmissionButStoresValues)
{
    auto dispatcher = Make("SignalAllInt", {{&mA, "I"}});
    Caller enable;
    ASSERT_TRUE(SignalConnector(enable, *dispatcher).Connect("i", "Enable"));
    Wire(*dispatcher, "i", "SignalAllInt");
    Wire(*dispatcher, "v", "Reemit");
    enable.mI(0);
    mCaller.mI(5);
    mCaller.mV();
    EXPECT_TRUE(mCalls.empty());
    EXPECT_FALSE(dispatcher->IsEnabled());
    enable.mI(2);
    mCaller.mV();
    EXPECT_EQ(std::vector<std::string>{"a(5)"}, mCalls);
}

TEST_F(SignalDispatcherTest, AddIndexModesAppendTheGeneratedSlotsIndex)
{
    auto voids = Make("Void_AddIdx", {{&mA, "I"}}, 3);
    auto texts = Make("String_AddIdx", {{&mB, "SI"}}, 2);
    auto doubles = Make("Double_AddIdx", {{&mC, "DI"}}, 2);
    Wire(*voids, "v", "Void_AddIdx_2");
    Wire(*texts, "s", "String_AddIdx_1");
    Wire(*doubles, "d", "Double_AddIdx_0");
    mCaller.mV();
    mCaller.mS("q");
    mCaller.mD(0.5);
    EXPECT_EQ((std::vector<std::string>{"a(2)", "b(q,1)", "c(0.5,0)"}), mCalls);
    DeclarativeUI::SignalSlotEntry entry;
    EXPECT_FALSE(voids->GetSlot("Void_AddIdx_3", entry));
    EXPECT_THROW(Make("Void_AddIdx", {{&mA, "I"}, {&mB, "I"}}, 1), CException);
}

TEST_F(SignalDispatcherTest, ReindexModesMapTheIndexThroughTheArgumentList)
{
    const std::vector<std::string> arguments{"5", "_", "12x"};
    auto plain = Make("ReindexVoid", {{&mA, "I"}}, 0, arguments);
    Wire(*plain, "i", "ReindexVoid");
    for (int index : {0, 1, 2, 3, -1})
        mCaller.mI(index);
    EXPECT_EQ((std::vector<std::string>{"a(5)", "a(12)"}), mCalls);
    EXPECT_EQ(1,
              mLog.Count("gui", "error", "Index 3 out of range for SignalDispatcher disp in Reindex mode."));
    EXPECT_EQ(
        1, mLog.Count("gui", "error",
                      "Index 18446744073709551615 out of range for SignalDispatcher disp in Reindex mode."));

    mCalls.clear();
    Caller second;
    auto first = Make("ReindexInt1", {{&mA, "II"}}, 0, arguments);
    auto last = Make("ReindexInt2", {{&mB, "II"}}, 0, arguments);
    auto text = Make("ReindexString", {{&mC, "SI"}}, 0, arguments);
    ASSERT_TRUE(SignalConnector(mCaller, *first).Connect("ii", "ReindexInt1"));
    ASSERT_TRUE(SignalConnector(second, *last).Connect("ii", "ReindexInt2"));
    Wire(*text, "si", "ReindexString");
    mCaller.mII(0, 9);
    second.mII(9, 0);
    mCaller.mSI("w", 2);
    mCaller.mII(7, 9);
    EXPECT_EQ((std::vector<std::string>{"a(5,9)", "b(9,5)", "c(w,12)"}), mCalls);
    EXPECT_EQ(1, mLog.Count("gui", "error",
                            "Index 7 out of range for SignalDispatcher disp in Reindex_IdxFirst mode."));
}

TEST_F(SignalDispatcherTest, DropModesCallTheFirstChildWithoutArguments)
{
    for (const auto& [mode, signal] : std::vector<std::pair<std::string, std::string>>{
             {"DropInt", "i"}, {"DropIntInt", "ii"}, {"DropString", "s"}, {"DropStringInt", "si"}})
    {
        SCOPED_TRACE(mode);
        mCalls.clear();
        Caller caller;
        auto dispatcher = Make(mode, {{&mA, "V"}});
        ASSERT_TRUE(SignalConnector(caller, *dispatcher).Connect(signal, mode));
        caller.mI(1);
        caller.mII(1, 2);
        caller.mS("x");
        caller.mSI("x", 1);
        EXPECT_EQ(std::vector<std::string>{"a()"}, mCalls);
    }
}

TEST_F(SignalDispatcherTest, LogicModesEmitOnChangesOfTheCombination)
{
    auto both = Make("And", {{&mA, "I"}}, 2);
    auto either = Make("OrVoid", {{&mB, "V"}}, 2);
    Caller first;
    Caller second;
    ASSERT_TRUE(SignalConnector(first, *both).Connect("i", "And_0"));
    ASSERT_TRUE(SignalConnector(second, *both).Connect("i", "AndNot_1"));
    ASSERT_TRUE(SignalConnector(first, *either).Connect("ii", "Or_0($1)"));
    first.mI(1);  // 1 and not(0)... input 1 is 0 until set: false, first evaluation
    second.mI(0); // not 0 = 1: true
    second.mI(0); // unchanged: nothing
    second.mI(1); // false
    first.mII(0, 0);
    first.mII(1, 0); // or becomes true: one void emission
    first.mII(1, 0);
    EXPECT_EQ((std::vector<std::string>{"a(0)", "a(1)", "a(0)", "b()"}), mCalls);
}

TEST_F(SignalDispatcherTest, AnUnknownModeOrUselessArgumentsFailTheSetUp)
{
    EXPECT_THROW(Make("Teleport", {{&mA, "I"}}), CException);
    EXPECT_THROW(Make("SignalAllInt", {{&mA, "I"}}, 0, {"1"}), CException);
    try
    {
        Make("Teleport", {});
    }
    catch (const CException& error)
    {
        EXPECT_EQ(0u,
                  std::string(error.what()).find("The SignalDispatcher disp cannot handle slot Teleport"));
    }
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib
