#pragma once

#include "Preset/IPresetManager.h"
#include "wrapperlib/src/actions/IParamAction.h"

#include <memory>
#include <string>
#include <vector>

namespace Quenmar::WrapperLib
{

/// Writes, when the log takes errors of that category, the source-located
/// message " Error on opening XML file (<path>)". Shared with the local preset
/// manager.
void LogXmlOpenError(const char* category, const char* file, int line, const char* function,
                     const std::string& path);

/// The "local_preset_reseter" element: whenever the current preset changes,
/// reads a local preset file (the values of a group of parameters, one
/// "param" element each) and writes its values into the group, so that the
/// group always starts from that file's state. An enable parameter (on from
/// 0.5) can switch it off. Listens to the preset manager only; the file is
/// read again at every change. Message thread only.
class LocalPresetReseter : public IParamAction, public JuceQuenmarLib::IPresetManager::IListener
{
public:
    static constexpr const char* kLogCategory = "LocalPresetReseter";

    /// Reads the element; throws CException on bad input.
    static std::unique_ptr<LocalPresetReseter> Create(const ActionNode& node, const std::string& tag,
                                                      const ParamIdResolver& resolver, IParamManager* manager,
                                                      ActionRegistry& registry);

    LocalPresetReseter(IParamManager* manager, std::vector<ParamId> ids, std::string presetPath,
                       ParamId enableId);
    ~LocalPresetReseter() override;

    void ParamChangedNotification(ParamId, const ParamValue&, int) override {}
    void CurrentPresetChanged() override;
    void PresetManagerChanged() override {}
    /// Reads the file and writes its values; errors are only logged.
    void LoadLocalPreset();

    const std::string& GetPresetPath() const { return mPresetPath; }

private:
    IParamManager* mParamManager;
    std::vector<ParamId> mParamIds;
    std::string mPresetPath;
    ParamId mEnableParamId;
};

} // namespace Quenmar::WrapperLib
