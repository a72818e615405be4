#pragma once

#include "Preset/PresetDataId.h"

#include <boost/filesystem/path.hpp>

#include <string>

namespace Quenmar::JuceQuenmarLib
{

class IPresetManager;

/// What the save dialog is told about the identity the user typed.
struct SaveCheckResult
{
    bool mOk = true;
    std::string mTitle;
    std::string mMessage;
};

/// A save: whether the file was written, and where.
struct SaveResult
{
    bool mOk = false;
    std::string mPath;
};

/// The base of the save dialog: prepares the id to save from the preset the
/// dialog was opened on; the dialog supplies the four checks, each true when
/// it has shown a message or a question and the save must not go on by itself.
class PresetSaveAsHelper
{
public:
    PresetSaveAsHelper(IPresetManager* manager, PresetDataId source)
        : mPresetManager(manager), mSourceId(std::move(source))
    {
    }
    virtual ~PresetSaveAsHelper() = default;

    /// Stamped with the current time; a factory source saved outside
    /// sound-design mode becomes a user preset that remembers its origin.
    virtual PresetDataId MakePresetToSave();
    virtual bool CheckPresetInformation(const PresetDataId& id) = 0;
    virtual bool CheckCaseSensitiveOverwrite(const PresetDataId& id) = 0;
    virtual bool ConfirmFactoryOverwrite(const PresetDataId& id) = 0;
    virtual bool ConfirmOverwrite(const PresetDataId& id) = 0;

protected:
    IPresetManager* mPresetManager;
    PresetDataId mSourceId;
};

/// The internal modes switched on by marker files in the maker's folder.
struct InternalModeFlags
{
    /// Reads "sounddesignmode.txt" and "validatormode.txt" in `makerFolder`.
    explicit InternalModeFlags(const boost::filesystem::path& makerFolder);

    bool mSoundDesignFilePresent = false;
    bool mSoundDesignMode = false;
    bool mValidatorMode = false;
};

/// The picture file of a bank in the folder of bank pictures; empty when the
/// bank's name is no single file name (a separator, "..", a control character).
boost::filesystem::path PackImagePath(const boost::filesystem::path& imagesFolder, const std::string& bank);

/// The pack name without a trailing "_<digits>".
std::string WithoutNumberSuffix(const std::string& name);

} // namespace Quenmar::JuceQuenmarLib
