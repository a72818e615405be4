#include "Tutorials/TutorialPreSignals.h"

#include "basictools/tests/SingletonLogCapture.h"
#include "error/CException.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Quenmar::JuceQuenmarLib
{
namespace
{
using DeclarativeUI::Slots;

/// A component of the editor whose slots note each call with its arguments.
class Recorder : public Slots
{
public:
    Recorder()
    {
        Add<>("Void", [this] { Note("Void()"); });
        Add<int>("Int", [this](int a) { Note("Int(" + std::to_string(a) + ")"); });
        Add<int, int>("IntInt", [this](int a, int b) { Note("IntInt(" + Join(a, b) + ")"); });
        Add<int, float>("IntFloat", [this](int a, float b) { Note("IntFloat(" + Join(a, b) + ")"); });
        Add<const std::string&>("String", [this](const std::string& a) { Note("String(" + a + ")"); });
        Add<const std::string&, int, int>("StringIntInt", [this](const std::string& a, int b, int c)
                                          { Note("StringIntInt(" + a + "," + Join(b, c) + ")"); });
        Add<double>("Double", [this](double a) { Note("Double(" + std::to_string(a) + ")"); });
        Add<double, int>("DoubleInt", [this](double a, int b) { Note("DoubleInt(" + Join(a, b) + ")"); });
        Add<const std::string&, double>("StringDouble",
                                        [this](const std::string&, double) { Note("never"); });
        Add<int>("Throws",
                 [](int kind)
                 {
                     if (kind == 0)
                         throw std::runtime_error("slot failed");
                     throw kind; // something that is no std::exception
                 });
    }
    ~Recorder() override { EndConnections(); }

    std::vector<std::string> mCalls;

private:
    template <class... Args, class Function> void Add(const char* name, Function function)
    {
        RegisterSlot<Args...>(name, std::function<void(Args...)>(function));
    }
    template <class A, class B> static std::string Join(A a, B b)
    {
        return std::to_string(a) + "," + std::to_string(b);
    }
    void Note(const std::string& call) { mCalls.push_back(call); }
};

/// The owner of the pre-signals, as the tutorial action is: its own signal
/// table holds them, made on request through its creation hook.
class PreSignalOwner : public DeclarativeUI::Signals
{
public:
    explicit PreSignalOwner(TutorialPreSignals::SlotsLookup lookup) : mPreSignals(*this, std::move(lookup)) {}
    bool CreateSignal(const std::string& name) override { return mPreSignals.CreateSignal(name); }
    bool SendPreSignal(const PreSignal& entry) { return mPreSignals.SendPreSignal(entry); }

private:
    TutorialPreSignals mPreSignals;
};

class TutorialPreSignalsTest : public ::testing::Test
{
protected:
    std::vector<std::string> Errors() const
    {
        std::vector<std::string> errors;
        for (const std::string& message : mLog.Messages())
            if (const std::size_t at = message.find("Tutorials - "); at != std::string::npos)
                errors.push_back(message.substr(at));
        return errors;
    }

    Testing::SingletonLogCapture mLog;
    Recorder mPanel;
    PreSignalOwner mSignals{[this](const std::string& name) -> Slots&
                            {
                                if (name != "Panel")
                                    QUENMAR_THROW("'" + name + "' not found in components and actions.");
                                return mPanel;
                            }};
};

TEST_F(TutorialPreSignalsTest, ArgumentsAreConvertedToTheSlotsSignature)
{
    struct SendCase
    {
        std::string mSlot;
        std::string mValue;
        bool mSent;
        std::vector<std::string> mCalls;
        std::vector<std::string> mErrors;
    };
    const std::string noSend = "Tutorials - [SendPreSignal] Couldn't send signal toPanel";
    const SendCase cases[] = {
        {"Void", "whatever|it|says", true, {"Void()"}, {}},
        {"Int", "7|8", true, {"Int(7)"}, {}},
        {"Int", "12px", true, {"Int(12)"}, {}},
        {"Int", "", false, {}, {noSend}},
        {"Int",
         "abc",
         false,
         {},
         {"Tutorials - [SendPreSignal] Slot destination doesn't exist invalid stoi argument"}},
        {"Int",
         "99999999999",
         false,
         {},
         {"Tutorials - [SendPreSignal] Slot destination doesn't exist stoi argument out of range"}},
        {"IntInt", "3|4", true, {"IntInt(3,4)"}, {}},
        {"IntInt", "3||4", true, {"IntInt(3,4)"}, {}},
        {"IntInt", "3", false, {}, {noSend}},
        {"IntInt", "1|2|3", false, {}, {noSend}},
        {"IntFloat", "1|0.5", true, {"IntFloat(1,0.500000)"}, {}},
        {"String", "a|b", true, {"String(a|b)"}, {}},
        {"String", "", true, {"String()"}, {}},
        {"StringIntInt", "x|1|2", true, {"StringIntInt(x,1,2)"}, {}},
        {"Double", "", false, {}, {noSend}},
        {"Double", "2.5|9", true, {"Double(2.500000)"}, {}},
        {"DoubleInt",
         "x|1",
         false,
         {},
         {"Tutorials - [SendPreSignal] Slot destination doesn't exist invalid stod argument"}},
        {"StringDouble", "a|1", true, {}, {}},
        {"Nope", "", false, {}, {"Tutorials - [SendPreSignal] slot doesn't exist : Nope"}},
    };
    for (const SendCase& c : cases)
    {
        mPanel.mCalls.clear();
        const std::size_t before = Errors().size();
        EXPECT_EQ(mSignals.SendPreSignal({"Panel", c.mSlot, c.mValue}), c.mSent)
            << c.mSlot << " " << c.mValue;
        EXPECT_EQ(mPanel.mCalls, c.mCalls) << c.mSlot << " " << c.mValue;
        std::vector<std::string> errors = Errors();
        errors.erase(errors.begin(), errors.begin() + static_cast<std::ptrdiff_t>(before));
        EXPECT_EQ(errors, c.mErrors) << c.mSlot << " " << c.mValue;
    }
}

TEST_F(TutorialPreSignalsTest, EachSendConnectsFiresOnceAndDisconnects)
{
    EXPECT_TRUE(mSignals.SendPreSignal({"Panel", "Int", "1"}));
    EXPECT_TRUE(mSignals.SendPreSignal({"Panel", "Int", "2"})) << "the pre-signal made first is used again";
    EXPECT_TRUE(mSignals.GetConnections().empty()) << "no connection is left between sends";
    EXPECT_EQ(mPanel.mCalls, (std::vector<std::string>{"Int(1)", "Int(2)"}));
    EXPECT_FALSE(mSignals.SendPreSignal({"Panel", "Int", "bad"}));
    EXPECT_TRUE(mSignals.GetConnections().empty()) << "a failed send leaves no connection";
}

TEST_F(TutorialPreSignalsTest, AnyExceptionOfTheSlotIsLoggedAndLeavesNoConnection)
{
    const struct
    {
        const char* mValue;
        const char* mLine;
    } cases[] = {
        {"0", "Tutorials - [SendPreSignal] Slot destination doesn't exist slot failed"},
        {"1", "Tutorials - [SendPreSignal] Slot destination doesn't exist unknown exception"},
    };
    for (const auto& c : cases)
    {
        const std::size_t before = Errors().size();
        EXPECT_FALSE(mSignals.SendPreSignal({"Panel", "Throws", c.mValue})) << c.mValue;
        EXPECT_TRUE(mSignals.GetConnections().empty()) << c.mValue;
        ASSERT_EQ(Errors().size(), before + 1) << c.mValue;
        EXPECT_EQ(Errors().back().rfind(c.mLine, 0), 0u) << Errors().back();
    }
}

TEST_F(TutorialPreSignalsTest, AnUnknownDestinationIsLogged)
{
    EXPECT_FALSE(mSignals.SendPreSignal({"Ghost", "Void", ""}));
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(
        Errors()[0].rfind("Tutorials - [SendPreSignal] Slot destination doesn't exist 'Ghost' not found in "
                          "components and actions.",
                          0),
        0u)
        << Errors()[0];
    EXPECT_FALSE(mSignals.CreateSignal("__Internal_PreActionbytes"));
    EXPECT_TRUE(mSignals.CreateSignal("__Internal_PreActiondouble_int"));
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib
