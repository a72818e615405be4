#include "wrapperlib/src/Midi/Controllers/Tsk3MoreMenu.h"

#include "wrapperlib/src/Midi/Controllers/MidiControllerBrowser.h"
#include "wrapperlib/src/Midi/Controllers/OutputHWManager.h"

#include "log/CLog.h"
#include "Preset/PresetManager.h"
#include "stlutils/AsciiCase.h"

#include <algorithm>

namespace Quenmar::WrapperLib
{

namespace
{
constexpr int kReplacedPart = 1;
constexpr int kAddedPart = 2;
} // namespace

Tsk3MoreMenu::Tsk3MoreMenu(std::string name, OutputHWManager& manager, bool isMulti)
    : Tsk3ListView(std::move(name), manager, "Edit preset"), mIsMulti(isMulti)
{
    RegisterSlot<int>("SetIsMulti", std::function<void(int)>(
                                        [this](int multi)
                                        {
                                            if (!IsShowing())
                                                return;
                                            mIsMulti = multi > 0;
                                            UpdateContent(false);
                                        }));
    mShown = GetShownSignal().connect(
        [this]
        {
            mIsMulti = mManager.GetLoadedPresetId().IsTwoPartMulti();
            UpdateContent(false);
            UpdateTitle();
        });
    if (mBrowser != nullptr)
        mPresetUpdated = mBrowser->mPresetUpdatedSignal.connect(
            [this]
            {
                if (IsShowing())
                    UpdateTitle();
            });
    UpdateContent(false);
}

Tsk3MoreMenu::~Tsk3MoreMenu()
{
    // The slots use members: they end before the members do.
    mShown.disconnect();
    mPresetUpdated.disconnect();
}

void Tsk3MoreMenu::UpdateContent(bool)
{
    UpdateTitle();
    mList.mActive = false;
    RebuildEntries();
    mList.mActive = true;
    if (IsActive())
        Display(false);
}

void Tsk3MoreMenu::UpdateTitle()
{
    JuceQuenmarLib::PresetManager* presets = mManager.GetPresetManager();
    mList.mTitle =
        stlutils::ToUpperAscii(presets != nullptr ? presets->GetCurrentPreset().mId.mName : std::string());
    Display(false);
}

void Tsk3MoreMenu::RebuildEntries()
{
    mList.Clear();
    MidiControllerBrowser* browser = mBrowser;
    auto add = [this](const char* text, std::function<bool()> action) {
        mList.AddItem({text, std::move(action), std::nullopt});
    };
    add("EDIT PRESET",
        [browser]
        {
            browser->RequestState5();
            return true;
        });
    if (mIsMulti)
    {
        add("REPLACE PARTS",
            [browser]
            {
                browser->SetHotswappedSlot(kReplacedPart);
                return true;
            });
        add("REMOVE PART 2",
            [browser]
            {
                browser->RequestState3();
                return true;
            });
    }
    else
    {
        add("ADD PART 2",
            [browser]
            {
                browser->SetHotswappedSlot(kAddedPart);
                return true;
            });
    }
    add("KEYBOARD SETTINGS",
        [browser]
        {
            browser->RequestState4();
            return true;
        });
}

bool Tsk3MoreMenu::SelectElement(size_t index)
{
    if (index >= mList.mItems.size())
        return false;
    const auto& item = mList.mItems[index];
    CLog::GetInstance().Log("controllers", LogLevel::Debug, "Selected element ", index, " => ", item.mText);
    return item.mPayload && item.mPayload();
}

} // namespace Quenmar::WrapperLib
