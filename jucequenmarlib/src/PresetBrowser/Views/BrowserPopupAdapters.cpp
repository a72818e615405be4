#include "PresetBrowser/Views/BrowserPopupAdapters.h"

#include "DeclarativeUI/SmartComponent.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "PresetBrowser/Views/ContextMenuPopup.h"
#include "widgets/panels/ITextInputPopup.h"
#include "widgets/panels/MessagePopup.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

class MessagePopupAdapter : public IBrowserMessagePopup
{
public:
    MessagePopupAdapter(juce::Component& component, IMessagePopup& popup)
        : mComponent(&component), mPopup(popup)
    {
    }

    void SetType(int type) override
    {
        if (Alive())
            mPopup.SetType(type);
    }
    void SetTitle(const std::string& title) override
    {
        if (Alive() && mPopup.GetTitlePart() != nullptr)
            mPopup.GetTitlePart()->SetText(title);
    }
    void SetMessageText(const std::string& text) override
    {
        if (!Alive())
            return;
        mPopup.SetMessage(text);
    }
    void ShowMessage() override
    {
        if (Alive())
            mPopup.GetPopupComponent().Show();
    }

private:
    bool Alive() const { return mComponent != nullptr; }

    juce::Component::SafePointer<juce::Component> mComponent;
    IMessagePopup& mPopup;
};

class TextInputPopupAdapter : public IBrowserTextInputPopup
{
public:
    TextInputPopupAdapter(juce::Component& component, ITextInputPopup& popup,
                          std::shared_ptr<IBrowserMessagePopup> companion)
        : mComponent(&component), mPopup(popup), mCompanion(std::move(companion))
    {
    }

    void SetTitle(const std::string& title, const std::string& icon) override
    {
        if (Alive())
            mPopup.SetTitle(title, icon);
    }
    void SetInputText(const std::string& text) override
    {
        if (Alive())
            mPopup.SetInputText(text);
    }
    void SetInputRestrictions(int maxLength, const std::string& allowedCharacters) override
    {
        if (Alive())
            mPopup.SetInputRestrictions(maxLength, allowedCharacters);
    }
    void SetValidateCallback(std::function<bool(const std::string&)> callback) override
    {
        if (!Alive())
            return;
        // The confirmation may report through the message adapter after the menu that asked is gone.
        mPopup.SetValidateCallback([callback = std::move(callback), keep = mCompanion](
                                       const std::string& text) { return callback ? callback(text) : true; });
        // Cancel leaves nothing of an earlier use behind.
        mPopup.SetCancelCallback({});
    }
    void ShowInput() override
    {
        if (Alive())
            mPopup.ShowInput();
    }

private:
    bool Alive() const { return mComponent != nullptr; }

    juce::Component::SafePointer<juce::Component> mComponent;
    ITextInputPopup& mPopup;
    std::shared_ptr<IBrowserMessagePopup> mCompanion;
};

} // namespace

BrowserPopups MakeBrowserPopups(juce::Component* messagePopup, juce::Component* textInputPopup)
{
    BrowserPopups popups;
    if (auto* message = dynamic_cast<IMessagePopup*>(messagePopup))
        popups.mMessage = std::make_shared<MessagePopupAdapter>(*messagePopup, *message);
    if (auto* input = dynamic_cast<ITextInputPopup*>(textInputPopup))
        popups.mInput = std::make_shared<TextInputPopupAdapter>(*textInputPopup, *input, popups.mMessage);
    return popups;
}

void ShowBankMenuAsync(PresetBrowserController& controller, const std::vector<std::string>& presetPaths,
                       juce::Component& target, juce::Component* messagePopup,
                       juce::Component* textInputPopup)
{
    const BrowserPopups popups = MakeBrowserPopups(messagePopup, textInputPopup);
    auto menu = std::make_shared<ContextPopupMenu>(BuildContextPopupMenu(
        controller.BuildBankMenu(presetPaths, popups.mMessage.get(), popups.mInput.get())));
    // The adapters live as long as the menu's choice can still use them.
    menu->mMenu.showMenuAsync(
        juce::PopupMenu::Options().withTargetComponent(&target),
        [choose = MakeContextMenuResultHandler(menu, juce::Component::SafePointer<juce::Component>(&target)),
         popups](int id) { choose(id); });
}

} // namespace Quenmar::JuceQuenmarLib
