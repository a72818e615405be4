// The named signals and slots of the sample browser panel, each made the
// first time a connection of the GUI description asks for it. Every slot
// logs what its operation throws instead of passing it to the signal.

#include <functional>

#include "widgets/samples/NewSampleBrowser.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

using Text = const std::string&;

struct TextSlot
{
    const char* mName;
    void (*mAction)(NewSampleBrowser&, Text);
};

struct PlainSlot
{
    const char* mName;
    void (*mAction)(NewSampleBrowser&);
};

const TextSlot kTextSlots[] = {
    {"AddFolder", [](NewSampleBrowser& b, Text path) { b.ImportFolder(path, true); }},
    {"AddSample", [](NewSampleBrowser& b, Text path) { b.ImportSample(path, true, true); }},
    {"AddSamples", [](NewSampleBrowser& b, Text list) { b.AddSamples(list); }},
    {"AddMultipleSamples", [](NewSampleBrowser& b, Text list) { b.ImportMultiple(list); }},
    {"LoadInSampleRoot", [](NewSampleBrowser& b, Text text) { b.LoadInSampleRoot(text); }},
};

const PlainSlot kPlainSlots[] = {
    {"LoadPrevious", [](NewSampleBrowser& b) { b.LoadRelative(-1, true, true); }},
    {"LoadNext", [](NewSampleBrowser& b) { b.LoadRelative(1, true, true); }},
    {"LoadingFailed", [](NewSampleBrowser& b) { b.ShowLoadingFailed({}); }},
    {"CloseBrowser", [](NewSampleBrowser& b) { b.Hide(); }},
    {"ClearSelection", [](NewSampleBrowser& b) { b.ClearLoadedSelection(); }},
};

constexpr const char* kViewFactoryBankList = "ViewFactoryBankList";

} // namespace

bool NewSampleBrowser::CreateSlot(const std::string& name)
{
    for (const TextSlot& row : kTextSlots)
        if (name == row.mName)
        {
            RegisterSlot<Text>(
                row.mName, std::function<void(Text)>(
                               [this, row](Text value)
                               { NewSampleBrowserGuarded(row.mName, [&] { row.mAction(*this, value); }); }));
            return true;
        }
    for (const PlainSlot& row : kPlainSlots)
        if (name == row.mName)
        {
            RegisterSlot<>(row.mName, std::function<void()>(
                                          [this, row] {
                                              NewSampleBrowserGuarded(row.mName, [&] { row.mAction(*this); });
                                          }));
            return true;
        }
    if (name == kViewFactoryBankList)
    {
        RegisterSlot<int>(kViewFactoryBankList, std::function<void(int)>(
                                                    [this](int n) {
                                                        NewSampleBrowserGuarded(kViewFactoryBankList, [&]
                                                                                { ViewFactoryBankList(n); });
                                                    }));
        return true;
    }
    return SmartComponent::CreateSlot(name);
}

bool NewSampleBrowser::CreateSignal(const std::string& name)
{
    if (name == "FileNameChanged")
        RegisterSignal<Text>(name, &mFileNameChanged);
    else if (name == "SamplePathChanged")
        RegisterSignal<Text>(name, &mSamplePathChanged);
    else if (name == "OpenFolderNavigator")
        RegisterSignal<>(name, &mOpenFolderNavigator);
    else if (name == "OpenFileNavigator")
        RegisterSignal<>(name, &mOpenFileNavigator);
    else if (name == "RemovedSample")
        RegisterSignal<Text>(name, &mRemovedSample);
    else if (name == "RemovedFolder")
        RegisterSignal<Text>(name, &mRemovedFolder);
    else if (name == "SwitchedToFactoryBankList")
        RegisterSignal<int>(name, &mSwitchedToFactoryBankList);
    else if (name == "SampleDoubleClicked")
        RegisterSignal<>(name, &mSampleDoubleClicked);
    else
        return SmartComponent::CreateSignal(name);
    return true;
}

} // namespace Quenmar::JuceQuenmarLib
