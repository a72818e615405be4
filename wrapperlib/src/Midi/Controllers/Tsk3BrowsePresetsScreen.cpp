#include "wrapperlib/src/Midi/Controllers/Tsk3BrowsePresetsScreen.h"

#include "wrapperlib/src/Midi/Controllers/MidiControllerBrowser.h"
#include "wrapperlib/src/Midi/Controllers/OutputHWManager.h"

#include "Preset/PresetManager.h"
#include "Preset/Catalogue/InstrumentCatalogue.h"

namespace Quenmar::WrapperLib
{

namespace
{
constexpr uint16_t kMaxSelectedIcon = 2;
} // namespace

Tsk3BrowsePresetsScreen::Tsk3BrowsePresetsScreen(std::string name, OutputHWManager& manager,
                                                 bool isHotswapSlot)
    : Tsk3Screen2L(std::move(name), manager), mIsHotswapSlot(isHotswapSlot)
{
    // The description's number is read as unsigned: a negative one is out of range too.
    RegisterSlot<int>("SetSelectedIcon",
                      std::function<void(int)>(
                          [this](int icon)
                          {
                              const auto n = static_cast<unsigned>(icon);
                              mSelectedIcon = n <= kMaxSelectedIcon ? static_cast<uint16_t>(n) : uint16_t{0};
                              Display(false);
                          }));
    if (mBrowser != nullptr)
        mPresetUpdated = mBrowser->mPresetUpdatedSignal.connect(
            [this]
            {
                UpdateIcons();
                Display(false);
            });
}

Tsk3BrowsePresetsScreen::~Tsk3BrowsePresetsScreen()
{
    // The slot uses members: it ends before they do.
    mPresetUpdated.disconnect();
}

void Tsk3BrowsePresetsScreen::UpdateContent(bool display)
{
    if (mBrowser == nullptr)
        return;
    UpdateIcons();
    if (display)
        Display(false);
}

void Tsk3BrowsePresetsScreen::UpdatePresetName()
{
    std::string name = mManager.GetPresetDisplayName(mManager.GetShownPreset());
    if (!mManager.IsBrowsing() && mManager.IsSaveLedArmed())
        name += "*";
    SetLineText(0, name);
}

void Tsk3BrowsePresetsScreen::UpdateIcons()
{
    UpdatePresetName();
    const JuceQuenmarLib::PresetDataId loaded = mManager.GetLoadedPresetId();
    const JuceQuenmarLib::PresetDataId& shown = mManager.GetShownPreset().mId;
    int32_t left = 0;
    int32_t right = 0;
    if (!mManager.IsBrowsing())
    {
        left = loaded.mInstrumentId;
        if (left == JuceQuenmarLib::kMultiHostInstrumentId)
        {
            left = loaded.mInstrumentPart1;
            right = loaded.mInstrumentPart2;
        }
    }
    else
    {
        const int32_t own = shown.mInstrumentId == JuceQuenmarLib::kMultiHostInstrumentId
                                ? shown.mInstrumentPart1
                                : shown.mInstrumentId;
        switch (mManager.GetLoadingPart().value_or(0))
        {
        case 0:
            left = own;
            right = shown.mInstrumentPart2;
            break;
        case 1:
            left = own;
            right = loaded.mInstrumentPart2;
            break;
        default:
            left = loaded.mInstrumentPart1;
            right = own;
            break;
        }
    }
    const std::optional<uint8_t> leftIcon = Tsk3Format::InstrumentIcon(left);
    const std::optional<uint8_t> rightIcon = Tsk3Format::InstrumentIcon(right);
    if (mIsHotswapSlot && !rightIcon)
    {
        mIconLeft = leftIcon;
        mIconRight = leftIcon;
        return;
    }
    mIconLeft = leftIcon;
    mIconRight = rightIcon;
    if (!mIsHotswapSlot)
        SetLineText(1, mSplitShortcutShown ? kSplitPrompt
                                           : (shown.mSubtype.empty() ? shown.mType : shown.mSubtype));
}

bool Tsk3BrowsePresetsScreen::HandleControllerEvent(const ControllerEvent& event)
{
    if (mBrowser == nullptr)
        return false;
    switch (event.mKind)
    {
    case ControllerEvent::Kind::EncoderTurn:
        mManager.BrowsePresetRelative(event.mValue, event.mFraction, false);
        return true;
    case ControllerEvent::Kind::EncoderClick:
        if (event.mFlag)
            return true;
        // Let go: the part-swap page confirms the part's preset; elsewhere the highlighted preset
        // loads after the browsing pause.
        if (mIsHotswapSlot)
            mManager.OnValidatePresetControl(0);
        else
            mManager.BrowsePresetRelative(0, 0.0f, true);
        return true;
    default:
        return false;
    }
}

} // namespace Quenmar::WrapperLib
