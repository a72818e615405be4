#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>

#include "MultiColumnBrowser/MCBDispatcherModel.h"
#include "widgets/mcb/IMCBBrowser.h"

namespace Quenmar::JuceQuenmarLib
{

/// Several multi-column browsers in one place ("MCBDispatcher"): its child
/// browsers, one active and visible at a time. Slots go to the active
/// browser, the active browser's name signals come out as the dispatcher's,
/// and the bound "selected-item" parameter switches to the browser whose
/// tree holds its path. Message thread only.
class MCBDispatcher : public DeclarativeUI::SmartComponent,
                      public DeclarativeUI::SmartViewOwner,
                      public DeclarativeUI::IViewControlledWithParamList,
                      public IMCBBrowser::Listener,
                      private MultiColumnBrowser::MCBDispatcherModel::Host
{
public:
    static constexpr const char* kActiveBrowserChanged = "ActiveBrowserChanged";

    MCBDispatcher(const std::string& name, const ParamListArgs& args, std::string defaultBrowser);
    ~MCBDispatcher() override;

    /// The creator of "MCBDispatcher".
    static std::unique_ptr<MCBDispatcher> Create(const rapidxml::xml_node<>& node, const std::string& name,
                                                 DeclarativeUI::SShared& shared);

    void SetActiveBrowser(std::size_t index);
    void SetActiveBrowserByName(const std::string& name);
    IMCBBrowser* GetActiveBrowser() const;
    const std::vector<IMCBBrowser*>& GetBrowsers() const { return mBrowsers; }

    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    void Show() override;
    bool keyPressed(const juce::KeyPress& key) override;
    void UpdateViewFromModel(int paramId) override;
    bool CreateSignal(const std::string& name) override;
    bool CreateSlot(const std::string& name) override;

    void OnBrowserSignal(IMCBBrowser& browser, const std::string& signal, const std::string& text) override;
    void OnBrowserActivated(IMCBBrowser& browser) override;
    void OnBrowserClosing(IMCBBrowser& browser) override;

private:
    void ShowBrowser(std::size_t index) override;
    void HideBrowser(std::size_t index) override;
    void ActiveBrowserChanged(std::size_t index) override;
    void EmitSignal(const std::string& name, const std::string& text) override;
    void Error(const std::string& message) override;
    std::size_t IndexOf(const IMCBBrowser& browser) const;
    void ForwardToActive(const std::string& slot);

    std::string mDefaultBrowser;
    std::vector<IMCBBrowser*> mBrowsers;
    std::unique_ptr<MultiColumnBrowser::MCBDispatcherModel> mModel;
    MCBTextSignals mSignals;
    std::unique_ptr<boost::signals2::signal<void(int)>> mActiveBrowserChanged;
};

} // namespace Quenmar::JuceQuenmarLib
