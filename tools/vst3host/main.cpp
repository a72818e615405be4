// tarvex-host: a headless console VST3 host for testing plug-in bundles.
#include "HostCommands.h"
#include "HostError.h"
#include "HostOptions.h"
#include "StressRunner.h"

#include <juce_events/juce_events.h>

#include <iostream>
#include <string>
#include <vector>

using namespace Quenmar::Vst3Host;

int main(int argc, char** argv)
{
    try
    {
        const HostOptions options = ParseHostOptions(std::vector<std::string>(argv + 1, argv + argc));
        if (options.mMode == HostOptions::Mode::Help)
        {
            std::cout << HostUsage();
            return kExitOk;
        }

        if (options.mMode == HostOptions::Mode::Editor)
            PrepareEditorHost(options);
        // Makes this thread the message thread; no display is needed.
        juce::ScopedJuceInitialiser_GUI juce;
        if (options.mMode == HostOptions::Mode::List)
            RunList(options, std::cout);
        else if (options.mMode == HostOptions::Mode::Stress)
            RunStress(options, std::cout);
        else if (options.mMode == HostOptions::Mode::Editor && options.mCloseCycles > 0)
            RunEditorCloseCycles(options, std::cout);
        else if (options.mMode == HostOptions::Mode::Editor)
            RunEditor(options, std::cout);
        else
            RunRender(options, std::cout);
        return kExitOk;
    }
    catch (const HostError& error)
    {
        std::cerr << "tarvex-host: error: " << error.what() << "\n";
        if (error.GetCode() == kExitUsage)
            std::cerr << "(tarvex-host --help shows the usage)\n";
        return error.GetCode();
    }
    catch (const std::exception& error)
    {
        std::cerr << "tarvex-host: error: " << error.what() << "\n";
        return kExitRender;
    }
}
