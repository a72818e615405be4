#pragma once

#include <memory>
#include <string>

#include <boost/signals2/signal.hpp>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/ISignalSlotHolder.h"
#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeCore/Signals.h"
#include "DeclarativeCore/Slots.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// Splits a file path into what labels show: "FilePath" (normalised, forward
/// slashes), "FileNameWithExt", "FileName" (without its last extension) and
/// "ParentFolderName", always all four in that order. The path comes from a
/// data parameter holding it, or without one from the slot "FormatFilePath".
/// A path that does not exist counts as empty unless told otherwise. Message
/// thread only.
class FilePathFormatter : public DeclarativeUI::ISmartComponentListener,
                          public DeclarativeUI::ISignalSlotHolder,
                          public DeclarativeUI::Signals,
                          public DeclarativeUI::Slots,
                          public DeclarativeUI::IViewControlled
{
public:
    struct Settings
    {
        std::string emptyFileName;
        std::string emptyFolderName;
        bool checkExistence = true;
    };

    FilePathFormatter(const std::string& title, DeclarativeUI::IParameterControllerGenerator* generator,
                      int paramId, Settings settings);
    ~FilePathFormatter() override;

    /// The creator of the action "file-path-formatter".
    static std::unique_ptr<DeclarativeUI::ISmartComponentListener>
    Create(const rapidxml::xml_node<>& node, const std::string& title, DeclarativeUI::SShared& shared);

    DeclarativeUI::Signals* GetSignalsPart() override { return this; }
    DeclarativeUI::Slots* GetSlotsPart() override { return this; }
    bool CreateSlot(const std::string& name) override;
    void onAllGUILoaded() override;
    void UpdateViewFromModel(int paramId) override;

    /// Formats a path and emits the four signals.
    void Format(const std::string& utf8Path);

private:
    void FormatParameter();

    int mParamId;
    Settings mSettings;
    boost::signals2::signal<void(const std::string&)> mFilePath;
    boost::signals2::signal<void(const std::string&)> mFileNameWithExt;
    boost::signals2::signal<void(const std::string&)> mFileName;
    boost::signals2::signal<void(const std::string&)> mParentFolderName;
};

} // namespace Quenmar::JuceQuenmarLib
