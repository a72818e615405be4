// The named signals and slots of the sample browser, each made the first
// time a connection of the GUI description asks for it. Every slot logs
// what its operation throws instead of passing it to the signal.

#include <functional>

#include "widgets/samples/SampleBrowser.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

using Text = const std::string&;

/// Which browsers have a signal or a slot: both forms, the panel only, or a
/// pop-up whose slots carry the user-sample flag ("additional-parameters").
enum class Having
{
    kEvery,
    kPanel,
    kPopup,
    kUserFlags,
};

/// A slot: its name, which browsers have it and what it does.
template <class Action> struct SlotRow
{
    const char* mName;
    Having mHaving;
    Action mAction;
};

template <class Browser> struct Slots
{
    static constexpr SlotRow<void (*)(Browser&, Text)> kText[] = {
        {"AddFolder", Having::kEvery, [](Browser& b, Text path) { b.ImportFolder(path, true); }},
        {"AddSample", Having::kEvery, [](Browser& b, Text path) { b.ImportSample(path, true, true); }},
        {"AddSamples", Having::kEvery, [](Browser& b, Text list) { b.AddSamples(list); }},
        {"AddMultipleSamples", Having::kEvery, [](Browser& b, Text list) { b.ImportMultiple(list); }},
        {"LoadInSampleRoot", Having::kEvery, [](Browser& b, Text text) { b.LoadInSampleRoot(text); }},
    };
    static constexpr SlotRow<void (*)(Browser&)> kPlain[] = {
        {"LoadPrevious", Having::kEvery, [](Browser& b) { b.LoadRelative(-1, true, true); }},
        {"LoadNext", Having::kEvery, [](Browser& b) { b.LoadRelative(1, true, true); }},
        {"LoadingFailed", Having::kEvery, [](Browser& b) { b.ShowLoadingFailed({}); }},
        {"CloseBrowser", Having::kPanel, [](Browser& b) { b.Hide(); }},
        {"ClearSelection", Having::kPanel, [](Browser& b) { b.ClearLoadedSelection(); }},
        {"FactoryButtonClicked", Having::kUserFlags, [](Browser& b) { b.FactoryButtonClicked(); }},
    };
    static constexpr SlotRow<void (*)(Browser&, int)> kNumber[] = {
        {"ViewFactoryBankList", Having::kEvery, [](Browser& b, int n) { b.ViewFactoryBankList(n); }},
        {"AdditionalParamTrigger", Having::kUserFlags,
         [](Browser& b, int n) { b.AdditionalParamTrigger(n); }},
    };
};

/// Whether a browser of the form, with or without user-sample flags, has it.
template <class Form> bool Has(Having having, bool userFlags)
{
    switch (having)
    {
    case Having::kEvery:
        return true;
    case Having::kPanel:
        return !Form::kTopLevel;
    case Having::kPopup:
        return Form::kTopLevel;
    case Having::kUserFlags:
        return userFlags;
    }
    return false;
}

} // namespace

/// Hands the row named `name` that the browser has to `make`; whether there was one.
template <class Form, class Rows, class Make>
bool MakeRow(const Rows& rows, const std::string& name, bool userFlags, Make&& make)
{
    for (const auto& row : rows)
        if (name == row.mName && Has<Form>(row.mHaving, userFlags))
        {
            make(row);
            return true;
        }
    return false;
}

template <class Form>
template <class... Args>
void SampleBrowserOf<Form>::RegisterGuarded(const char* name, void (*action)(SampleBrowserOf&, Args...))
{
    this->template RegisterSlot<Args...>(
        name, std::function<void(Args...)>([this, name, action](Args... args)
                                           { Guarded(name, [&] { action(*this, args...); }); }));
}

template <class Form> bool SampleBrowserOf<Form>::CreateSlot(const std::string& name)
{
    using Table = Slots<SampleBrowserOf>;
    const bool flags = mSettings.mAdditionalParameters;
    const auto make = [this](const auto& row) { RegisterGuarded(row.mName, row.mAction); };
    return MakeRow<Form>(Table::kText, name, flags, make) ||
           MakeRow<Form>(Table::kPlain, name, flags, make) ||
           MakeRow<Form>(Table::kNumber, name, flags, make) || Form::CreateSlot(name);
}

template <class Form> bool SampleBrowserOf<Form>::CreateSignal(const std::string& name)
{
    const auto has = [&](const char* signal, Having having)
    { return name == signal && Has<Form>(having, mSettings.mAdditionalParameters); };
    if (has("FileNameChanged", Having::kEvery))
        this->template RegisterSignal<Text>(name, &mFileNameChanged);
    else if (has("FileNameChangedOnIdx", Having::kPopup))
        this->template RegisterSignal<Text, int>(name, &mFileNameChangedOnIdx);
    else if (has("SamplePathChanged", Having::kPanel))
        this->template RegisterSignal<Text>(name, &mSamplePathChanged);
    else if (has("OpenFolderNavigator", Having::kEvery))
        this->template RegisterSignal<>(name, &mOpenFolderNavigator);
    else if (has("OpenFileNavigator", Having::kEvery))
        this->template RegisterSignal<>(name, &mOpenFileNavigator);
    else if (has("RemovedSample", Having::kEvery))
        this->template RegisterSignal<Text>(name, &mRemovedSample);
    else if (has("RemovedFolder", Having::kEvery))
        this->template RegisterSignal<Text>(name, &mRemovedFolder);
    else if (has("SwitchedToFactoryBankList", Having::kEvery))
        this->template RegisterSignal<int>(name, &mSwitchedToFactoryBankList);
    else if (has("AdditionalDisplaySelected", Having::kPopup))
        this->template RegisterSignal<int>(name, &mAdditionalDisplaySelected);
    else if (has("SampleDoubleClicked", Having::kPanel))
        this->template RegisterSignal<>(name, &mSampleDoubleClicked);
    else
        return Form::CreateSignal(name);
    return true;
}

template <class Form> void SampleBrowserOf<Form>::AdditionalParamTrigger(int value)
{
    WriteAdditional(value != 0 && mFactoryShown ? 0.0f : 1.0f);
}

template <class Form> void SampleBrowserOf<Form>::FactoryButtonClicked()
{
    const bool other = mFactoryList != nullptr && mFactoryList->GetSelectedName() != mSettings.mDefaultBank;
    WriteAdditional(other ? 1.0f : 0.0f);
}

template class SampleBrowserOf<SampleBrowserPopupForm>;
template class SampleBrowserOf<SampleBrowserPanelForm>;

} // namespace Quenmar::JuceQuenmarLib
