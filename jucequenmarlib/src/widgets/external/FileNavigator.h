#pragma once

#include <functional>
#include <memory>
#include <string>

#include <boost/signals2/signal.hpp>
#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/SmartViewOwner.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// Picks a file, several files or a folder with the system's file dialog
/// ("file_navigator"), writes the chosen path into its data parameter (so it
/// is saved with the preset) and announces it by signals. The dialogs open
/// from slots or from a click on the child named as the selector; they are
/// asynchronous (no nested modal loop inside a host): the choice is handled
/// when the dialog closes. A choice is validated before anything is written:
/// a path to be written that is longer than the parameter's block can hold
/// with its terminator is refused (of several files only the first is
/// written). Message thread only.
class FileNavigator : public DeclarativeUI::SmartComponent,
                      public DeclarativeUI::SmartViewOwner,
                      public DeclarativeUI::IViewControlled,
                      public DeclarativeUI::ISmartComponentListener
{
public:
    /// The bound data parameter's block: the UTF-8 path and zero bytes.
    static constexpr std::size_t kPathBlockSize = 256;
    /// Longest path that still leaves its terminating zero in the block.
    static constexpr std::size_t kMaxPathBytes = kPathBlockSize - 1;

    enum class Kind
    {
        File,
        MultipleFiles,
        Folder,
    };

    /// What a dialog is opened with.
    struct Request
    {
        Kind kind = Kind::File;
        std::string title;
        juce::File start;
        std::string filter;
    };
    using Results = juce::Array<juce::File>;
    /// Shows a dialog and later calls done with the choice (empty: cancelled).
    using Chooser = std::function<void(const Request&, std::function<void(const Results&)> done)>;

    FileNavigator(const std::string& name, std::string wildcard,
                  DeclarativeUI::IParameterControllerGenerator* generator, int paramId);
    ~FileNavigator() override;

    /// The creator of "file_navigator".
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void UpdateViewFromModel(int paramId) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;

    /// Open the dialog; the choice is handled by the Accept operation of its kind.
    void OpenFileBrowser(bool notify);
    void OpenMultiFileBrowser(bool notify);
    void OpenFolderBrowser(bool notify);

    /// The handling of a closed dialog's choice; true when it was accepted.
    bool AcceptFile(const Results& results, bool notify);
    bool AcceptFiles(const Results& results, bool notify);
    bool AcceptFolder(const Results& results, bool notify);

    /// The dialog's filter: the wildcard, "*" when it is only blanks.
    std::string GetFilter() const;
    juce::File GetStartLocation() const { return mUseDefaultPath ? mDefaultPath : mLastPath; }
    /// A path as the signals and the parameter carry it: UTF-8, forward slashes.
    static std::string PathText(const juce::File& file);

    void SetChooser(Chooser chooser) { mChooser = std::move(chooser); }
    void SetDefaultPath(const juce::File& path) { mDefaultPath = path; }
    void SetTitles(std::string file, std::string multiFile, std::string folder);
    void SetSelectorName(std::string name) { mSelectorName = std::move(name); }
    void SetUseDefaultPath(bool use) { mUseDefaultPath = use; }
    const std::string& GetCurrentPath() const { return mCurrentPath; }
    const juce::File& GetLastPath() const { return mLastPath; }
    const juce::File& GetDefaultPath() const { return mDefaultPath; }

private:
    void Open(Kind kind, const std::string& title, bool notify);
    /// Writes the path into the bound parameter; false (nothing written) when it does not fit.
    bool WritePath(const std::string& path);
    bool FitsTheBlock(const std::string& path) const;
    void EmitChanged(boost::signals2::signal<void(const std::string&)>& signal, const std::string& text);
    enum class Chosen
    {
        File,
        Folder
    };
    /// The first result, when it is of the kind asked for and fits the parameter.
    bool AcceptOne(const Results& results, bool notify, Chosen chosen,
                   boost::signals2::signal<void(const std::string&)>& signal);
    void ShowNativeDialog(const Request& request, std::function<void(const Results&)> done);

    int mParamId;
    DeclarativeUI::SmartComponent* mSelector = nullptr;
    std::string mSelectorName;
    std::string mFileTitle = "Please select a file to load...";
    std::string mMultiFileTitle = "Please select one or multiple files to load...";
    std::string mFolderTitle = "Please select a folder to load...";
    juce::File mDefaultPath = juce::File::getSpecialLocation(juce::File::userHomeDirectory);
    juce::File mLastPath = juce::File::getSpecialLocation(juce::File::userHomeDirectory);
    std::string mWildcard;
    std::string mCurrentPath;
    bool mUseDefaultPath = false;
    Chooser mChooser;
    std::unique_ptr<juce::FileChooser> mDialog;
    boost::signals2::signal<void(const std::string&)> mFileChanged;
    boost::signals2::signal<void(const std::string&)> mMultiFileChanged;
    boost::signals2::signal<void(const std::string&)> mFolderChanged;
    boost::signals2::signal<void()> mFileChangedVoid;
    /// Ended first in the destructor: a dialog that closes later handles nothing.
    std::shared_ptr<char> mLifetime = std::make_shared<char>(0);
};

} // namespace Quenmar::JuceQuenmarLib
