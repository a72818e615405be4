#pragma once

#include "wrapperlib/src/Params/ChangeOrigin.h"

#include <string_view>

namespace Quenmar::WrapperLib
{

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
