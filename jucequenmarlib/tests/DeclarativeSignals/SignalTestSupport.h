#pragma once

// A wired test object with signals and slots of several signatures, and a
// log capture that shows the wiring categories.

#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>

#include "basictools/tests/SingletonLogCapture.h"
#include "DeclarativeCore/ISignalSlotHolder.h"
#include "DeclarativeCore/Signals.h"
#include "DeclarativeCore/Slots.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
{

inline const char* kWiringLogConfiguration = "LogInRelease 1\ndescription debug\ninternal debug\ngui debug\n";

/// Records every slot call as one text line.
class Widget : public Signals, public Slots, public ISignalSlotHolder
{
public:
    explicit Widget(
        std::shared_ptr<std::vector<std::string>> calls = std::make_shared<std::vector<std::string>>())
        : mCalls(std::move(calls))
    {
        RegisterSignal<>("Clicked", &mClicked);
        RegisterSignal<int>("IntChanged", &mIntChanged);
        RegisterSignal<int, int>("Moved", &mMoved);
        RegisterSignal<int, int, int>("Triple", &mTriple);
        RegisterSignal<const std::string&>("TextChanged", &mTextChanged);
        RegisterSignal<double>("ValueChanged", &mValueChanged);
        RegisterSignal<const std::string&, int>("Named", &mNamed);

        RegisterSlot<>("Reset", std::function<void()>([this] { Record("Reset()"); }));
        RegisterSlot<int>("SetInt", std::function<void(int)>(
                                        [this](int v) { Record("SetInt(" + std::to_string(v) + ")"); }));
        RegisterSlot<double>("SetValue", std::function<void(double)>(
                                             [this](double v) { Record("SetValue(" + Text(v) + ")"); }));
        RegisterSlot<int, float>("SetIntFloat",
                                 std::function<void(int, float)>(
                                     [this](int i, float f)
                                     { Record("SetIntFloat(" + std::to_string(i) + "," + Text(f) + ")"); }));
        RegisterSlot<const std::string&>("SetText",
                                         std::function<void(const std::string&)>(
                                             [this](const std::string& s) { Record("SetText(" + s + ")"); }));
        RegisterSlot<const std::string&, double>(
            "SetNamedValue", std::function<void(const std::string&, double)>(
                                 [this](const std::string& s, double v)
                                 { Record("SetNamedValue(" + s + "," + Text(v) + ")"); }));
        RegisterSlot<int, int>("Swap",
                               std::function<void(int, int)>(
                                   [this](int a, int b)
                                   { Record("Swap(" + std::to_string(a) + "," + std::to_string(b) + ")"); }));
        RegisterSlot<>("Throw",
                       std::function<void()>([] { throw std::runtime_error("slot failed on purpose"); }));
    }

    ~Widget() override
    {
        // The slots use this object's members: end them before the members go.
        EndConnections();
    }

    Signals* GetSignalsPart() override { return this; }
    Slots* GetSlotsPart() override { return this; }

    const std::vector<std::string>& Calls() const { return *mCalls; }
    void ClearCalls() { mCalls->clear(); }

    boost::signals2::signal<void()> mClicked;
    boost::signals2::signal<void(int)> mIntChanged;
    boost::signals2::signal<void(int, int)> mMoved;
    boost::signals2::signal<void(int, int, int)> mTriple;
    boost::signals2::signal<void(const std::string&)> mTextChanged;
    boost::signals2::signal<void(double)> mValueChanged;
    boost::signals2::signal<void(const std::string&, int)> mNamed;

private:
    static std::string Text(double v)
    {
        std::ostringstream out;
        out << v;
        return out.str();
    }
    void Record(const std::string& call) { mCalls->push_back(call); }

    std::shared_ptr<std::vector<std::string>> mCalls;
};

/// True when some captured message contains the text.
inline bool Logged(const Quenmar::Testing::SingletonLogCapture& log, const std::string& text)
{
    for (const std::string& message : log.Messages())
    {
        if (message.find(text) != std::string::npos)
            return true;
    }
    return false;
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
