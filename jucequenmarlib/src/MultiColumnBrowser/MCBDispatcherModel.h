#pragma once

#include "MultiColumnBrowser/MCBBrowserModel.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
{

/// Several browsers sharing one place: one is active (and visible) at a
/// time, its name signals are passed on, and a bound path can switch to the
/// browser whose tree holds it. Message thread only.
class MCBDispatcherModel
{
public:
    /// What the dispatcher does to its browsers and emits.
    class Host
    {
    public:
        virtual ~Host() = default;
        virtual void ShowBrowser(std::size_t index) = 0;
        virtual void HideBrowser(std::size_t index) = 0;
        virtual void ActiveBrowserChanged(std::size_t index) = 0;
        virtual void EmitSignal(const std::string& name, const std::string& text) = 0;
        virtual void Error(const std::string& message) = 0;
    };

    struct Browser
    {
        std::string mName;
        std::function<const MCBTreeNode*()> mRoot;
    };

    MCBDispatcherModel(std::string name, std::vector<Browser> browsers, Host& host);

    void SetActiveBrowser(std::size_t index);
    void SetActiveBrowserByName(const std::string& name);
    /// The active index, none (with an error when there are browsers) otherwise.
    std::optional<std::size_t> GetActiveBrowser() const;
    /// Signals of the active browser only.
    void OnBrowserSignal(std::size_t browser, const std::string& signal, const std::string& text);
    void OnBrowserActivated(std::size_t browser);
    /// The active browser whose tree holds a node of that full path becomes active.
    void OnSelectedPathChanged(const std::string& path);

private:
    std::string mName;
    std::vector<Browser> mBrowsers;
    Host& mHost;
    std::optional<std::size_t> mActive;
};

} // namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
