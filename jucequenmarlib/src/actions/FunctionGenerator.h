#pragma once

#include <memory>
#include <string>
#include <vector>

#include <juce_events/juce_events.h>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeCore/Slots.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// A free-running modulation source of the GUI: every increment time it
/// computes one value of a periodic function and writes it, as a GUI edit,
/// into the first bound parameter. A second bound parameter sets the period,
/// from the increment time (at 0) to the maximum time (at 1). Message thread
/// only.
class FunctionGenerator : public DeclarativeUI::IViewControlled,
                          public DeclarativeUI::ISmartComponentListener,
                          public DeclarativeUI::Slots,
                          private juce::Timer
{
public:
    enum class Type
    {
        Square,
        Linear,
        Exponential,
        Sine,
        Cosine,
        PureSine,
        PureCosine,
        Random
    };

    struct Settings
    {
        int incrementTimeMs = 0;
        int functionTimeMs = 0;
        Type type = Type::Square;
        bool reverse = false;
        int maxTimeMs = 10000;
        float min = 0.0f;
        float max = 1.0f;
    };

    /// Refuses settings it cannot run (CException): an increment time that is
    /// not positive or not below half the function time, min above max, no
    /// or more than two parameters. Starts at once when start is set.
    FunctionGenerator(const std::string& title, DeclarativeUI::IParameterControllerGenerator* generator,
                      const std::vector<int>& ids, const Settings& settings, bool start = true);
    ~FunctionGenerator() override;

    /// The creator of "function-generator". Faults raise CException.
    static std::unique_ptr<FunctionGenerator>
    Create(const rapidxml::xml_node<>& element, const std::string& title, DeclarativeUI::SShared& registry);
    /// The type of that text; an unknown text raises CException.
    static Type TypeFromName(const std::string& name);

    /// One step of the function: what the timer runs.
    void Tick();

    void UpdateViewFromModel(int) override {}

    float GetValue() const { return mValue; }
    int GetSteps() const { return mSteps; }
    Type GetType() const { return mType; }
    int GetFunctionTimeMs() const { return mSettings.functionTimeMs; }
    bool IsRunning() const { return isTimerRunning(); }

private:
    void timerCallback() override { Tick(); }
    /// The period from the second parameter, then the steps and the type.
    void FollowPeriodParameter();
    void UpdateSteps();
    float StartValue() const;
    float ValueAt(int tick) const;

    Settings mSettings;
    std::vector<int> mIds;
    float mValue = 0.0f;
    int mTick = 0;
    int mSteps = 0;
    Type mType = Type::Square;
};

} // namespace Quenmar::JuceQuenmarLib
