#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <juce_events/juce_events.h>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/SmartViewOwner.h"
#include "widgets/samples/SampleBrowserRoles.h"
#include "widgets/samples/SampleBrowserSettings.h"
#include "widgets/samples/SampleGuardedCall.h"

namespace Quenmar::JuceQuenmarLib
{

class IMessagePopup;

/// How the two sample browsers differ where they share their steps: the
/// panel needs every child and the user lists, keeps the empty pieces of a
/// list it imports (the last piece decides what is chosen) and guards every
/// signal it fires; the pop-up may do without the user children.
struct SampleBrowserStyle
{
    /// What the browser's log lines begin with.
    const char* mLogPrefix = "SampleBrowser : ";
    bool mUserChildrenRequired = false;
    bool mKeepsEmptyPieces = false;
    bool mGuardsSignals = false;
};

/// What the pop-up sample browser and the sample browser panel are alike in:
/// their settings and parameter roles, where they show and what they
/// loaded, their lists and buttons, the signals both fire, and the library
/// steps (imports by copy into the samples folder, removals inside it) they
/// take alike. Each browser is a component of its own kind and says how it
/// switches banks, reloads its lists and chooses a sample. Message thread
/// only.
template <class Banks, class Samples>
class SampleBrowserCore : public DeclarativeUI::SmartViewOwner,
                          public DeclarativeUI::IViewControlled,
                          public juce::MessageListener
{
public:
    static constexpr const char* kFactory = SampleBrowserSettings::kFactory;
    static constexpr const char* kUser = SampleBrowserSettings::kUser;
    static constexpr const char* kEmptyName = "Empty";

    using Settings = SampleBrowserSettings;
    using Roles = SampleBrowserRoles;

    ~SampleBrowserCore() override = default;

    virtual void SwitchBankList(bool isFactory, const std::string& bank) = 0;
    virtual void ImportFolder(const std::string& path, bool refresh) = 0;
    virtual void ImportSample(const std::string& path, bool refresh, bool select) = 0;
    /// Imports each file of the ";"-separated list; only a single one is chosen.
    void AddSamples(const std::string& list);
    /// Imports the folders and accepted files of the list; the last piece, a file, is chosen.
    void ImportMultiple(const std::string& list);
    /// Deletes a sample file inside the samples folder; refused outside it.
    void DeleteSample(const std::string& path);
    void ShowLoadingFailed(const std::string& reason);
    void FocusBankList();
    /// Rebuilds the lists once a removal's confirmation has returned.
    void handleMessage(const juce::Message& message) override;

    int GetCurrentSlot() const;
    int GetCurrentPathParamId() const;
    const std::string& GetLoadedCategory() const { return mLoadedCategory; }
    const std::string& GetLoadedBank() const { return mLoadedBank; }
    const std::string& GetShownCategory() const { return mShownCategory; }
    const std::string& GetShownBank() const { return mShownBank; }
    Banks* GetCurrentBankList() const { return mBankList; }
    Banks* GetFactoryBankList() const { return mFactoryList; }
    Banks* GetUserBankList() const { return mUserList; }
    Samples* GetSampleList() const { return mSampleList; }
    void SetMessagePopup(IMessagePopup* popup) { mPopup = popup; }
    void SetSoundDesignMode(bool on) { mSettings.mSoundDesignMode = on; }

    boost::signals2::signal<void(const std::string&)> mFileNameChanged;
    boost::signals2::signal<void()> mOpenFolderNavigator;
    boost::signals2::signal<void()> mOpenFileNavigator;
    boost::signals2::signal<void(const std::string&)> mRemovedSample;
    boost::signals2::signal<void(const std::string&)> mRemovedFolder;
    boost::signals2::signal<void(int)> mSwitchedToFactoryBankList;

protected:
    /// `self` is the browser component; `ids` are given to the view in this order.
    SampleBrowserCore(DeclarativeUI::SmartComponent& self,
                      DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<int>& ids,
                      Roles roles, Settings settings, DeclarativeUI::SShared* shared,
                      SampleBrowserStyle style);

    /// Reloads the lists as an import or a removal needs it.
    virtual void Reload(bool banks, bool samples) = 0;
    /// Chooses an imported copy.
    virtual void ChooseImported(const std::string& path) = 0;
    /// Shows the lists again after a bank was removed.
    virtual void ShowAfterBankRemoval() = 0;
    /// Shows another bank in place of the shown one, just removed.
    virtual void LeaveRemovedBank() = 0;
    /// Forgets the loaded sample, whose bank was removed.
    virtual void ForgetLoadedSample() = 0;

    /// Finds the lists and buttons named after the browser and listens to the buttons; throws when one is
    /// missing.
    void FindChildren(DeclarativeUI::ISmartComponentListener& listener);
    void ForgetChild(DeclarativeUI::SmartComponent* component);
    /// Stops listening to the buttons (the browser's destructor).
    void StopListening();
    /// The interface's message pop-up, when the browser was built from a description.
    void FindPopup();
    bool IsCloseButton(const DeclarativeUI::SmartComponent* component) const;
    /// Fires the navigator signal of an import button; false for another component.
    bool OpenNavigatorOf(const DeclarativeUI::SmartComponent* component);
    /// Fires a signal; with the style's guard what a receiver throws is
    /// logged and the browser's own work goes on.
    template <class Signal, class... Args> void Tell(const char* what, Signal& signal, const Args&... args)
    {
        if (mStyle.mGuardsSignals)
            GuardedCall(mStyle.mLogPrefix, what, [&] { signal(args...); });
        else
            signal(args...);
    }

    /// The library steps of ImportFolder and ImportSample.
    void ImportLibraryFolder(const std::string& path, bool refresh);
    void ImportLibrarySample(const std::string& path, bool refresh, bool select);
    /// Removes the user bank: a shown one gives way, a loaded one leaves the
    /// default factory bank loaded; the lists are rebuilt once the
    /// confirmation has returned and the receivers told.
    void RemoveLibraryBank(const std::string& name);
    std::vector<std::string> Extensions() const;
    /// Writes the text into the path parameter (at most the longest path); whether written.
    bool WritePath(int paramId, const std::string& text);

    DeclarativeUI::SmartComponent& mSelf;
    DeclarativeUI::SShared* mShared;
    Roles mRoles;
    Settings mSettings;
    SampleBrowserStyle mStyle;
    std::string mLoadedCategory;
    std::string mLoadedBank;
    std::string mShownCategory;
    std::string mShownBank;
    Banks* mBankList = nullptr;
    Samples* mSampleList = nullptr;
    Banks* mFactoryList = nullptr;
    Banks* mUserList = nullptr;
    IMessagePopup* mPopup = nullptr;
    bool mSwitching = false;

private:
    DeclarativeUI::SmartComponent* mClose = nullptr;
    DeclarativeUI::SmartComponent* mImportFolder = nullptr;
    DeclarativeUI::SmartComponent* mImportSample = nullptr;
    DeclarativeUI::ISmartComponentListener* mListener = nullptr;
};

} // namespace Quenmar::JuceQuenmarLib
