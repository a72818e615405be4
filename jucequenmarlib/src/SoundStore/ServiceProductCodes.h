#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace Quenmar::JuceQuenmarLib
{

class IInstallerService;

/// The installer service knows the maker's instruments by product codes of its
/// own; one fixed code per row of the instrument catalogue, agreed with the
/// service side. Row 0 (no instrument) and ids outside the catalogue have
/// none (0).
std::int32_t GetServiceProductCode(std::int32_t instrumentId);
/// The catalogue row that carries a service product code; 0 when none does.
std::int32_t GetInstrumentOfServiceProductCode(std::int32_t productCode);
/// The catalogue name of the instrument that carries a service product code;
/// empty when none does.
std::string GetInstrumentNameOfServiceProductCode(std::int32_t productCode);

/// The service's description texts (such as "BuyProductUrl") of an
/// instrument's product, by key, into `result`. False, with `result` left
/// as it was, when the instrument has no product code or the service has no
/// description for it.
bool GetProductDescription(IInstallerService& service, std::int32_t instrumentId,
                           std::map<std::string, std::string>& result);

} // namespace Quenmar::JuceQuenmarLib
