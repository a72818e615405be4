#pragma once

#include <string_view>

namespace Quenmar::WrapperLib
{

/// Change origins that the actions read or write (the front end's fixed
/// codes; codes from 13 up come from its counter, one per action that must
/// recognise its own writes).
namespace ActionOrigin
{
enum : int
{
    /// A change that is not the user's (no undo step, no preset-modified mark).
    kNonUser = 1,
    /// A write the system makes on its own account (actions, resets).
    kSystem = 2,
    /// A value that comes from the engine.
    kEngine = 3,
    /// A value written as part of a preset load.
    kPreset = 4,
    kPresetSecondary = 5,
    /// Listeners are notified without a value being stored.
    kNotifyOnly = 6,
    /// A write of the macro-mapping system.
    kMacro = 8,
    /// The code an action keeps when there is no front end to give it one.
    kNoFrontEnd = 11,
};
} // namespace ActionOrigin

/// The tags of the actions file.
namespace ActionTag
{
inline constexpr std::string_view kRootNode = "rootnode";
inline constexpr std::string_view kConstants = "constants";
inline constexpr std::string_view kXmlFileActions = "xmlfile_actions";
inline constexpr std::string_view kParamInfoModifier = "param_info_modifier";
inline constexpr std::string_view kParamReseter = "param_reseter";
inline constexpr std::string_view kParamReseterOnLoad = "param_reseter_onload";
inline constexpr std::string_view kLocalPresetReseter = "local_preset_reseter";
inline constexpr std::string_view kParamLinked = "param_linked";
inline constexpr std::string_view kPresetParametersLock = "preset_parameters_lock";
inline constexpr std::string_view kSamplesManager = "samplesmanager";
inline constexpr std::string_view kModMatrixManager = "modmatrixmanager";
inline constexpr std::string_view kXmlDataLoader = "xml_data_loader";
inline constexpr std::string_view kParamForcer = "param_forcer";
inline constexpr std::string_view kProxyParam = "proxy_param";
inline constexpr std::string_view kDiscreteParamSwapper = "discrete_param_swapper";
inline constexpr std::string_view kPolyLimiter = "poly_limiter";
inline constexpr std::string_view kEngineCache = "engine_cache";
inline constexpr std::string_view kParamSplitter = "param_splitter";
inline constexpr std::string_view kCustomablePresetParam = "customablepresetparam";

/// Whether a tag names an action of the actions file (the tags
/// ActionFileParsingHelper::CreateAction handles).
inline bool IsKnownActionTag(std::string_view tag)
{
    for (std::string_view known :
         {kConstants, kXmlFileActions, kParamInfoModifier, kParamReseter, kParamReseterOnLoad,
          kLocalPresetReseter, kParamLinked, kPresetParametersLock, kSamplesManager, kModMatrixManager,
          kXmlDataLoader, kParamForcer, kProxyParam, kDiscreteParamSwapper, kPolyLimiter, kEngineCache,
          kParamSplitter, kCustomablePresetParam})
        if (tag == known)
            return true;
    return false;
}
} // namespace ActionTag

/// The file name ending of an actions file ("Tarvex3" + "_actions.xml").
inline constexpr std::string_view kActionsFileSuffix = "_actions.xml";

} // namespace Quenmar::WrapperLib
