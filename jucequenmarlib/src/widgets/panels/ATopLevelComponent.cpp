#include "widgets/panels/ATopLevelComponent.h"

#include "error/CException.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "DeclarativeUI/AccessibilityLayer.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "graphics/AColour.h"

namespace Quenmar::JuceQuenmarLib
{

using DeclarativeUI::SmartComponent;

namespace
{
constexpr const char* kOpenFinished = "OpenFinished";
constexpr const char* kSetReferencePosition = "SetReferencePosition";

struct OptionAttribute
{
    const char* mName;
    std::uint8_t mBit;
};

constexpr OptionAttribute kOptionAttributes[] = {
    {"close-on-click", ATopLevelComponent::kCloseOnClick},
    {"close-on-escape", ATopLevelComponent::kCloseOnEscape},
    {"darkening-parent", ATopLevelComponent::kDarkeningParent},
    {"center-on-opening", ATopLevelComponent::kCenterOnOpening},
    {"capture-all-keys", ATopLevelComponent::kCaptureAllKeys},
};

/// The outermost smart component above the panel: where reference names are searched.
SmartComponent* GuiRoot(juce::Component& from)
{
    SmartComponent* root = nullptr;
    for (juce::Component* c = from.getParentComponent(); c != nullptr; c = c->getParentComponent())
        if (auto* smart = dynamic_cast<SmartComponent*>(c))
            root = smart;
    return root;
}
} // namespace

ATopLevelComponent::ATopLevelComponent(const std::string& name, std::uint8_t options)
    : OpenGLRenderedSmartComponent(name), ISmartComponentListener(name),
      mTransparentPanel(name + kTransparentPanelSuffix), mOptions(options)
{
    setVisible(false);
    setWantsKeyboardFocus(true);
    mTransparentPanel.SetClickOnMouseDown(true);
    mTransparentPanel.setVisible(false);
    mTransparentPanel.AddListener(this);
}

ATopLevelComponent::~ATopLevelComponent()
{
    mTransparentPanel.RemoveListener(this);
    if (mParentComponent != nullptr)
        mParentComponent->RemoveListener(this);
    if (mPreviousFocus != nullptr)
        mPreviousFocus->RemoveListener(this);
    if (juce::Component* parent = mTransparentPanel.getParentComponent())
        parent->removeChildComponent(&mTransparentPanel);
}

void ATopLevelComponent::ReadAttributes(const Node& node, const std::string& name,
                                        DeclarativeUI::SShared& shared)
{
    const Node* style = shared.GetPredefinedStyleNode(&node);
    for (const OptionAttribute& option : kOptionAttributes)
    {
        if (XMLUtils::FindAttribute(option.mName, &node, style) == nullptr)
            continue;
        const bool on =
            XMLUtils::GetBoolAttribute(option.mName, &node, style, false, shared.GetDoubleConstants());
        mOptions = on ? static_cast<std::uint8_t>(mOptions | option.mBit)
                      : static_cast<std::uint8_t>(mOptions & ~option.mBit);
    }
    // The colour only counts for a panel that darkens its parent.
    if (HasOption(kDarkeningParent))
        if (const auto* colour = XMLUtils::FindAttribute("darkening-color", &node, style))
            mDarkeningColour = AColour::ColourFromXmlAttribute(colour, shared);
    const std::vector<std::string> references =
        shared.GetAttributeAsList(&node, style, "rf-container-ref", ";");
    if (!references.empty())
    {
        mConfiguredPosition.mReferenceNames = references;
        mConfiguredPosition.ReadReferenceAttributes(&node, style, name, shared);
    }
    mDisableTransparentOverlay = XMLUtils::GetBoolAttribute("disable-transparent-overlay", &node, style,
                                                            false, shared.GetDoubleConstants());
}

void ATopLevelComponent::UpdateAfterChildrenLoading()
{
    OpenGLRenderedSmartComponent::UpdateAfterChildrenLoading();
    mParentComponent = dynamic_cast<SmartComponent*>(getParentComponent());
    if (mParentComponent == nullptr)
        QUENMAR_THROW("The parent component of toplevel " + getName().toStdString() +
                      " should be a smartcomponent");
    mParentComponent->AddListener(this);
    // The build shows what it attaches; a panel waits for Show.
    setVisible(false);
    if (!mDisableTransparentOverlay)
    {
        mParentComponent->addChildComponent(mTransparentPanel, -1);
        mTransparentPanel.AttachRenderContext();
    }
}

void ATopLevelComponent::InitAfterAllGUILoaded()
{
    OpenGLRenderedSmartComponent::InitAfterAllGUILoaded();
    if (!mConfiguredPosition.mReferenceNames.empty())
    {
        SmartComponent* root = GuiRoot(*this);
        if (root == nullptr)
            QUENMAR_THROW("The parent component of toplevel " + getName().toStdString() +
                          " should be a smartcomponent");
        mConfiguredPosition.ResolveReferences(*root);
        mReferencePosition = mConfiguredPosition;
    }
    if (HasResolvedReference() && mReferencePosition.mChangeComponentPosition)
    {
        mReferencePosition.InitRefPosition(*this);
        mConfiguredPosition = mReferencePosition;
    }
}

void ATopLevelComponent::PlacePanel()
{
    juce::Component* parent = getParentComponent();
    if (HasResolvedReference() && parent != nullptr)
    {
        mReferencePosition.ApplyOnLayout(*this);
        return;
    }
    if (HasOption(kCenterOnOpening) && mParentComponent != nullptr)
    {
        const int pw = mParentComponent->getWidth();
        const int ph = mParentComponent->getHeight();
        setBounds(pw / 2 - getWidth() / 2, ph / 2 - getHeight() / 2, getWidth(), getHeight());
        mTransparentPanel.setSize(pw, ph);
    }
}

void ATopLevelComponent::CoverParent()
{
    mTransparentPanel.setSize(mParentComponent->getWidth(), mParentComponent->getHeight());
    const juce::Colour overlay =
        HasOption(kDarkeningParent) ? mDarkeningColour : juce::Colour(SmartComponent::kUnsetColour);
    mTransparentPanel.mOpenGLOverlayColour = overlay;
    // The software painting shows the same darkening as the OpenGL pass.
    mTransparentPanel.SetBackgroundColour(overlay);
}

void ATopLevelComponent::FollowPreviousFocus(SmartComponent* component)
{
    if (mPreviousFocus == component)
        return;
    if (mPreviousFocus != nullptr)
        mPreviousFocus->RemoveListener(this);
    mPreviousFocus = component;
    if (mPreviousFocus != nullptr)
        mPreviousFocus->AddListener(this);
}

void ATopLevelComponent::Show()
{
    if (mParentComponent == nullptr)
        return;
    // A panel shown again keeps the focus it had to give back; its own focus is not that.
    if (auto* focused = dynamic_cast<SmartComponent*>(juce::Component::getCurrentlyFocusedComponent());
        focused != nullptr && focused != this && !isParentOf(focused))
        FollowPreviousFocus(focused);
    CoverParent();
    if (!mDisableTransparentOverlay)
        mTransparentPanel.setVisible(true);
    setVisible(true);
    PlacePanel();
    if (!mDisableTransparentOverlay)
        mTransparentPanel.toFront(false);
    setAlwaysOnTop(true);
    toFront(false);
    grabKeyboardFocus();
    if (mOpenFinished)
    {
        const auto emitting = mOpenFinished;
        GuardCallback(kOpenFinished, [&] { (*emitting)(); });
    }
}

void ATopLevelComponent::Hide()
{
    mTransparentPanel.setVisible(false);
    setAlwaysOnTop(false);
    if (mPreviousFocus != nullptr)
    {
        SmartComponent* previous = mPreviousFocus;
        FollowPreviousFocus(nullptr);
        previous->grabKeyboardFocus();
    }
    else if (DeclarativeUI::AccessibilityLayer* layer = GetAccessibilityLayer())
    {
        const std::vector<SmartComponent*> order = layer->GetFocusOrder();
        if (!order.empty())
            order.front()->grabKeyboardFocus();
    }
    setVisible(false);
    mReferencePosition = mConfiguredPosition;
}

void ATopLevelComponent::LayoutChildren()
{
    OpenGLRenderedSmartComponent::LayoutChildren();
    RepaintRenderCache();
    if (isShowing())
        Show();
    else
        PlacePanel();
}

bool ATopLevelComponent::keyPressed(const juce::KeyPress& key)
{
    const juce::ModifierKeys modifiers = key.getModifiers();
    if (key.getKeyCode() == juce::KeyPress::escapeKey && HasOption(kCloseOnEscape) &&
        !modifiers.isShiftDown() && !modifiers.isCtrlDown() && !modifiers.isAltDown())
    {
        Hide();
        return true;
    }
    const bool used = OpenGLRenderedSmartComponent::keyPressed(key);
    return HasOption(kCaptureAllKeys) || used;
}

void ATopLevelComponent::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& /*event*/)
{
    if (component != &mTransparentPanel)
        return;
    QUENMAR_LOG("gui", LogLevel::Info, "Click on transparent panel ",
                mTransparentPanel.getName().toStdString());
    if (HasOption(kCloseOnClick))
        Hide();
}

void ATopLevelComponent::onSmartComponentResized(SmartComponent* component)
{
    if (component == mParentComponent && component != nullptr)
        PlacePanel();
}

void ATopLevelComponent::onSmartComponentMoved(SmartComponent* component)
{
    if (component == mParentComponent && component != nullptr)
        PlacePanel();
}

void ATopLevelComponent::onSmartComponentDeleted(SmartComponent* component)
{
    if (component == mParentComponent)
        mParentComponent = nullptr;
    if (component == mPreviousFocus)
        mPreviousFocus = nullptr;
}

void ATopLevelComponent::SetReferencePosition(const std::string& name)
{
    // An unknown name would leave no reference to place from: refused, the panel stays.
    if (mReferencePosition.mReferences.find(name) == mReferencePosition.mReferences.end())
    {
        QUENMAR_LOG("[ATopLevelComponent]", LogLevel::Error,
                    "Can not set the reference position: unknown reference ", name);
        return;
    }
    const ReferencePosition before = mReferencePosition;
    mReferencePosition.mReferenceName = name;
    try
    {
        mReferencePosition.InitRefPosition(*this);
    }
    catch (const std::exception& error)
    {
        mReferencePosition = before;
        QUENMAR_LOG("[ATopLevelComponent]", LogLevel::Error,
                    "Can not set the reference position: ", error.what());
        return;
    }
    PlacePanel();
}

bool ATopLevelComponent::CreateSignal(const std::string& name)
{
    if (name != kOpenFinished)
        return OpenGLRenderedSmartComponent::CreateSignal(name);
    if (!mOpenFinished)
    {
        mOpenFinished = std::make_shared<boost::signals2::signal<void()>>();
        RegisterSignal<>(name, mOpenFinished.get());
    }
    return true;
}

bool ATopLevelComponent::CreateSlot(const std::string& name)
{
    if (name != kSetReferencePosition)
        return OpenGLRenderedSmartComponent::CreateSlot(name);
    RegisterSlot<const std::string&>(
        name, std::function<void(const std::string&)>([this](const std::string& reference)
                                                      { SetReferencePosition(reference); }));
    return true;
}

} // namespace Quenmar::JuceQuenmarLib
