#include "Tutorials/Views/TutoListComponent.h"

#include "DeclarativeCore/SShared.h"
#include "Tutorials/TutorialFiles.h"
#include "Tutorials/Views/ITutorialListOwner.h"
#include "error/CException.h"
#include "graphics/TextDrawable.h"
#include "log/LogHelpers.h"
#include "widgets/buttons/Button.h"

#include <algorithm>

namespace Quenmar::JuceQuenmarLib
{

namespace
{

/// The alpha of a tutorial button's two other state colours.
constexpr std::uint8_t kStateAlpha = 204;
/// The smallest height the list keeps.
constexpr int kMinHeight = 1;

const TutorialTextFormat& FormatOf(const TutorialTextFormats& formats, TutorialTextStyle style)
{
    return formats[static_cast<std::size_t>(style)];
}

int Scaled(float length, float scale)
{
    return static_cast<int>(length * scale);
}

} // namespace

void TutoListComponent::Listener::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent&)
{
    mList.OnClicked(component);
}

void TutoListComponent::Listener::onSmartComponentDeleted(SmartComponent* component)
{
    mList.Forget(component);
}

TutoListComponent::TutoListComponent(const std::string& name, TutorialTextFormats formats,
                                     DeclarativeUI::SShared& registry)
    : SmartComponent(name), mFormats(std::move(formats)), mRegistry(registry), mListener(name, *this)
{
}

TutoListComponent::~TutoListComponent()
{
    for (SmartComponent* watched : {mCloseButton, mNextButton, mPrevButton})
        if (watched != nullptr)
            watched->RemoveListener(&mListener);
    // The buttons and headers go before the listener they report to.
    mGroups.clear();
    mTitle.reset();
}

std::unique_ptr<DeclarativeUI::SmartComponent> TutoListComponent::Create(const rapidxml::xml_node<>& element,
                                                                         const std::string& name,
                                                                         DeclarativeUI::SShared& registry)
{
    return std::make_unique<TutoListComponent>(name, ReadTutorialTextFormats(element, registry, name, true),
                                               registry);
}

void TutoListComponent::InitAfterAllGUILoaded()
{
    const auto found = mRegistry.GetActions().find(ITutorialListOwner::kActionName);
    mOwner = found != mRegistry.GetActions().end() && found->second != nullptr
                 ? dynamic_cast<ITutorialListOwner*>(found->second->GetSlotsPart())
                 : nullptr;
    if (mOwner == nullptr)
    {
        QUENMAR_LOG("gui", LogLevel::Warning, "Tutorial not found");
        return;
    }
    mTextBox = mRegistry.GetRequiredComponentAs<SmartComponent>(kTextBox, kGuiFile, "");
    mStepsLabel = FindTextBoxChild(kSteps, "tuto_TextBox_Steps in gui-tuto.xml not found .", false);
    mCloseButton = FindTextBoxChild(kClose, "mTuto_TextBox_Close in gui-tuto.xml not found .", true);
    mNextButton = FindTextBoxChild(kNext, "mTuto_TextBox_Next in gui-tuto.xml not found .", true);
    mPrevButton = FindTextBoxChild(kPrev, "mTuto_TextBox_Prev in gui-tuto.xml not found .", true);
    mNextLabel = mNextButton->GetTextPart().GetText();
}

DeclarativeUI::SmartComponent* TutoListComponent::FindTextBoxChild(const char* name,
                                                                   const std::string& message, bool listen)
{
    SmartComponent* child = mTextBox->FindChild(name, true);
    if (child == nullptr)
        QUENMAR_THROW(message);
    if (listen)
        child->AddListener(&mListener);
    return child;
}

void TutoListComponent::SetCategory(const std::string& category, const std::vector<std::string>& names)
{
    auto found =
        std::find_if(mGroups.begin(), mGroups.end(),
                     [&](const Group& group) { return group.mHeader->getName().toStdString() == category; });
    if (found == mGroups.end())
    {
        Group group;
        group.mHeader = std::make_unique<SmartComponent>(category);
        found = mGroups.insert(mGroups.end(), std::move(group));
    }
    else
        found->mButtons.clear();
    Group& group = *found;
    if (mOwner != nullptr && mOwner->HasCategory())
    {
        group.mHeader->SetText(category);
        group.mHeader->GetTextPart().SetJustification(juce::Justification::centredLeft);
        addAndMakeVisible(*group.mHeader);
    }
    if (category != kRoutingHelp)
    {
        for (const std::string& name : names)
            AddTutoButton(group, name);
        return;
    }
    // Only the host's own routing help, else the one for any host.
    const std::string host = mOwner != nullptr ? mOwner->GetHostName() : std::string();
    for (const std::string& wanted : {host, std::string(kUnknownHost)})
        if (std::find(names.begin(), names.end(), wanted) != names.end())
        {
            AddTutoButton(group, wanted);
            return;
        }
    DeleteGroup(static_cast<std::size_t>(found - mGroups.begin()));
}

void TutoListComponent::DeleteGroup(std::size_t index)
{
    mGroups.erase(mGroups.begin() + static_cast<std::ptrdiff_t>(index));
}

namespace
{
/// The least opacity at which a button's background takes the pointer.
constexpr juce::uint8 kClickableAlpha = 1;
} // namespace

void TutoListComponent::AddTutoButton(Group& group, const std::string& name)
{
    auto button = std::make_unique<Button>(name, false);
    button->SetText(GetTutoDisplayName(name));
    button->AddListener(&mListener);
    button->setVisible(true);
    const juce::Colour colour = GetTextPart().GetColour();
    button->SetOffTextColour(colour);
    button->SetOnTextColour(colour);
    button->GetTextPart().SetJustification(juce::Justification::centredLeft);
    // A row takes a click anywhere across it, not only on its glyphs: it is
    // filled with the list's background, all but clear when the list has none.
    juce::Colour fill = GetMainDrawable().GetBackground().GetColour();
    if (fill.getAlpha() == 0)
        fill = fill.withAlpha(kClickableAlpha);
    button->SetBackgroundColourInactive(fill);
    button->SetActiveBackgroundColour(fill);
    addAndMakeVisible(*button);
    group.mButtons.push_back(std::move(button));
}

void TutoListComponent::ApplyStyle(SmartComponent& text, const TutorialTextFormat& format, float scale,
                                   bool withCase)
{
    TextDrawable& part = text.GetTextPart();
    part.SetFont(format.mFont);
    part.SetFontSize(format.mFontSize * scale);
    part.SetColour(format.mTextColour);
    if (withCase)
        part.SetCaseMode(format.mUppercase ? TextDrawable::kCaseUpper : TextDrawable::kCaseNone);
    part.SetJustification(juce::Justification::centredLeft);
}

int TutoListComponent::PlaceText(SmartComponent& text, const TutorialTextFormat& format, int y, float scale)
{
    const float designWidth = static_cast<float>(getWidth()) / scale;
    const int height =
        static_cast<int>(MeasureTextHeight(text.GetTextPart().GetText(),
                                           format.mFont.withHeight(format.mFontSize), designWidth) *
                         scale);
    text.setBounds(Scaled(format.mIndent, scale), y, getWidth(), height);
    return height;
}

void TutoListComponent::LayoutList()
{
    if (mOwner == nullptr || mInLayout)
        return;
    mInLayout = true;
    const float scale = GetScale();
    const TutorialTextFormat& titleFormat = FormatOf(mFormats, TutorialTextStyle::kMainTitle);
    const TutorialTextFormat& header = FormatOf(mFormats, TutorialTextStyle::kHeader);
    const TutorialTextFormat& body = FormatOf(mFormats, TutorialTextStyle::kBody);

    mTitle = std::make_unique<SmartComponent>(mOwner->GetTitle());
    addAndMakeVisible(*mTitle);
    mTitle->SetText(mOwner->GetTitle());
    ApplyStyle(*mTitle, titleFormat, scale);
    int y = PlaceText(*mTitle, titleFormat, 0, scale) + Scaled(titleFormat.mSpacingAfter, scale);

    const juce::Colour bodyState = body.mTextColour.withAlpha(kStateAlpha);
    for (Group& group : mGroups)
    {
        if (mOwner->HasCategory())
        {
            ApplyStyle(*group.mHeader, header, scale);
            y += Scaled(header.mSpacingAfter, scale) + PlaceText(*group.mHeader, header, y, scale);
        }
        for (const std::unique_ptr<Button>& button : group.mButtons)
        {
            // A tutorial's button takes the font and size of "body", not its case:
            // it shows the tutorial's name as written.
            ApplyStyle(*button, body, scale, false);
            button->SetOffTextColour(body.mTextColour);
            button->SetOnTextColour(bodyState);
            button->GetHoverDrawable().GetTextPart().SetColour(bodyState);
            y += PlaceText(*button, body, y, scale) + Scaled(body.mSpacingAfter, scale);
        }
        y += 2 * Scaled(header.mSpacingAfter, scale);
    }
    SetHeight(std::max(y, kMinHeight));
    mInLayout = false;
}

float TutoListComponent::MeasureTextHeight(const std::string& text, const juce::Font& font, float width)
{
    juce::GlyphArrangement glyphs;
    glyphs.addJustifiedText(font, juce::String::fromUTF8(text.c_str()), 0.0f, 0.0f, width,
                            juce::Justification::left);
    return glyphs.getBoundingBox(0, -1, true).getHeight();
}

void TutoListComponent::OnClicked(SmartComponent* component)
{
    if (mOwner == nullptr || component == nullptr)
        return;
    if (component == mCloseButton)
        mOwner->CloseTuto();
    else if (component == mNextButton)
        mOwner->GoToStep(true);
    else if (component == mPrevButton)
        mOwner->GoToStep(false);
    else
        for (const Group& group : mGroups)
            for (const std::unique_ptr<Button>& button : group.mButtons)
                if (button.get() == component)
                {
                    // The launch may rebuild the list: the name outlives the button.
                    const std::string name = component->getName().toStdString();
                    mOwner->LaunchTutoByName(name);
                    return;
                }
}

void TutoListComponent::Forget(SmartComponent* component)
{
    for (SmartComponent** watched : {&mCloseButton, &mNextButton, &mPrevButton})
        if (*watched == component)
            *watched = nullptr;
}

} // namespace Quenmar::JuceQuenmarLib
