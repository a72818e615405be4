#include "widgets/samples/SampleBrowserRow.h"

#include <filesystem>
#include <memory>

#include "widgets/buttons/Button.h"
#include "widgets/samples/SampleBrowserFolders.h"
#include "widgets/samples/SampleGuardedCall.h"

namespace Quenmar::JuceQuenmarLib
{

SampleBrowserRow::SampleBrowserRow(const std::string& name, bool showExtension, bool withRemoveButton,
                                   const char* logPrefix)
    : SmartComponent(name), ISmartComponentListener(name + "_Listener"),
      MouseEnterGroup(static_cast<SmartComponent&>(*this)), mLogPrefix(logPrefix)
{
    const std::filesystem::path path = SampleBrowserFolders::FromUtf8(name);
    mLabel = showExtension ? path.filename().u8string() : path.stem().u8string();
    if (!withRemoveButton)
        return;
    auto button = std::make_unique<Button>(name + kRemoveSuffix, false);
    button->SetText(kRemoveGlyph);
    button->AddListener(this);
    button->setVisible(false);
    mRemoveButton = button.get();
    AddSmartChild(std::move(button));
    addChildComponent(mRemoveButton);
}

SampleBrowserRow::~SampleBrowserRow()
{
    if (mRemoveButton != nullptr)
        mRemoveButton->RemoveListener(this);
}

DeclarativeUI::SmartComponent* SampleBrowserRow::AddGlyph(const std::string& suffix, const std::string& glyph,
                                                          bool clickThrough)
{
    auto icon = std::make_unique<SmartComponent>(getName().toStdString() + suffix);
    icon->SetText(glyph);
    if (clickThrough)
        icon->setInterceptsMouseClicks(false, false);
    SmartComponent* raw = icon.get();
    AddSmartChild(std::move(icon));
    addAndMakeVisible(raw);
    return raw;
}

void SampleBrowserRow::AddLogo(const std::string& glyph, bool clickThrough)
{
    mLogo = AddGlyph(kLogoSuffix, glyph, clickThrough);
}

void SampleBrowserRow::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    const int h = getHeight();
    if (mRemoveButton != nullptr)
        mRemoveButton->setBounds(getWidth() - h, 0, h, h);
    if (mLogo != nullptr)
        mLogo->setBounds(0, 0, h, h);
}

void SampleBrowserRow::OnMouseEnterGroup(const juce::MouseEvent& /*event*/)
{
    if (mRemoveButton != nullptr)
        mRemoveButton->setVisible(true);
    mHovered = true;
    repaint();
}

void SampleBrowserRow::OnMouseExitGroup(const juce::MouseEvent& /*event*/)
{
    if (mRemoveButton != nullptr)
        mRemoveButton->setVisible(false);
    mHovered = false;
    repaint();
}

void SampleBrowserRow::onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                               const juce::MouseEvent& /*event*/)
{
    if (component == mRemoveButton && mRemoveButton != nullptr && mContainer != nullptr)
        GuardedCall(mLogPrefix, "remove", [this] { mContainer->RequestRemove(*this); });
}

void SampleBrowserRow::onSmartComponentDeleted(DeclarativeUI::SmartComponent* component)
{
    if (component == mRemoveButton)
        mRemoveButton = nullptr;
}

} // namespace Quenmar::JuceQuenmarLib
