#include "SoundStore/ServiceProductCodes.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "SoundStore/InstallerService.h"

#include <algorithm>
#include <array>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr std::int32_t kNoProductCode = 0;

// Indexed by catalogue row.
constexpr std::array<std::int32_t, kInstrumentCount> kServiceProductCodes = {
    0,    1101, 1102, 1103, 1104, 1105, 1106, 1107, 1108, 1109, 1110, 1111, 1112, 1113, 1114,
    1115, 1116, 1117, 1118, 1119, 1120, 1121, 1122, 1123, 1124, 1125, 1126, 1127, 1128, 1129,
    1130, 1131, 1132, 1133, 1134, 1135, 1136, 1137, 1138, 1139, 1140, 1141, 1142, 1143, 1144,
    1145, 1146, 1147, 1148, 1149, 1150, 1151, 1152, 1153, 1154, 1155, 1156, 1157, 1158, 1159,
    1160, 1161, 1162, 1163, 1164, 1165, 1166, 1167, 1168, 1169, 1170, 1171, 1172, 1173, 1174,
    1175, 1176, 1177, 1178, 1179, 1180, 1181, 1182, 1183, 1184, 1185, 1186, 1187, 1188, 1189,
    1190, 1191, 1192, 1193, 1194, 1195, 1196, 1197, 1198, 1199, 1200, 1201, 1202, 1203, 1204,
};
} // namespace

std::int32_t GetServiceProductCode(std::int32_t instrumentId)
{
    if (instrumentId < 0 || static_cast<unsigned>(instrumentId) >= kInstrumentCount)
        return kNoProductCode;
    return kServiceProductCodes[static_cast<std::size_t>(instrumentId)];
}

std::int32_t GetInstrumentOfServiceProductCode(std::int32_t productCode)
{
    if (productCode == kNoProductCode)
        return kNoInstrument;
    const auto found = std::find(kServiceProductCodes.begin(), kServiceProductCodes.end(), productCode);
    return found == kServiceProductCodes.end()
               ? kNoInstrument
               : static_cast<std::int32_t>(found - kServiceProductCodes.begin());
}

std::string GetInstrumentNameOfServiceProductCode(std::int32_t productCode)
{
    const std::int32_t instrument = GetInstrumentOfServiceProductCode(productCode);
    return instrument == kNoInstrument ? std::string()
                                       : GetInstrumentName(static_cast<unsigned>(instrument), true);
}

bool GetProductDescription(IInstallerService& service, std::int32_t instrumentId,
                           std::map<std::string, std::string>& result)
{
    const std::int32_t code = GetServiceProductCode(instrumentId);
    if (code == kNoProductCode)
        return false;
    std::map<std::string, std::string> texts;
    if (!service.GetProductDescription(code, texts))
        return false;
    for (auto& [key, text] : texts)
        result[key] = std::move(text);
    return true;
}

} // namespace Quenmar::JuceQuenmarLib
