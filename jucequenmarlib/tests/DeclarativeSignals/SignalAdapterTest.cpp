#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "SignalTestSupport.h"
#include "DeclarativeCore/SignalAdapters/SignalAdapter.h"
#include "DeclarativeCore/SignalConnector.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{
namespace
{

using SignalAdapters::ArgKind;
using SignalAdapters::ArgKindOf;
using Testing::kWiringLogConfiguration;

constexpr std::size_t kCodes = kConnectableSignatureCount;

// ---- One object with a signal "Sig<code>" and a slot "Slot<code>" of every signature --------

std::string Text(int v)
{
    return std::to_string(v);
}
std::string Text(float v)
{
    std::ostringstream out;
    out << v;
    return "f" + out.str();
}
std::string Text(double v)
{
    std::ostringstream out;
    out << v;
    return "d" + out.str();
}
std::string Text(const std::string& v)
{
    return "'" + v + "'";
}

template <class... Args> std::string JoinTexts(const Args&... args)
{
    std::string joined;
    ((joined += (joined.empty() ? "" : ",") + Text(args)), ...);
    return "(" + joined + ")";
}

/// The value a signal passes at position (from 1) for a type: distinct per position.
template <class T> std::decay_t<T> SignalValue(int position)
{
    using D = std::decay_t<T>;
    if constexpr (std::is_same_v<D, int>)
        return 10 + position;
    else if constexpr (std::is_same_v<D, float>)
        return static_cast<float>(position) + 0.5f;
    else if constexpr (std::is_same_v<D, double>)
        return position + 0.25;
    else
        return "s" + std::to_string(position);
}

template <class Sig> struct SignatureInfo;
template <class... Args> struct SignatureInfo<Signature<Args...>>
{
    using Signal = boost::signals2::signal<void(Args...)>;
    static std::vector<ArgKind> Kinds() { return {ArgKindOf<Args>()...}; }
    template <std::size_t... I> static void EmitWith(Signal& signal, std::index_sequence<I...>)
    {
        signal(SignalValue<Args>(static_cast<int>(I) + 1)...);
    }
    static void Emit(Signal& signal) { EmitWith(signal, std::index_sequence_for<Args...>()); }
    static std::vector<std::string> ValueTexts()
    {
        std::vector<std::string> texts;
        int position = 0;
        ((texts.push_back(Text(SignalValue<Args>(++position)))), ...);
        return texts;
    }
};

template <std::size_t... I>
auto MakeSignals(std::index_sequence<I...>)
    -> std::tuple<typename SignatureInfo<SignatureOfCode<I>>::Signal...>;
using AllSignals = decltype(MakeSignals(std::make_index_sequence<kCodes>()));

class EveryShape : public Signals, public Slots
{
public:
    EveryShape() { RegisterAll(std::make_index_sequence<kCodes>()); }
    ~EveryShape() override { EndConnections(); }

    void Emit(int code) { EmitCode(code, std::make_index_sequence<kCodes>()); }

    AllSignals mSignals;
    std::vector<std::string> mCalls;

private:
    template <std::size_t... I> void RegisterAll(std::index_sequence<I...>)
    {
        (RegisterOne<I>(SignatureOfCode<I>()), ...);
    }
    template <std::size_t I, class... Args> void RegisterOne(Signature<Args...>)
    {
        RegisterSignal<Args...>("Sig" + std::to_string(I), &std::get<I>(mSignals));
        RegisterSlot<Args...>(
            "Slot" + std::to_string(I),
            std::function<void(Args...)>([this](Args... args) { mCalls.push_back(JoinTexts(args...)); }));
    }
    template <std::size_t... I> void EmitCode(int code, std::index_sequence<I...>)
    {
        ((code == static_cast<int>(I) ? SignatureInfo<SignatureOfCode<I>>::Emit(std::get<I>(mSignals))
                                      : void()),
         ...);
    }
};

template <std::size_t... I> std::array<std::vector<ArgKind>, kCodes> AllKinds(std::index_sequence<I...>)
{
    return {SignatureInfo<SignatureOfCode<I>>::Kinds()...};
}
template <std::size_t... I> std::array<std::vector<std::string>, kCodes> AllValues(std::index_sequence<I...>)
{
    return {SignatureInfo<SignatureOfCode<I>>::ValueTexts()...};
}

const std::array<std::vector<ArgKind>, kCodes> kKinds = AllKinds(std::make_index_sequence<kCodes>());
const std::array<std::vector<std::string>, kCodes> kSignalValues =
    AllValues(std::make_index_sequence<kCodes>());

/// A literal of each kind and the text the slot records for it.
std::pair<std::string, std::string> Literal(ArgKind kind)
{
    switch (kind)
    {
    case ArgKind::Int:
        return {"7", "7"};
    case ArgKind::Float:
        return {"1.5", "f1.5"};
    case ArgKind::Double:
        return {"2.75", "d2.75"};
    case ArgKind::String:
        return {"'a, b'", "'a, b'"};
    }
    return {};
}

class SignalAdapterTest : public ::testing::Test
{
protected:
    Quenmar::Testing::SingletonLogCapture mLog{kWiringLogConfiguration};
};

// Every pair of the thirteen signatures, every slot argument, every reference:
// "$k" is taken exactly when the signal's k-th argument has the slot
// argument's type; the other slot arguments take literals; emissions carry the
// chosen values through.
TEST_F(SignalAdapterTest, EveryPairRoutesExactlyTheSameTypedReferences)
{
    int connected = 0;
    for (std::size_t signal = 0; signal < kCodes; ++signal)
    {
        for (std::size_t slot = 0; slot < kCodes; ++slot)
        {
            const std::vector<ArgKind>& slotKinds = kKinds[slot];
            const std::vector<ArgKind>& signalKinds = kKinds[signal];
            for (std::size_t j = 0; j < slotKinds.size(); ++j)
            {
                for (std::size_t k = 1; k <= 3; ++k)
                {
                    std::string list;
                    std::string expectedCall;
                    for (std::size_t i = 0; i < slotKinds.size(); ++i)
                    {
                        const auto [literal, recorded] = Literal(slotKinds[i]);
                        const bool reference = i == j;
                        list += (i ? ", " : "") + (reference ? "$" + std::to_string(k) : literal);
                        const std::string value =
                            reference && k <= signalKinds.size() ? kSignalValues[signal][k - 1] : recorded;
                        expectedCall += (i ? "," : "") + value;
                    }
                    const std::string signalName = "Sig" + std::to_string(signal);
                    const std::string slotName = "Slot" + std::to_string(slot);
                    SCOPED_TRACE(signalName + " -> " + slotName + "(" + list + ")");
                    EveryShape source;
                    EveryShape destination;
                    const bool fits = k <= signalKinds.size() && signalKinds[k - 1] == slotKinds[j];
                    ASSERT_EQ(fits, SignalConnector(source, destination)
                                        .Connect(signalName, slotName + "(" + list + ")"));
                    const std::string prefix = "Can't connect argument $" + std::to_string(k) +
                                               " of signal " + signalName + " to argument " +
                                               std::to_string(j + 1) + " of slot " + slotName + ": ";
                    if (!fits)
                    {
                        const std::string reason =
                            k > signalKinds.size()
                                ? "signal has " + std::to_string(signalKinds.size()) + " arguments."
                                : std::string("not the same type");
                        EXPECT_EQ(1, mLog.LinesWith(prefix + reason));
                        EXPECT_TRUE(source.GetConnections().empty());
                        continue;
                    }
                    ++connected;
                    source.Emit(static_cast<int>(signal));
                    source.Emit(static_cast<int>(signal));
                    EXPECT_EQ(std::vector<std::string>(2, "(" + expectedCall + ")"), destination.mCalls);
                }
            }
        }
    }
    // The reference cells of the matrix: each accepted (slot argument, position) pair once.
    EXPECT_EQ(183, connected);
}

TEST_F(SignalAdapterTest, TheCountIsExactForEveryPair)
{
    for (std::size_t signal = 0; signal < kCodes; ++signal)
    {
        for (std::size_t slot = 0; slot < kCodes; ++slot)
        {
            const std::size_t arity = kKinds[slot].size();
            std::string list;
            std::string literals;
            for (std::size_t i = 0; i < arity; ++i)
                literals += (i ? "," : "") + Literal(kKinds[slot][i]).first;
            const std::string signalName = "Sig" + std::to_string(signal);
            const std::string slotName = "Slot" + std::to_string(slot);
            SCOPED_TRACE(signalName + " -> " + slotName);
            for (const std::string& extra : {std::string(arity ? ",9" : "9"), std::string()})
            {
                EveryShape source;
                EveryShape destination;
                const bool exact = extra.empty();
                // One literal too many, then the right count.
                EXPECT_EQ(exact, SignalConnector(source, destination)
                                     .Connect(signalName, slotName + "(" + literals + extra + ")"));
                if (!exact)
                {
                    EXPECT_GE(mLog.LinesWith("Bad number of arguments for slot " + slotName + ". Expected " +
                                             std::to_string(arity) + ", got " + std::to_string(arity + 1) +
                                             "."),
                              1);
                    continue;
                }
                source.Emit(static_cast<int>(signal));
                EXPECT_EQ(1u, destination.mCalls.size());
            }
        }
    }
}

TEST_F(SignalAdapterTest, BindingRefusalsLogOnceAndLeaveNothingBehind)
{
    const struct
    {
        const char* mSignal;
        const char* mSlot;
        std::string mMessage;
    } cases[] = {
        // An (int) slot with no token: the count check, not a parser.
        {"Sig1", "Slot1()", "SignalAdapter.cpp:"},

        {"Sig1", "Slot1( )", "[ParseAdapterArgs] Bad number of arguments for slot Slot1. Expected 1, got 0."},
        {"Sig0", "Slot0(x)", "[ParseAdapterArgs] Bad number of arguments for slot Slot0. Expected 0, got 1."},
        {"Sig8", "Slot8($1,$2)", "Bad number of arguments for slot Slot8. Expected 3, got 2."},
        // The first refused token ends the binding: the later ones are never looked at.
        {"Sig8", "Slot8(x,$9,y)",
         "Bad value x for argument 1 of slot Slot8: Strings need to be between single "
         "quotes ' or back quotes `."},
        {"Sig2", "Slot2(5,$3)",
         "Can't connect argument $3 of signal Sig2 to argument 2 of slot Slot2: signal has "
         "2 "
         "arguments."},
        {"Sig11", "Slot1($1)",
         "Can't connect argument $1 of signal Sig11 to argument 1 of slot Slot1: not the same type"},
        {"Sig0", "Slot1($1)",
         "Can't connect argument $1 of signal Sig0 to argument 1 of slot Slot1: signal has 0 arguments."},
        // The tokenizer's own refusal: no count message follows.
        {"Sig2", "Slot2(1,)", "Bad argument list: Slot2(1,): missing argument after last comma"},
        {"Sig2", "Slot2(,1)", "Bad argument list: Slot2(,1): missing argument before comma."},
        {"Sig2", "Slot2(1 2)", "Bad argument list: Slot2(1 2): missing comma after 1"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.mSignal) + " -> " + c.mSlot);
        const std::size_t before = mLog.Lines().size();
        EveryShape source;
        EveryShape destination;
        EXPECT_FALSE(SignalConnector(source, destination).Connect(c.mSignal, c.mSlot));
        const std::vector<std::string> lines = mLog.Lines();
        ASSERT_EQ(before + 1, lines.size());
        EXPECT_NE(std::string::npos, lines.back().find(c.mMessage));
        EXPECT_TRUE(source.GetConnections().empty());
        // A corrected text for the same pair then connects normally.
        const std::string slotName = std::string(c.mSlot).substr(0, std::string(c.mSlot).find('('));
        std::string fixed;
        for (std::size_t i = 0; i < kKinds[std::stoi(slotName.substr(4))].size(); ++i)
            fixed += (i ? "," : "") + Literal(kKinds[std::stoi(slotName.substr(4))][i]).first;
        EXPECT_TRUE(SignalConnector(source, destination).Connect(c.mSignal, slotName + "(" + fixed + ")"));
    }
}

TEST_F(SignalAdapterTest, ASecondConnectionOfThePairIsRefusedWhateverItsArguments)
{
    EveryShape source;
    EveryShape destination;
    ASSERT_TRUE(SignalConnector(source, destination).Connect("Sig2", "Slot2($1,5)"));
    EXPECT_FALSE(SignalConnector(source, destination).Connect("Sig2", "Slot2($2,$1)"));
    EXPECT_EQ(1,
              mLog.Count("internal", "error", "[SignalConnector::Connect] connection already exists Sig2"));
    source.Emit(2);
    EXPECT_EQ(std::vector<std::string>{"(11,5)"}, destination.mCalls);
}

// ---- The argument parsers ---------------------------------------------------------------------

struct ParserCase
{
    ArgKind mKind;
    std::string mToken;
    bool mAccepted;
    std::string mResult; // the constant's text, "#k" for a reference, or the message
};

template <class T> std::string ConstantText(const T& value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

template <class T> std::pair<bool, std::string> RunParser(const ParserCase& c, const T& sentinel, int& index)
{
    // Under (string, int): "$1" is a string, "$2" an int, "$3" does not exist.
    const SignalSlotEntry signal{"Named", e_void_string_int, {}};
    const SignalSlotEntry slot{"Target", e_void_int, {}};
    T constant = sentinel;
    index = 9;
    const bool accepted =
        SignalAdapters::ParseAdapterArg<const std::string&, int>(c.mToken, constant, index, 2, signal, slot);
    if (!accepted)
        EXPECT_EQ(sentinel, constant) << "a refused token leaves the constant alone";
    if (accepted && index != 0)
    {
        EXPECT_EQ(sentinel, constant) << "a reference leaves the constant alone";
        return {true, "#" + std::to_string(index)};
    }
    return {accepted, ConstantText(constant)};
}

TEST_F(SignalAdapterTest, EachParserAcceptsItsFormsAndNamesItsFailure)
{
    const std::string quotes = ": Strings need to be between single quotes ' or back quotes `.";
    auto bad = [](const std::string& token, const char* type, const char* what)
    {
        return "Bad value '" + token + "' for argument 2 of slot Target. Expected a " + type +
               ".\n(exception: " + what + ")";
    };
    const ParserCase cases[] = {
        {ArgKind::Int, "12abc", true, "12"},
        {ArgKind::Int, "1.9", true, "1"},
        {ArgKind::Int, "0x10", true, "0"},
        {ArgKind::Int, "+5", true, "5"},
        {ArgKind::Int, "-7", true, "-7"},
        {ArgKind::Int, "-2147483648", true, "-2147483648"},
        {ArgKind::Int, "2147483648", false, bad("2147483648", "int", "stoi argument out of range")},
        {ArgKind::Int, "abc", false, bad("abc", "int", "invalid stoi argument")},
        {ArgKind::Int, "$0", false, bad("$0", "int", "invalid stoi argument")},
        {ArgKind::Int, "$4", false, bad("$4", "int", "invalid stoi argument")},
        {ArgKind::Int, "$10", false, bad("$10", "int", "invalid stoi argument")},
        {ArgKind::Int, "$2", true, "#2"},
        {ArgKind::Int, "$1", false,
         "Can't connect argument $1 of signal Named to argument 2 of slot Target: not the same type"},
        {ArgKind::Int, "$3", false,
         "Can't connect argument $3 of signal Named to argument 2 of slot Target: signal has 2 arguments."},
        {ArgKind::Float, "1e3", true, "1000"},
        {ArgKind::Float, "0.5x", true, "0.5"},
        {ArgKind::Float, "-.25", true, "-0.25"},
        {ArgKind::Float, "0x1p1", true, "2"},
        {ArgKind::Float, "x1", false, bad("x1", "float", "invalid stof argument")},
        {ArgKind::Float, "1e39", false, bad("1e39", "float", "stof argument out of range")},
        {ArgKind::Float, "$2", false,
         "Can't connect argument $2 of signal Named to argument 2 of slot Target: not the same type"},
        {ArgKind::Double, "1e3", true, "1000"},
        {ArgKind::Double, "  2.5", true, "2.5"},
        {ArgKind::Double, "1e999", false, bad("1e999", "double", "stod argument out of range")},
        {ArgKind::Double, "abc", false, bad("abc", "double", "invalid stod argument")},
        {ArgKind::String, "'abc'", true, "abc"},
        {ArgKind::String, "`it's`", true, "it's"},
        {ArgKind::String, "''", true, ""},
        {ArgKind::String, "'a, b'", true, "a, b"},
        {ArgKind::String, "'$1'", true, "$1"},
        {ArgKind::String, "$1", true, "#1"},
        {ArgKind::String, "'", false, "Bad value ' for argument 2 of slot Target" + quotes},
        {ArgKind::String, "'abc`", false, "Bad value 'abc` for argument 2 of slot Target" + quotes},
        {ArgKind::String, "abc", false, "Bad value abc for argument 2 of slot Target" + quotes},
        {ArgKind::String, "$4", false, "Bad value $4 for argument 2 of slot Target" + quotes},
        {ArgKind::String, "$2", false,
         "Can't connect argument $2 of signal Named to argument 2 of slot Target: not the same type"},
    };
    for (const ParserCase& c : cases)
    {
        SCOPED_TRACE(std::string(SignalAdapters::ArgKindName(c.mKind)) + " " + c.mToken);
        const std::size_t before = mLog.Lines().size();
        int index = 0;
        std::pair<bool, std::string> result;
        switch (c.mKind)
        {
        case ArgKind::Int:
            result = RunParser<int>(c, -99, index);
            break;
        case ArgKind::Float:
            result = RunParser<float>(c, -99.0f, index);
            break;
        case ArgKind::Double:
            result = RunParser<double>(c, -99.0, index);
            break;
        case ArgKind::String:
            result = RunParser<std::string>(c, "kept", index);
            break;
        }
        EXPECT_EQ(c.mAccepted, result.first);
        if (c.mAccepted)
        {
            EXPECT_EQ(c.mResult, result.second);
            EXPECT_EQ(before, mLog.Lines().size());
            continue;
        }
        EXPECT_EQ(0, index);
        ASSERT_EQ(before + 1, mLog.Lines().size());
        // The message is the text alone: no source location in front of it.
        EXPECT_EQ(c.mResult, mLog.Messages().back());
        const std::string line = mLog.Lines().back();
        EXPECT_NE(std::string::npos, line.find(" | description ")) << line;
        EXPECT_NE(std::string::npos, line.find(" | error ")) << line;
    }
}

// ---- The call wrappers --------------------------------------------------------------------------

TEST_F(SignalAdapterTest, TheWrapperPassesSignalStringsAndItsConstantsByReference)
{
    const std::string* first = nullptr;
    const std::string* second = nullptr;
    std::function<void(const std::string&, const std::string&)> slot =
        [&](const std::string& a, const std::string& b)
    {
        first = &a;
        second = &b;
    };
    SignalAdapters::AdapterCall<Signature<const std::string&, const std::string&>,
                                Signature<const std::string&>>
        both(slot, {"", ""}, {1, 1});
    const std::string emitted = "shared";
    both(emitted);
    EXPECT_EQ(&emitted, first);
    EXPECT_EQ(&emitted, second);

    SignalAdapters::AdapterCall<Signature<const std::string&, const std::string&>,
                                Signature<const std::string&>>
        literal(slot, {"lit", "other"}, {0, 0});
    literal(emitted);
    const std::string* held = first;
    EXPECT_EQ("lit", *held);
    literal(emitted);
    EXPECT_EQ(held, first) << "the same stored text at every call";
    auto copy = literal;
    copy(emitted);
    EXPECT_NE(held, first) << "a copy owns its own text";
    EXPECT_EQ("lit", *first);
}

TEST_F(SignalAdapterTest, TheWrapperNeverConvertsAndFallsBackToItsConstant)
{
    std::vector<std::string> calls;
    std::function<void(double, int)> slot = [&](double d, int i) { calls.push_back(JoinTexts(d, i)); };
    // Index 1 on the double argument names an int: the constant is used.
    SignalAdapters::AdapterCall<Signature<double, int>, Signature<int, int>> call(slot, {0.5, 3}, {1, 2});
    call(7, 8);
    // Out of range and zero indexes take the constants too.
    SignalAdapters::AdapterCall<Signature<double, int>, Signature<double, int>> other(slot, {0.5, 3}, {3, 0});
    other(1.25, 9);
    SignalAdapters::AdapterCall<Signature<double, int>, Signature<double, int>> routed(slot, {0.5, 3},
                                                                                       {1, 2});
    routed(1.25, 9);
    EXPECT_EQ((std::vector<std::string>{"(d0.5,8)", "(d0.5,3)", "(d1.25,9)"}), calls);
}

TEST_F(SignalAdapterTest, AnEmptySlotFunctionThrowsWhenCalledAndIsRefusedAtBinding)
{
    SignalAdapters::AdapterCall<Signature<int>, Signature<int>> empty({}, {0}, {1});
    EXPECT_THROW(empty(1), std::bad_function_call);

    EveryShape source;
    Slots destination;
    destination.RegisterSlot<int>("Nothing", std::function<void(int)>());
    EXPECT_FALSE(SignalConnector(source, destination).Connect("Sig1", "Nothing($1)"));
    EXPECT_TRUE(source.GetConnections().empty());
}

// A slot that throws is caught at the connection's boundary: the emitter sees
// nothing, the log names the slot and the exception, and the signal keeps
// calling its slots afterwards.
TEST_F(SignalAdapterTest, AnExceptionFromAnAdaptedSlotIsLoggedAndTheSignalKeepsWorking)
{
    EveryShape source;
    EveryShape destination;
    int fails = 0;
    destination.RegisterSlot<const std::string&, int>("Fragile",
                                                      std::function<void(const std::string&, int)>(
                                                          [&](const std::string& text, int value)
                                                          {
                                                              ++fails;
                                                              if (value == 11)
                                                                  throw std::runtime_error("bad " + text);
                                                              if (value == 12)
                                                                  throw 42;
                                                          }));
    ASSERT_TRUE(SignalConnector(source, destination).Connect("Sig1", "Fragile('knob', $1)"));
    ASSERT_TRUE(SignalConnector(source, destination).Connect("Sig1", "Slot1($1)"));
    EXPECT_NO_THROW(std::get<1>(source.mSignals)(11));
    EXPECT_NO_THROW(std::get<1>(source.mSignals)(12));
    EXPECT_NO_THROW(std::get<1>(source.mSignals)(13));
    EXPECT_EQ(3, fails);
    EXPECT_EQ((std::vector<std::string>{"(11)", "(12)", "(13)"}), destination.mCalls);
    EXPECT_EQ(1, mLog.Count("gui", "error", "Slot Fragile raised an exception: bad knob"));
    EXPECT_EQ(1, mLog.Count("gui", "error", "Slot Fragile raised an exception: unknown exception"));
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
