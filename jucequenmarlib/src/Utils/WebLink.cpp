#include "Utils/WebLink.h"

#include "WebAddressOpener.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr const char* kCategory = "gui";
} // namespace

bool OpenWebLink(const std::string& url)
{
    switch (Platform::OpenWebAddress(url))
    {
    case Platform::WebAddressOpening::Started:
        return true;
    case Platform::WebAddressOpening::NotWebAddress:
        QUENMAR_LOG(kCategory, LogLevel::Error, "Refused to open the address \"", url,
                    "\": only http and https addresses are opened");
        return false;
    case Platform::WebAddressOpening::NoOpener:
        QUENMAR_LOG(kCategory, LogLevel::Error, "Cannot open the address \"", url,
                    "\": there is no xdg-open on the PATH");
        return false;
    case Platform::WebAddressOpening::NotStarted:
        break;
    }
    QUENMAR_LOG(kCategory, LogLevel::Error, "Cannot open the address \"", url,
                "\": xdg-open could not be started");
    return false;
}

} // namespace Quenmar::JuceQuenmarLib
