#include "widgets/external/WebBrowser.h"

#include <filesystem>
#include <system_error>

#include "log/CLog.h"
#include "resources/Resources.h"

namespace Quenmar::JuceQuenmarLib
{

using DeclarativeUI::SmartComponent;

namespace
{

constexpr const char* kSignalNewUrl = "newurl";
constexpr const char* kSignalNewUrlFinished = "newurlfinished";
constexpr juce::uint32 kPlaceholderBackground = 0xffffffffu;
/// The framework's default text colour is transparent: without one of its
/// own the placeholder's text would never show on the white.
constexpr juce::uint32 kPlaceholderText = 0xff000000u;
constexpr const char* kOpenedText = "Opened in your web browser:\n";
constexpr const char* kRefusedText = "Only https pages are opened:\n";

} // namespace

WebBrowser::WebBrowser(const std::string& name, std::string runtimeFolder)
    : SmartComponent(name), mRuntimeFolder(std::move(runtimeFolder))
{
    RegisterSignal(kSignalNewUrl, &mNewUrl);
    RegisterSignal(kSignalNewUrlFinished, &mNewUrlFinished);
    SetBackgroundColour(juce::Colour(kPlaceholderBackground));
    SetTextColour(juce::Colour(kPlaceholderText));
    // The page's address goes on a line of its own under its notice.
    GetTextPart().SetLayoutMode(TextDrawable::kMultiLine);
    SetText(kLoadingText);
}

WebBrowser::~WebBrowser()
{
    UnregisterSignal(kSignalNewUrl, &mNewUrl);
    UnregisterSignal(kSignalNewUrlFinished, &mNewUrlFinished);
}

std::string WebBrowser::FindRuntimeFolder(const std::string& programData)
{
    const std::string candidate = programData + kRuntimeSubfolder;
    std::error_code error;
    const std::filesystem::file_status status =
        std::filesystem::status(std::filesystem::u8path(candidate), error);
    if (!error && std::filesystem::exists(status))
        return candidate;
    CLog::GetInstance().Log("gui", LogLevel::Error,
                            "[WebBrowser] unable to find webview2 folder in ProgramData folder: ", candidate);
    return {};
}

std::unique_ptr<SmartComponent> WebBrowser::Create(const rapidxml::xml_node<>& /*node*/,
                                                   const std::string& name,
                                                   DeclarativeUI::SShared& /*shared*/)
{
    return std::make_unique<WebBrowser>(name,
                                        FindRuntimeFolder(Resources::GetInstance().GetProgramDataPath()));
}

void WebBrowser::SetUrl(const std::string& url)
{
    // Not the base's link: a click opens the page only through OpenPage's https rule.
    mPageUrl = url;
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
    mNewUrl(url);
    SetText((Platform::IsSecureWebAddress(url) ? kOpenedText : kRefusedText) + url);
}

bool WebBrowser::OpenPage()
{
    if (mPageUrl.empty())
        return false;
    if (!Platform::IsSecureWebAddress(mPageUrl))
    {
        CLog::GetInstance().Log("gui", LogLevel::Error, "[WebBrowser] refused to open \"", mPageUrl,
                                "\": only https pages are opened");
        return false;
    }
    if (mOpener(mPageUrl) != Platform::WebAddressOpening::Started)
    {
        CLog::GetInstance().Log("gui", LogLevel::Error, "[WebBrowser] could not start the web browser for \"",
                                mPageUrl, "\"");
        return false;
    }
    mNewUrlFinished(mPageUrl);
    return true;
}

void WebBrowser::mouseDown(const juce::MouseEvent& event)
{
    juce::Component::SafePointer<WebBrowser> self(this);
    SmartComponent::mouseDown(event);
    if (self != nullptr && !IsDisabled())
        OpenPage();
}

} // namespace Quenmar::JuceQuenmarLib
