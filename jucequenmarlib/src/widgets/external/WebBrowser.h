#pragma once

#include <functional>
#include <memory>
#include <string>

#include <boost/signals2/signal.hpp>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/SmartComponent.h"
// The platform layer's header of the same name (angle brackets: not this file).
#include <WebAddressOpener.h>

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// Where a description shows a web page ("webbrowser"). This build embeds
/// no browser: the widget shows its text on white ("Loading..." until it is
/// given an address) and, when clicked, hands an https address to the
/// user's own browser through the platform layer; any other address is
/// refused and logged. "newurl" is emitted with an address it is given,
/// "newurlfinished" once the browser was started with it. Message thread only.
class WebBrowser : public DeclarativeUI::SmartComponent
{
public:
    using Opener = std::function<Platform::WebAddressOpening(const std::string&)>;

    static constexpr const char* kLoadingText = "Loading...";
    /// Below the machine-wide application data folder.
    static constexpr const char* kRuntimeSubfolder = "/Quenmar/Shared/x64/webview2";

    WebBrowser(const std::string& name, std::string runtimeFolder);
    ~WebBrowser() override;

    /// The creator of "webbrowser".
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);
    /// The runtime folder below programData, empty (logged) when it does not exist.
    static std::string FindRuntimeFolder(const std::string& programData);

    /// The page to show: announced by "newurl", its address shown as the text.
    void SetUrl(const std::string& url) override;
    /// Hands the page to the user's browser when it is an https address.
    bool OpenPage();
    void mouseDown(const juce::MouseEvent& event) override;

    /// Replaces the platform's opener (tests: no browser is really started).
    void SetOpener(Opener opener) { mOpener = std::move(opener); }

private:
    std::string mRuntimeFolder;
    std::string mPageUrl;
    Opener mOpener = Platform::OpenWebAddress;
    boost::signals2::signal<void(const std::string&)> mNewUrl;
    boost::signals2::signal<void(const std::string&)> mNewUrlFinished;
};

} // namespace Quenmar::JuceQuenmarLib
