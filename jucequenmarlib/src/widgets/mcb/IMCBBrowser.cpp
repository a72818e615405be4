#include "widgets/mcb/IMCBBrowser.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <limits>

#include "DeclarativeCore/BuilderConstants.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeUI/Layout/Easing.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "graphics/ColourFromHexString.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "widgets/buttons/ButtonBase.h"
#include "widgets/mcb/IMCBBrowserItem.h"
#include "widgets/mcb/MCBBrowserListContainer.h"
#include "widgets/mcb/MCBSeparator.h"
#include "widgets/panels/MessagePopup.h"
#include "widgets/panels/OkCancelQuestion.h"
#include "widgets/viewport/ZoomableComponent.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr const char* kRoleNames[] = {"selected-item", "pre-selected-item", "selected-item-name",
                                      "pre-selected-item-name", "legacy-activated"};
constexpr const char* kParamPrefix = "param";
constexpr const char* kMessagePopupName = "MessagePopup";
constexpr const char* kDeleteTitle = "Delete";
constexpr const char* kDeleteQuestion = "Are you sure you want to remove this file ?";
constexpr const char* kItemTemplateCopyName = "Template_Item";
constexpr const char* kDefaultEasing = "InQuad";
constexpr std::int64_t kNanosecondsPerMillisecond = 1000000;
constexpr float kLegacyThreshold = 0.5f;
/// Far beyond any animation, and inside the range of the millisecond count.
constexpr double kLongestAnimationMs = 1.0e15;

std::int64_t NowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string ResourceFile(const DeclarativeUI::SShared& shared, const std::string& name)
{
    if (name.empty())
        return {};
    std::string folder = shared.GetResourceFolder();
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder + name;
}

template <class T> std::shared_ptr<T> Adopt(std::unique_ptr<DeclarativeUI::SmartComponent> child)
{
    T* typed = dynamic_cast<T*>(child.get());
    if (typed == nullptr)
        return nullptr;
    child.release();
    return std::shared_ptr<T>(typed);
}

} // namespace

IMCBBrowser::ParamListArgs IMCBBrowser::BindParams(const Node& node, const std::string& name,
                                                   DeclarativeUI::SShared& shared,
                                                   const std::vector<std::string>& extraRoles)
{
    ParamListArgs args;
    args.roleNames.assign(std::begin(kRoleNames), std::end(kRoleNames));
    args.roleNames.insert(args.roleNames.end(), extraRoles.begin(), extraRoles.end());
    args.generator = shared.GetParamControllerGenerator();
    // The standard binding (titled "params" children, "multi-param"), whose titles name the
    // roles; an attribute named like a role binds that role when the binding leaves it out.
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, shared, kParamPrefix);
    args.titles = binding.titles;
    args.ids = binding.ids;
    const Node* style = shared.GetPredefinedStyleNode(&node);
    for (const std::string& role : args.roleNames)
    {
        const std::string param =
            shared.ResolveConstants(XMLUtils::GetStringAttribute(role, &node, style, ""));
        if (param.empty() || std::find(args.titles.begin(), args.titles.end(), role) != args.titles.end())
            continue;
        bool internal = false;
        args.titles.push_back(role);
        args.ids.push_back(shared.ResolveParamName(name, param, internal));
    }
    return args;
}

IMCBBrowser::Settings IMCBBrowser::ReadSettings(const Node& node, DeclarativeUI::SShared& shared)
{
    const Node* style = shared.GetPredefinedStyleNode(&node);
    const auto& constants = shared.GetDoubleConstants();
    const auto flag = [&](const char* name, bool fallback)
    { return XMLUtils::GetBoolAttribute(name, &node, style, fallback, constants); };
    const auto text = [&](const char* name) { return XMLUtils::GetStringAttribute(name, &node, style, ""); };
    const auto resolved = [&](const char* name) { return shared.ResolveConstants(text(name)); };

    Settings settings;
    Model::Options& options = settings.mOptions;
    settings.mDefaultItem = text("default-item");
    options.mBrowsingRotation = flag("use-browsing-rotation", false);
    options.mPreSelection = flag("pre-selection", true);
    options.mCloseOnClick = flag("close-on-click", true);
    options.mCloseOnDoubleClick = flag("close-on-double-click", true);
    options.mCloseOnReturn = flag("close-on-return", true);
    options.mCloseOnEscape = flag("close-on-escape", true);
    settings.mUsesFactoryUserPath = flag("uses-factory-user-path", true);
    settings.mDefaultIsFactory = flag("default-is-factory", true);
    options.mNotifyParamChange = flag("notify-param-change", true);
    Model::TreeRules& rules = settings.mRules;
    rules.mRandomRestrictionFile = ResourceFile(shared, text("random-restriction-file"));
    rules.mMergeDelimiter = text("merge-similar-node-delimiter");
    rules.mReorderFile = ResourceFile(shared, resolved("reorder-file"));
    rules.mRegroupFile = ResourceFile(shared, text("regroup-and-rename-file"));
    rules.mUnlistedFile = ResourceFile(shared, text("reorder-unlisted-content"));
    if (!rules.mUnlistedFile.empty())
        rules.mUnlistedCategory =
            XMLUtils::GetRequiredAttribute(shared, "unlisted-content-category", &node, style, "");
    options.mSelectOnClick = flag("select-on-click", true);
    rules.mDummyItem = text("dummy-item");
    settings.mZoomable = resolved("zoomable-component");
    settings.mListContainer = resolved("list-container");
    settings.mListTemplate = resolved("list-template");
    settings.mItemTemplate = resolved("item-template");
    settings.mSeparatorTemplate = resolved("separator-template");
    // An expression over the GUI's constants; one below 0 (or no number) scrolls at once.
    const double duration = XMLUtils::GetAttributeWithMax<double>(
        "animation-duration-ms", &node, style, constants, static_cast<double>(kDefaultAnimationMs),
        std::numeric_limits<double>::max());
    settings.mAnimationMs = std::isfinite(duration)
                                ? static_cast<std::uint64_t>(std::clamp(duration, 0.0, kLongestAnimationMs))
                                : 0;
    const std::string easing = resolved("easing");
    settings.mEasing = Easing::GetTypeFromName(easing.empty() ? kDefaultEasing : easing);
    settings.mLeafIconText = resolved("leaf-icon-text");
    settings.mLeafIconTextActive = resolved("leaf-icon-text-active");
    settings.mNodeIconText = resolved("node-icon-text");
    settings.mNodeIconTextActive = resolved("node-icon-text-active");
    return settings;
}

IMCBBrowser::IMCBBrowser(const std::string& name, Settings settings, const ParamListArgs& args)
    : SmartComponent(name), ISmartComponentListener(name),
      SmartViewOwner(static_cast<SmartComponent&>(*this)), IViewControlledWithParamList(args, this),
      mSettings(std::move(settings))
{
    setWantsKeyboardFocus(true);
}

IMCBBrowser::~IMCBBrowser()
{
    stopTimer();
}

// ---- Parameters ---------------------------------------------------------------------------------

int IMCBBrowser::ParamId(std::size_t role) const
{
    return role < GetParamList().size() ? GetParamList()[role] : -1;
}

std::string IMCBBrowser::ParamText(int paramId) const
{
    return GetParameterController(paramId).GetDataValueAsString();
}

void IMCBBrowser::WriteText(int paramId, const std::string& text, bool notify)
{
    if (paramId == kNoParam)
        return;
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    // A fixed-size block is padded; a longer text is never cut (a cut path names another file).
    const int size = GetParameterController(paramId).GetDataSize();
    if (size > 0 && static_cast<std::size_t>(size) > bytes.size())
        bytes.resize(static_cast<std::size_t>(size), 0);
    mWritingParams = true;
    SetParamDataValue(paramId, bytes, notify);
    mWritingParams = false;
}

void IMCBBrowser::UpdateViewFromModel(int paramId)
{
    if (paramId != ParamId(kLegacyActivated) || mModel == nullptr || mModel->GetRoot() == nullptr)
        return;
    // A stepped parameter counts by its step, not by its value: on from its second step.
    const auto step = static_cast<float>(GetParameterController(paramId).GetDiscreteIndex());
    mModel->SetLegacyActivated(step > kLegacyThreshold);
    RefreshData();
}

// ---- Model output -------------------------------------------------------------------------------

void IMCBBrowser::EmitSignal(const std::string& name, const std::string& text)
{
    EmitBrowserSignal(name, text);
}

void IMCBBrowser::WriteParam(Param param, const std::string& text)
{
    switch (param)
    {
    case Param::SelectedPath:
        return WriteText(ParamId(kSelectedItem), text);
    case Param::SelectedName:
        return WriteText(ParamId(kSelectedItemName), text);
    case Param::PreSelectedPath:
        return WriteText(ParamId(kPreSelectedItem), text);
    case Param::PreSelectedName:
        return WriteText(ParamId(kPreSelectedItemName), text);
    }
}

void IMCBBrowser::Close()
{
    Hide();
}

void IMCBBrowser::LeaveList(std::size_t index, long row)
{
    if (index >= mLists.size())
        return;
    MCBBrowserListContainer& list = *mLists[index];
    if (IMCBBrowserItem* made = list.GetRow(row); made != nullptr && list.GetRowTemplate() != nullptr)
    {
        made->ApplyState(*list.GetRowTemplate(), IMCBBrowserItem::kNormal, row);
        mListLeft = &list;
    }
    list.setWantsKeyboardFocus(false);
}

void IMCBBrowser::EnterList(std::size_t index)
{
    if (index >= mLists.size())
        return;
    MCBBrowserListContainer& list = *mLists[index];
    list.setWantsKeyboardFocus(true);
    if (!list.hasKeyboardFocus(true) && list.isShowing())
        list.grabKeyboardFocus();
}

void IMCBBrowser::EmitBrowserSignal(const std::string& name, const std::string& text)
{
    if (!MCBTextSignals::IsTextSignal(name))
    {
        QUENMAR_LOG("gui", LogLevel::Error,
                    "Signal not found for browser " + getName().toStdString() + " : " + name);
        return;
    }
    mSignals.Emit(name, text);
    if (mListener != nullptr)
        mListener->OnBrowserSignal(*this, name, text);
}

// ---- Rows ---------------------------------------------------------------------------------------

IMCBBrowser::ItemInfo IMCBBrowser::GetItemInfo(std::size_t listIndex, long row) const
{
    ItemInfo info;
    const TreeNode* node = mModel != nullptr ? mModel->FindNodeAt(listIndex, row) : nullptr;
    if (node == nullptr)
        return info;
    info.mFactory = node->mIsFactory;
    info.mLeaf = node->IsLeaf();
    info.mName = std::string(node->GetDisplayName());
    return info;
}

void IMCBBrowser::OnItemClicked(std::size_t listIndex, long row)
{
    if (mListener != nullptr)
        mListener->OnBrowserActivated(*this);
    mModel->OnItemClicked(listIndex, row);
    SyncLists(RowScroll::Reveal);
}

void IMCBBrowser::OnItemDoubleClicked(bool close)
{
    mModel->OnItemDoubleClicked(close);
    SyncLists();
}

void IMCBBrowser::RequestRemoveAt(std::size_t listIndex, long row)
{
    RequestRemove(mModel->FindNodeAt(listIndex, row));
}

void IMCBBrowser::RequestRemove(TreeNode* node)
{
    AskToRemove(node, kDeleteTitle, kDeleteQuestion, false);
}

void IMCBBrowser::AskToRemove(TreeNode* node, const std::string& title, const std::string& question,
                              bool refreshAfter)
{
    if (node == nullptr)
        return;
    if (mMessagePopup == nullptr)
    {
        QUENMAR_LOG("gui", LogLevel::Error, "[IMCBBrowser] Removal needs the message pop-up");
        return;
    }
    // The tree may have been rebuilt while the question was open: the node is found again
    // by its place, and only when that place still holds what was asked about, else by
    // its path, so that nothing but the node asked about is removed.
    AskOkCancel(mMessagePopup, *this, title, question,
                [this, place = node->GetIndexPath(), path = node->GetFullPath(), refreshAfter]
                {
                    TreeNode* target = mModel->GetRoot();
                    for (std::size_t index : place)
                        target = target != nullptr && index < target->GetChildren().size()
                                     ? target->GetChildren()[index].get()
                                     : nullptr;
                    if ((target == nullptr || target->GetFullPath() != path) && mModel->GetRoot() != nullptr)
                        target = mModel->GetRoot()->FindFirstDescendant(
                            [&path](const TreeNode& candidate) { return candidate.GetFullPath() == path; });
                    const bool removed = target != nullptr && mModel->DeleteNode(target);
                    mShownRoot = nullptr;
                    if (removed && refreshAfter)
                        RefreshData();
                    else
                        SyncLists();
                    return removed;
                });
}

void IMCBBrowser::SetKeyboardEnabled(bool enabled)
{
    if (mModel != nullptr)
        mModel->SetKeyboardEnabled(enabled);
}

// ---- Templates and lists ------------------------------------------------------------------------

void IMCBBrowser::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    if (!mSettings.mZoomable.empty())
    {
        SmartComponent& found = GetRequiredChild(mSettings.mZoomable, true);
        mZoomable = dynamic_cast<ZoomableComponent*>(&found);
        if (mZoomable == nullptr)
            QUENMAR_THROW("[SmartComponent] Mandatory child " + mSettings.mZoomable +
                          " was found but didn't have the expected type");
    }
    if (!mSettings.mListContainer.empty())
        mListContainer = FindChild(mSettings.mListContainer, true);
    TakeTemplates();
    mLists.clear();
    CollectLists(*this);
    AssignRowTemplates();
    AssignSeparators();
    for (MCBBrowserListContainer* list : mLists)
        if (list->GetRowTemplate() == nullptr)
            QUENMAR_THROW("smartcomponent " + list->getName().toStdString() +
                          " has no specified IMCBBrowserItem defined.");
    RefreshData();
}

void IMCBBrowser::TakeTemplates()
{
    const std::pair<const std::string*, const char*> names[] = {
        {&mSettings.mItemTemplate, "The declared item template "},
        {&mSettings.mListTemplate, "The declared list template "},
        {&mSettings.mSeparatorTemplate, "The declared separator template "},
    };
    std::unique_ptr<SmartComponent> taken[3];
    for (std::size_t i = 0; i < 3; ++i)
    {
        if (names[i].first->empty())
            continue;
        taken[i] = TakeChild(*names[i].first, true);
        if (!taken[i])
            QUENMAR_THROW(names[i].second + *names[i].first + " could not be found !");
    }
    mItemTemplate = Adopt<IMCBBrowserItem>(std::move(taken[0]));
    mListTemplate = Adopt<MCBBrowserListContainer>(std::move(taken[1]));
    mSeparatorTemplate = Adopt<MCBSeparator>(std::move(taken[2]));
}

void IMCBBrowser::CollectLists(juce::Component& parent)
{
    for (juce::Component* child : parent.getChildren())
    {
        // The walk reaches a viewport's viewed component both as a child and as the viewed one.
        if (auto* list = dynamic_cast<MCBBrowserListContainer*>(child);
            list != nullptr && std::find(mLists.begin(), mLists.end(), list) == mLists.end())
        {
            list->SetOwnerBrowser(this);
            list->SetListIndex(static_cast<long>(mLists.size()));
            mLists.push_back(list);
        }
        CollectLists(*child);
    }
    // Lists inside a viewport are the viewed components, not children.
    if (auto* zoomable = dynamic_cast<ZoomableComponent*>(&parent))
        if (auto* viewed = zoomable->GetViewport().getViewedComponent())
            if (&parent != this && viewed->getParentComponent() != &parent)
                CollectLists(*viewed);
}

std::unique_ptr<IMCBBrowserItem> IMCBBrowser::CopyItemTemplate(const IMCBBrowserItem& source) const
{
    std::unique_ptr<IMCBBrowserItem> copy = source.Clone(kItemTemplateCopyName);
    copy->SetFactory(false);
    copy->CopyFromTemplate(source);
    copy->GetMainDrawable().GetBackground().SetColour(source.GetMainDrawable().GetBackground().GetColour());
    copy->setBounds(source.getBounds());
    return copy;
}

void IMCBBrowser::AssignRowTemplates()
{
    std::vector<IMCBBrowserItem*> declared;
    for (juce::Component* child : getChildren())
        if (auto* item = dynamic_cast<IMCBBrowserItem*>(child))
            declared.push_back(item);
    for (IMCBBrowserItem* item : declared)
    {
        for (const std::string& listName : item->GetListNames())
            for (MCBBrowserListContainer* list : mLists)
                if (list->getName().toStdString() == listName)
                    list->SetRowTemplate(CopyItemTemplate(*item));
        // The copies share the declared row's icon templates: it is kept, out of the tree.
        removeChildComponent(item);
        if (std::unique_ptr<SmartComponent> kept = ReleaseSmartChild(item->getName().toStdString()))
            mDeclaredTemplates.push_back(std::move(kept));
    }
    for (MCBBrowserListContainer* list : mLists)
        if (list->GetRowTemplate() == nullptr)
        {
            if (mItemTemplate == nullptr)
                QUENMAR_THROW(
                    "List " + list->getName().toStdString() +
                    " has no dedicated item template, and there is no default item template in browser");
            list->SetRowTemplate(CopyItemTemplate(*mItemTemplate));
        }
}

void IMCBBrowser::AssignSeparators()
{
    std::vector<MCBSeparator*> declared;
    for (juce::Component* child : getChildren())
        if (auto* separator = dynamic_cast<MCBSeparator*>(child))
            declared.push_back(separator);
    for (MCBSeparator* separator : declared)
    {
        for (const std::string& listName : separator->GetListNames())
            for (MCBBrowserListContainer* list : mLists)
                if (list->getName().toStdString() == listName)
                {
                    std::unique_ptr<MCBSeparator> copy = MCBSeparator::CopyOf(*separator);
                    copy->InitFromSeparator(*separator, -1, 0, 0, 0);
                    if (copy->IsVertical())
                        list->SetColumnSeparator(std::move(copy));
                    else
                        list->SetRowSeparator(std::move(copy));
                }
        removeChildComponent(separator);
        if (std::unique_ptr<SmartComponent> kept = ReleaseSmartChild(separator->getName().toStdString()))
            mDeclaredTemplates.push_back(std::move(kept));
    }
}

MCBBrowserListContainer* IMCBBrowser::GetOrCreateList(std::size_t index)
{
    if (index < mLists.size() && mLists[index] != nullptr)
        return mLists[index];
    if (mListTemplate == nullptr)
        QUENMAR_THROW("New list for index " + std::to_string(index) +
                      " requested, but there is no list template (see attribute \"list-template\")");
    if (mItemTemplate == nullptr)
        QUENMAR_THROW("New list for index " + std::to_string(index) +
                      " requested, but there is no item template (see attribute \"item-template\")");
    if (mListContainer != nullptr || !mListsToRemove.empty())
        FlushRemovedLists();
    for (std::size_t p = mLists.size(); p <= index; ++p)
    {
        std::unique_ptr<MCBBrowserListContainer> list =
            mListTemplate->CloneList(kListPrefix + std::to_string(p));
        list->SetRowTemplate(CopyItemTemplate(*mItemTemplate));
        if (mSeparatorTemplate != nullptr)
        {
            std::unique_ptr<MCBSeparator> separator = MCBSeparator::CopyOf(*mSeparatorTemplate);
            separator->InitFromSeparator(*mSeparatorTemplate, -1, 0, 0, 0);
            if (separator->IsVertical())
                list->SetColumnSeparator(std::move(separator));
            else
                list->SetRowSeparator(std::move(separator));
        }
        list->SetOwnerBrowser(this);
        list->SetListIndex(static_cast<long>(p));
        list->UpdateAfterChildrenLoading();
        list->SetRowCount(0);
        MCBBrowserListContainer* made = list.get();
        mLists.push_back(made);
        if (mListContainer != nullptr)
        {
            mListContainer->AddSmartChild(std::move(list));
            mListContainer->addAndMakeVisible(made);
            if (!mListContainer->IsFlexContainer())
                PlaceBeside(*made, p);
            mListContainer->UpdateAfterChildrenLoading();
            if (mZoomable != nullptr)
                mZoomable->UpdateAfterChildrenLoading();
        }
        else
        {
            AddSmartChild(std::move(list));
            addAndMakeVisible(made);
        }
    }
    return mLists[index];
}

void IMCBBrowser::PlaceBeside(MCBBrowserListContainer& list, std::size_t index)
{
    // A plain container lines its columns up itself; a flex container lays them out.
    // A copy of the list template holds the template's declared bounds: a column
    // is that size times the zoom, beside the one before it. It is laid out again
    // from its declared size at each zoom, not as a share of the container, which
    // grows with the columns.
    list.SetResizeMode(DeclarativeUI::SmartComponent::kResizeUsingScale);
    const float scale = mListContainer->GetComponentScale();
    const auto scaled = [scale](int length) { return juce::roundToInt(static_cast<float>(length) * scale); };
    const int width = list.getWidth();
    const juce::Rectangle<int> placed(scaled(static_cast<int>(index) * width), scaled(list.getY()),
                                      scaled(width), scaled(list.getHeight()));
    list.setBounds(placed);
    mListContainer->StoreChildLayout(&list, placed.getX(), placed.getY(), placed.getWidth(),
                                     placed.getHeight());
    mListContainer->setSize(std::max(mListContainer->getWidth(), placed.getRight()),
                            std::max(mListContainer->getHeight(), placed.getBottom()));
    mListContainer->UpdateLayoutInParent();
}

void IMCBBrowser::TruncateLists(std::size_t count)
{
    if (mListTemplate != nullptr && count < mLists.size())
    {
        // The lists taken off stay in place while the columns scroll them out
        // of view; FlushRemovedLists takes them away. They take no more clicks:
        // a click's handling could otherwise delete the list it runs in.
        for (std::size_t p = count; p < mLists.size(); ++p)
        {
            mLists[p]->setInterceptsMouseClicks(false, false);
            mListsToRemove.emplace_back(mLists[p]);
        }
        mLists.resize(count);
        mShownFolders.resize(std::min(mShownFolders.size(), count));
        return;
    }
    // Declared lists stay: the ones past the path are emptied.
    for (std::size_t p = count; p < mLists.size(); ++p)
        if (mLists[p]->GetRowCount() != 0)
            mLists[p]->SetRowCount(0);
    mShownFolders.resize(std::min(mShownFolders.size(), count));
}

void IMCBBrowser::FlushRemovedLists()
{
    // Made lists live in the list container, or in the browser without one: both let them go.
    for (const juce::Component::SafePointer<MCBBrowserListContainer>& list : mListsToRemove)
        if (list != nullptr)
            if (auto* parent = dynamic_cast<SmartComponent*>(list->getParentComponent()))
            {
                const std::string name = list->getName().toStdString();
                parent->removeChildComponent(list);
                parent->ReleaseSmartChild(name);
            }
    mListsToRemove.clear();
    if (mListContainer != nullptr)
    {
        mListContainer->UpdateAfterChildrenLoading();
        mListContainer->repaint();
    }
}

// ---- Column scrolling ---------------------------------------------------------------------------

void IMCBBrowser::SetViewX(int x)
{
    mZoomable->GetViewport().setViewPosition(x, 0);
}

void IMCBBrowser::ScrollToList(std::size_t index)
{
    if (index == mLists.size() && index > 0)
        index = mLists.size() - 1;
    if (index >= mLists.size() || mLists[index] == nullptr || mZoomable == nullptr)
        return;
    const MCBBrowserListContainer& list = *mLists[index];
    const MCBBrowserListContainer* next = index + 1 < mLists.size() ? mLists[index + 1] : nullptr;
    const int zoomWidth = mZoomable->getWidth();
    const int b = next != nullptr && next->isVisible() && next->GetRowCount() > 0
                      ? std::max(-list.getX(), zoomWidth - next->getWidth() - next->getX())
                      : std::max(zoomWidth - list.getWidth() - list.getX(), -list.getX());
    if (mSettings.mAnimationMs == 0)
    {
        SetViewX(-b);
        return;
    }
    mAnimationTarget = -b;
    if (mAnimating)
        return;
    mAnimationStartNs = NowNs();
    mAnimationEndNs =
        mAnimationStartNs + static_cast<std::int64_t>(mSettings.mAnimationMs) * kNanosecondsPerMillisecond;
    mAnimationStart = mZoomable->GetViewport().getViewPositionX();
    mAnimating = true;
    startTimer(kAnimationPeriodMs);
}

void IMCBBrowser::timerCallback()
{
    if (mZoomable == nullptr)
        return stopTimer();
    const std::int64_t now = NowNs();
    if (now >= mAnimationEndNs)
    {
        mAnimating = false;
        SetViewX(mAnimationTarget);
        stopTimer();
        if (mListContainer != nullptr || !mListsToRemove.empty())
            FlushRemovedLists();
        return;
    }
    if (now < mAnimationStartNs)
        return;
    const float t = static_cast<float>(now - mAnimationStartNs) /
                    static_cast<float>(kNanosecondsPerMillisecond) /
                    static_cast<float>(mSettings.mAnimationMs);
    const float k = Easing::Apply(t, mSettings.mEasing);
    SetViewX(static_cast<int>(std::floor(k * static_cast<float>(mAnimationTarget - mAnimationStart) +
                                         static_cast<float>(mAnimationStart))));
}

// ---- Following the model ------------------------------------------------------------------------

const IMCBBrowser::TreeNode* IMCBBrowser::ShownFolder(std::size_t column) const
{
    const TreeNode* first = mModel->FindNodeAt(column, 0);
    return first != nullptr ? first->GetParent() : nullptr;
}

void IMCBBrowser::KeepPreSelectedInView(MCBBrowserListContainer& list) const
{
    const long row = list.GetPreSelectedRow();
    if (row < 0)
        return;
    // Rows are made only around the view: the row is made before the list scrolls to it.
    list.EnsureRows(row);
    RowScroll scroll = mRowScroll;
    if (scroll == RowScroll::Along)
    {
        // Only the lists the step laid out or moved in scroll, each the way its rows moved.
        const auto& upward = mModel->GetNavigationUpward();
        const auto index = static_cast<std::size_t>(list.GetListIndexValue());
        if (index >= upward.size() || !upward[index])
            return;
        scroll = *upward[index] ? RowScroll::Up : RowScroll::Down;
    }
    if (scroll != RowScroll::Reveal)
        return list.ScrollToPreSelected(scroll == RowScroll::Centre, scroll == RowScroll::Up);
    if (const IMCBBrowserItem* made = list.GetRow(row))
        list.AutoScrollAt(0, made->getY(), 0, list.GetContent().getHeight());
}

void IMCBBrowser::SyncLists(RowScroll scroll)
{
    mRowScroll = scroll;
    SyncLists();
    mRowScroll = RowScroll::Centre;
}

void IMCBBrowser::SyncLists()
{
    if (mModel == nullptr)
        return;
    if (mShownRoot != mModel->GetRoot())
    {
        mShownFolders.clear();
        mShownRoot = mModel->GetRoot();
    }
    std::vector<MultiColumnBrowser::MCBColumnState> columns = mModel->GetColumns();
    // Nothing chosen yet: the top level is still there to choose from.
    if (columns.empty() && mModel->GetRoot() != nullptr && mModel->GetRoot()->HasChildren())
        columns.push_back({static_cast<long>(mModel->GetRoot()->GetChildren().size()), -1, -1});
    std::size_t shown = 0;
    for (; shown < columns.size(); ++shown)
    {
        if (shown >= mLists.size() && (mListTemplate == nullptr || mItemTemplate == nullptr))
            break;
        MCBBrowserListContainer& list = *GetOrCreateList(shown);
        const MultiColumnBrowser::MCBColumnState& column = columns[shown];
        const TreeNode* folder = ShownFolder(shown);
        if (mShownFolders.size() <= shown)
            mShownFolders.resize(shown + 1, nullptr);
        if (mShownFolders[shown] != folder || list.GetRowCount() != std::max(0L, column.mRowCount) ||
            folder == nullptr)
        {
            list.SetRowCount(column.mRowCount);
            mShownFolders[shown] = folder;
        }
        if (list.GetSelectedRow() != column.mSelectedRow)
            list.SelectRow(column.mSelectedRow, false);
        if (list.GetPreSelectedRow() != column.mPreSelectedRow)
        {
            list.PreSelectRow(column.mPreSelectedRow);
            KeepPreSelectedInView(list);
        }
        list.RefreshRows();
    }
    TruncateLists(shown);
    // A row left by a step back that its list still holds chosen looks chosen again.
    if (mListLeft != nullptr)
        mListLeft->ApplyRowStates();
    mListLeft = nullptr;
    ScrollToList(std::min(mModel->GetCurrentList(), shown == 0 ? 0 : shown - 1));
    // Without a scroll to carry them away, the lists taken off would stay on show.
    if (!mAnimating && !mListsToRemove.empty())
        FlushRemovedLists();
    // Under an OpenGL view the software-drawn rows reach the screen with the next frame.
    RepaintRenderCache();
}

// ---- Actions ------------------------------------------------------------------------------------

bool IMCBBrowser::IsBrowserShowing() const
{
    return isShowing();
}

void IMCBBrowser::RefreshData()
{
    if (mModel == nullptr)
        return;
    BeforeRefresh();
    mModel->SetShowing(true);
    try
    {
        mModel->RefreshData();
    }
    catch (const std::exception& error)
    {
        // Clicks, timers, slots and parameter changes rebuild through here: a
        // tree that cannot be built is logged, never left to the host's event loop.
        QUENMAR_LOG("gui", LogLevel::Error,
                    "[IMCBBrowser] " + getName().toStdString() +
                        " could not build its tree: " + error.what());
    }
    mShownRoot = nullptr;
    SyncLists();
}

void IMCBBrowser::Validate()
{
    mModel->Validate();
    SyncLists();
}

void IMCBBrowser::SelectRandom()
{
    mModel->SelectRandom([](std::size_t count) { return static_cast<std::size_t>(std::rand()) % count; });
    SyncLists();
}

bool IMCBBrowser::Navigate(long step, bool preSelect, bool wrap, bool leafOnly)
{
    const bool moved = mModel->Navigate(step, preSelect, wrap, leafOnly);
    SyncLists(RowScroll::Along);
    return moved;
}

bool IMCBBrowser::GoBack()
{
    const TreeNode* active = mModel->GetActiveNode();
    if (active == nullptr || active->GetParent() == nullptr)
        return false;
    const bool moved = mModel->GoBack(mModel->GetOptions().mPreSelection);
    SyncLists(RowScroll::Reveal);
    return moved;
}

// ---- Component hooks ----------------------------------------------------------------------------

void IMCBBrowser::InitAfterAllGUILoaded()
{
    SmartComponent::InitAfterAllGUILoaded();
    if (mShared == nullptr)
        return;
    mMessagePopup = mShared->GetRequiredComponentAs<IMessagePopup>(kMessagePopupName, "", "");
    // A click on the GUI's background gives the keys back to the browser shown.
    if (auto* root = dynamic_cast<SmartComponent*>(
            mShared->FindComponent(std::string(DeclarativeUI::kRootComponentName)));
        root != nullptr && root != this)
        root->AddListener(this);
}

void IMCBBrowser::Show()
{
    setVisible(true);
    RefreshData();
    if (!hasKeyboardFocus(true))
    {
        setWantsKeyboardFocus(true);
        if (isShowing())
            grabKeyboardFocus();
    }
}

void IMCBBrowser::Hide()
{
    setWantsKeyboardFocus(false);
    if (mListener != nullptr)
        mListener->OnBrowserClosing(*this);
    else
        setVisible(false);
    RepaintRenderCache();
}

void IMCBBrowser::mouseEnter(const juce::MouseEvent& /*event*/)
{
    if (!hasKeyboardFocus(true) && isShowing() && getWantsKeyboardFocus())
        grabKeyboardFocus();
}

void IMCBBrowser::onSmartComponentClicked(SmartComponent* /*component*/, const juce::MouseEvent& /*event*/)
{
    // Every browser hears the background's clicks: a hidden one would take the
    // dispatcher's place from the one shown.
    if (!isShowing())
        return;
    if (getWantsKeyboardFocus())
        grabKeyboardFocus();
    if (mListener != nullptr)
        mListener->OnBrowserActivated(*this);
}

bool IMCBBrowser::keyPressed(const juce::KeyPress& key)
{
    if (mModel == nullptr)
        return false;
    struct KeyAction
    {
        int mCode;
        Model::Key mKey;
        RowScroll mScroll;
    };
    const KeyAction keys[] = {
        {juce::KeyPress::returnKey, Model::Key::Return, RowScroll::Centre},
        {juce::KeyPress::escapeKey, Model::Key::Escape, RowScroll::Centre},
        {juce::KeyPress::leftKey, Model::Key::Left, RowScroll::Reveal},
        {juce::KeyPress::upKey, Model::Key::Up, RowScroll::Along},
        {juce::KeyPress::rightKey, Model::Key::Right, RowScroll::Centre},
        {juce::KeyPress::downKey, Model::Key::Down, RowScroll::Along},
    };
    for (const KeyAction& each : keys)
        if (key.getKeyCode() == each.mCode)
        {
            const bool handled = mModel->KeyPressed(each.mKey);
            SyncLists(each.mScroll);
            return handled;
        }
    return false;
}

bool IMCBBrowser::CreateSignal(const std::string& name)
{
    return mSignals.Create(*this, name) || SmartComponent::CreateSignal(name);
}

std::function<void()> IMCBBrowser::ActionFor(const std::string& name)
{
    const auto previewing = [this]
    { return mModel->GetOptions().mPreSelection && isShowing() && !mModel->GetOptions().mSelectOnClick; };
    const auto pre = [this] { return mModel->GetOptions().mPreSelection; };
    const std::pair<const char*, std::function<void()>> actions[] = {
        {"CloseBrowser", [this] { Hide(); }},
        {"OpenBrowser", [this] { Show(); }},
        {"Previous", [this, previewing] { Navigate(-1, previewing(), false, true); }},
        {"Next", [this, previewing] { Navigate(1, previewing(), false, true); }},
        {"NavigateToPrevious", [this, pre] { Navigate(-1, pre(), false, false); }},
        {"NavigateToNext", [this, pre] { Navigate(1, pre(), false, false); }},
        {"Validate", [this] { Validate(); }},
        {"Back", [this] { GoBack(); }},
        {"ToggleVisibleBrowser", [this] { isVisible() ? Hide() : Show(); }},
        {"SelectRandom", [this] { SelectRandom(); }},
        {"RefreshData", [this] { RefreshData(); }},
    };
    for (const auto& [slotName, action] : actions)
        if (name == slotName)
            return action;
    return {};
}

bool IMCBBrowser::RunAction(const std::string& name)
{
    std::function<void()> action = mModel != nullptr ? ActionFor(name) : nullptr;
    if (!action)
        return false;
    action();
    return true;
}

bool IMCBBrowser::CreateSlot(const std::string& name)
{
    if (std::function<void()> action = ActionFor(name))
    {
        RegisterSlot<>(name, std::move(action));
        return true;
    }
    if (name == "SetItemsBGActiveColor")
    {
        RegisterSlot<const std::string&>(name, std::function<void(const std::string&)>(
                                                   [this](const std::string& text)
                                                   {
                                                       if (mListTemplate != nullptr)
                                                           mListTemplate->SetItemsBGActiveColor(text);
                                                       if (mItemTemplate != nullptr)
                                                           mItemTemplate->SetOnBackgroundColour(
                                                               ColourFromHexString(text));
                                                       for (MCBBrowserListContainer* list : mLists)
                                                       {
                                                           list->SetItemsBGActiveColor(text);
                                                           list->repaint();
                                                       }
                                                   }));
        return true;
    }
    return SmartComponent::CreateSlot(name);
}

} // namespace Quenmar::JuceQuenmarLib
