#include "Tutorials/TutorialPreSignals.h"

#include "DeclarativeCore/SignalConnector.h"
#include "log/CLog.h"
#include "log/LogHelpers.h"
#include "stlutils/NumberText.h"
#include "stlutils/utils.h"

#include <array>
#include <stdexcept>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
using namespace DeclarativeUI;

constexpr const char* kPrefix = "__Internal_PreAction";
/// The arguments of an entry are the pieces between these, empty pieces dropped.
constexpr char kTokenSeparator = '|';

template <class... Args> using Signal = boost::signals2::signal<void(Args...)>;

/// The signatures a step can fire, by type key (in the order the keys are matched).
enum class PreKind
{
    kVoid,
    kInt,
    kIntInt,
    kIntFloat,
    kString,
    kStringString,
    kStringInt,
    kStringIntInt,
    kDouble,
    kDoubleDouble,
    kDoubleInt,
};

struct KindRow
{
    const char* mKey;
    SignatureType mSignature;
    int mTokens; ///< exact count, or minus the least count
};

constexpr std::array<KindRow, 11> kKinds = {{
    {"void", e_void_void, 0},
    {"int", e_void_int, -1},
    {"int_int", e_void_int_int, 2},
    {"int_float", e_void_int_float, 2},
    {"string", e_void_string, 0},
    {"string_string", e_void_string_string, 2},
    {"string_int", e_void_string_int, 2},
    {"string_int_int", e_void_string_int_int, 3},
    {"double", e_void_double, -1},
    {"double_double", e_void_double_double, 2},
    {"double_int", e_void_double_int, 2},
}};

float ToFloat(const std::string& token)
{
    try
    {
        return Stof(token);
    }
    catch (const std::invalid_argument&)
    {
        throw std::invalid_argument("invalid stof argument");
    }
    catch (const std::out_of_range&)
    {
        throw std::out_of_range("stof argument out of range");
    }
}

double ToDouble(const std::string& token)
{
    try
    {
        return Stod(token);
    }
    catch (const std::invalid_argument&)
    {
        throw std::invalid_argument("invalid stod argument");
    }
    catch (const std::out_of_range&)
    {
        throw std::out_of_range("stod argument out of range");
    }
}

template <class... Parts> void LogError(const Parts&... parts)
{
    QUENMAR_LOG("gui", LogLevel::Error, parts...);
}
} // namespace

struct TutorialPreSignals::Owned
{
    Signal<> mVoid;
    Signal<int> mInt;
    Signal<int, int> mIntInt;
    Signal<int, float> mIntFloat;
    Signal<const std::string&> mString;
    Signal<const std::string&, const std::string&> mStringString;
    Signal<const std::string&, int> mStringInt;
    Signal<const std::string&, int, int> mStringIntInt;
    Signal<double> mDouble;
    Signal<double, double> mDoubleDouble;
    Signal<double, int> mDoubleInt;
};

template <class Visit> void TutorialPreSignals::VisitSignal(Owned& o, std::size_t kind, Visit visit)
{
    switch (static_cast<PreKind>(kind))
    {
    case PreKind::kVoid:
        visit(o.mVoid);
        break;
    case PreKind::kInt:
        visit(o.mInt);
        break;
    case PreKind::kIntInt:
        visit(o.mIntInt);
        break;
    case PreKind::kIntFloat:
        visit(o.mIntFloat);
        break;
    case PreKind::kString:
        visit(o.mString);
        break;
    case PreKind::kStringString:
        visit(o.mStringString);
        break;
    case PreKind::kStringInt:
        visit(o.mStringInt);
        break;
    case PreKind::kStringIntInt:
        visit(o.mStringIntInt);
        break;
    case PreKind::kDouble:
        visit(o.mDouble);
        break;
    case PreKind::kDoubleDouble:
        visit(o.mDoubleDouble);
        break;
    case PreKind::kDoubleInt:
        visit(o.mDoubleInt);
        break;
    }
}

TutorialPreSignals::TutorialPreSignals(DeclarativeUI::Signals& table, SlotsLookup lookup)
    : mTable(table), mLookup(std::move(lookup)), mOwned(std::make_unique<Owned>())
{
}

TutorialPreSignals::~TutorialPreSignals()
{
    for (std::size_t i = 0; i < kKinds.size(); ++i)
        VisitSignal(*mOwned, i,
                    [this, i](auto& signal)
                    { mTable.UnregisterSignal(std::string(kPrefix) + kKinds[i].mKey, &signal); });
}

bool TutorialPreSignals::CreateSignal(const std::string& name)
{
    for (std::size_t i = 0; i < kKinds.size(); ++i)
    {
        if (name != std::string(kPrefix) + kKinds[i].mKey)
            continue;
        VisitSignal(*mOwned, i, [this, &name](auto& signal) { mTable.RegisterSignal(name, &signal); });
        return true;
    }
    return false;
}

bool TutorialPreSignals::SendPreSignal(const PreSignal& entry)
{
    try
    {
        Slots& slots = mLookup(entry.mDest);
        const std::vector<std::string> tokens = stlutils::Split(entry.mValue, kTokenSeparator);
        SignalSlotEntry slot;
        if (!slots.GetSlot(entry.mSlot, slot))
        {
            LogError("Tutorials - [SendPreSignal] slot doesn't exist : ", entry.mSlot);
            return false;
        }
        std::size_t kind = 0;
        while (kind < kKinds.size() && kKinds[kind].mSignature != slot.mType)
            ++kind;
        if (kind == kKinds.size())
            return true; // a signature no step can fire: nothing to call
        const KindRow& row = kKinds[kind];
        const bool countFits =
            row.mTokens < 0 ? tokens.size() >= static_cast<std::size_t>(-row.mTokens)
                            : (row.mTokens == 0 || tokens.size() == static_cast<std::size_t>(row.mTokens));
        const std::string sendFailure =
            row.mSignature == e_void_void
                ? "Tutorials - [SendPreSignal] Couldn't send signal to : " + entry.mDest
                : "Tutorials - [SendPreSignal] Couldn't send signal to" + entry.mDest;
        if (!countFits)
        {
            LogError(sendFailure);
            return false;
        }
        // Converted before connecting, so a bad number leaves no connection behind.
        const auto& t = tokens;
        std::function<void()> fire;
        Owned& o = *mOwned;
        switch (static_cast<PreKind>(kind))
        {
        case PreKind::kVoid:
            fire = [&o] { o.mVoid(); };
            break;
        case PreKind::kInt:
            fire = [&o, a = Stoi(t[0])] { o.mInt(a); };
            break;
        case PreKind::kIntInt:
            fire = [&o, a = Stoi(t[0]), b = Stoi(t[1])] { o.mIntInt(a, b); };
            break;
        case PreKind::kIntFloat:
            fire = [&o, a = Stoi(t[0]), b = ToFloat(t[1])] { o.mIntFloat(a, b); };
            break;
        case PreKind::kString:
            fire = [&o, a = entry.mValue] { o.mString(a); };
            break;
        case PreKind::kStringString:
            fire = [&o, a = t[0], b = t[1]] { o.mStringString(a, b); };
            break;
        case PreKind::kStringInt:
            fire = [&o, a = t[0], b = Stoi(t[1])] { o.mStringInt(a, b); };
            break;
        case PreKind::kStringIntInt:
            fire = [&o, a = t[0], b = Stoi(t[1]), c = Stoi(t[2])] { o.mStringIntInt(a, b, c); };
            break;
        case PreKind::kDouble:
            fire = [&o, a = ToDouble(t[0])] { o.mDouble(a); };
            break;
        case PreKind::kDoubleDouble:
            fire = [&o, a = ToDouble(t[0]), b = ToDouble(t[1])] { o.mDoubleDouble(a, b); };
            break;
        case PreKind::kDoubleInt:
            fire = [&o, a = ToDouble(t[0]), b = Stoi(t[1])] { o.mDoubleInt(a, b); };
            break;
        }
        const std::string signalName = std::string(kPrefix) + row.mKey;
        SignalConnector connector(mTable, slots);
        if (!connector.Connect(signalName, entry.mSlot))
        {
            LogError("Tutorials - [SendPreSignal] Couldn't connect signal ", signalName);
            LogError(sendFailure);
            return false;
        }
        try
        {
            // The slot's failure fails the send, with the send's own line below.
            const DeclarativeUI::PassOnSlotExceptions passOn;
            fire();
        }
        catch (...)
        {
            connector.Disconnect(signalName, entry.mSlot);
            throw;
        }
        connector.Disconnect(signalName, entry.mSlot);
        return true;
    }
    catch (const std::exception& error)
    {
        LogError("Tutorials - [SendPreSignal] Slot destination doesn't exist ", error.what());
        return false;
    }
    catch (...)
    {
        LogError("Tutorials - [SendPreSignal] Slot destination doesn't exist ", "unknown exception");
        return false;
    }
}

} // namespace Quenmar::JuceQuenmarLib
