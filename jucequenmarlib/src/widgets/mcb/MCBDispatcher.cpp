#include "widgets/mcb/MCBDispatcher.h"

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

using MultiColumnBrowser::MCBDispatcherModel;

constexpr const char* kSelectedItemRole = "selected-item";
constexpr const char* kOpenBrowser = "OpenBrowser";
constexpr const char* kToggleVisibleBrowser = "ToggleVisibleBrowser";
constexpr const char* kForwardedSlots[] = {"CloseBrowser",        kOpenBrowser,     "Previous",   "Next",
                                           "NavigateToPrevious",  "NavigateToNext", "Validate",   "Back",
                                           kToggleVisibleBrowser, "SelectRandom",   "RefreshData"};

} // namespace

MCBDispatcher::MCBDispatcher(const std::string& name, const ParamListArgs& args, std::string defaultBrowser)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlledWithParamList(args, this), mDefaultBrowser(std::move(defaultBrowser))
{
}

MCBDispatcher::~MCBDispatcher()
{
    for (IMCBBrowser* browser : mBrowsers)
        if (browser->GetListener() == this)
            browser->SetListener(nullptr);
}

std::unique_ptr<MCBDispatcher> MCBDispatcher::Create(const rapidxml::xml_node<>& node,
                                                     const std::string& name, DeclarativeUI::SShared& shared)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    ParamListArgs args{
        {kSelectedItemRole}, binding.titles, binding.ids, shared.GetParamControllerGenerator()};
    if (binding.ids.empty() && binding.id != DeclarativeUI::ParametersAttributes::kNoParam)
        args = {{kSelectedItemRole}, {kSelectedItemRole}, {binding.id}, args.generator};
    else if (binding.titles.empty() && !binding.ids.empty())
        args.titles = {kSelectedItemRole};
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    std::string defaultBrowser = XMLUtils::GetStringAttribute("default-browser", &node, style, "");
    if (!defaultBrowser.empty())
        defaultBrowser = shared.ResolveConstants(defaultBrowser);
    return std::make_unique<MCBDispatcher>(name, args, std::move(defaultBrowser));
}

void MCBDispatcher::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    mBrowsers.clear();
    std::vector<MCBDispatcherModel::Browser> browsers;
    for (juce::Component* child : getChildren())
        if (auto* browser = dynamic_cast<IMCBBrowser*>(child))
        {
            mBrowsers.push_back(browser);
            browsers.push_back({browser->getName().toStdString(), [browser] {
                                    return static_cast<const MultiColumnBrowser::MCBTreeNode*>(
                                        browser->GetModel().GetRoot());
                                }});
        }
    mModel = std::make_unique<MCBDispatcherModel>(getName().toStdString(), std::move(browsers),
                                                  static_cast<MCBDispatcherModel::Host&>(*this));
    if (!mDefaultBrowser.empty())
        SetActiveBrowserByName(mDefaultBrowser);
    for (IMCBBrowser* browser : mBrowsers)
        browser->SetListener(this);
}

void MCBDispatcher::SetActiveBrowser(std::size_t index)
{
    if (mModel != nullptr)
        mModel->SetActiveBrowser(index);
}

void MCBDispatcher::SetActiveBrowserByName(const std::string& name)
{
    if (mModel != nullptr)
        mModel->SetActiveBrowserByName(name);
}

IMCBBrowser* MCBDispatcher::GetActiveBrowser() const
{
    if (mModel == nullptr)
        return nullptr;
    const std::optional<std::size_t> active = mModel->GetActiveBrowser();
    return active && *active < mBrowsers.size() ? mBrowsers[*active] : nullptr;
}

std::size_t MCBDispatcher::IndexOf(const IMCBBrowser& browser) const
{
    for (std::size_t i = 0; i < mBrowsers.size(); ++i)
        if (mBrowsers[i] == &browser)
            return i;
    return mBrowsers.size();
}

void MCBDispatcher::Show()
{
    setVisible(true);
    IMCBBrowser* active = GetActiveBrowser();
    for (IMCBBrowser* browser : mBrowsers)
        if (browser == active)
            browser->Show();
        else
            browser->Hide();
}

void MCBDispatcher::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    if (isShowing())
        Hide();
}

bool MCBDispatcher::keyPressed(const juce::KeyPress& key)
{
    IMCBBrowser* active = GetActiveBrowser();
    return active != nullptr && active->keyPressed(key);
}

void MCBDispatcher::UpdateViewFromModel(int paramId)
{
    if (mModel == nullptr || GetParamList().empty() || paramId != GetParamList()[0])
        return;
    mModel->OnSelectedPathChanged(GetParameterController(paramId).GetDataValueAsString());
}

// ---- Host of the model --------------------------------------------------------------------------

void MCBDispatcher::ShowBrowser(std::size_t index)
{
    mBrowsers[index]->Show();
}

void MCBDispatcher::HideBrowser(std::size_t index)
{
    mBrowsers[index]->setVisible(false);
}

void MCBDispatcher::ActiveBrowserChanged(std::size_t index)
{
    if (mActiveBrowserChanged)
        (*mActiveBrowserChanged)(static_cast<int>(index));
}

void MCBDispatcher::EmitSignal(const std::string& name, const std::string& text)
{
    mSignals.Emit(name, text);
}

void MCBDispatcher::Error(const std::string& message)
{
    QUENMAR_LOG("gui", LogLevel::Error, message);
}

// ---- Browser listener ---------------------------------------------------------------------------

void MCBDispatcher::OnBrowserSignal(IMCBBrowser& browser, const std::string& signal, const std::string& text)
{
    if (mModel != nullptr)
        mModel->OnBrowserSignal(IndexOf(browser), signal, text);
}

void MCBDispatcher::OnBrowserActivated(IMCBBrowser& browser)
{
    if (mModel != nullptr)
        mModel->OnBrowserActivated(IndexOf(browser));
}

void MCBDispatcher::OnBrowserClosing(IMCBBrowser& browser)
{
    if (&browser == GetActiveBrowser() && browser.isVisible())
        Hide();
}

// ---- Signals and slots --------------------------------------------------------------------------

bool MCBDispatcher::CreateSignal(const std::string& name)
{
    if (name == kActiveBrowserChanged)
    {
        if (!mActiveBrowserChanged)
        {
            mActiveBrowserChanged = std::make_unique<boost::signals2::signal<void(int)>>();
            RegisterSignal<int>(name, mActiveBrowserChanged.get());
        }
        return true;
    }
    return mSignals.Create(*this, name) || SmartComponent::CreateSignal(name);
}

void MCBDispatcher::ForwardToActive(const std::string& slot)
{
    IMCBBrowser* active = GetActiveBrowser();
    if (active == nullptr)
        return;
    // A close hides the dispatcher and leaves its active browser visible inside
    // it: showing that browser alone would open nothing the user can see.
    const bool opens = slot == kOpenBrowser || slot == kToggleVisibleBrowser;
    if (opens && !isVisible())
        Show();
    else
        active->RunAction(slot);
}

bool MCBDispatcher::CreateSlot(const std::string& name)
{
    if (std::find(std::begin(kForwardedSlots), std::end(kForwardedSlots), name) != std::end(kForwardedSlots))
    {
        RegisterSlot<>(name, std::function<void()>([this, name] { ForwardToActive(name); }));
        return true;
    }
    if (name == "ChangeActiveBrowserIndex")
    {
        RegisterSlot<int>(name,
                          std::function<void(int)>([this](int index)
                                                   { SetActiveBrowser(static_cast<std::size_t>(index)); }));
        return true;
    }
    if (name == "ChangeActiveBrowserString")
    {
        RegisterSlot<const std::string&>(
            name, std::function<void(const std::string&)>([this](const std::string& text)
                                                          { SetActiveBrowserByName(text); }));
        return true;
    }
    return SmartComponent::CreateSlot(name);
}

} // namespace Quenmar::JuceQuenmarLib
