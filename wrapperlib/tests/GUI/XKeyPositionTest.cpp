// The computer keyboard reads keys by their place: on a layout whose keys
// type other letters, the key that types a letter is found through X.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "wrapperlib/src/GUI/ComputerKeyboard.h"
#include "wrapperlib/src/GUI/XKeyPosition.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"

// Last: Xlib's macros (None, Bool...) would clash with the names above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace Quenmar::WrapperLib
{
namespace
{

constexpr int kXKeyCodeOffset = 8;
// The kernel's numbers of the keys a US layout types A, Q, W and Z with.
constexpr int kKeyA = 30;
constexpr int kKeyQ = 16;
constexpr int kKeyW = 17;
constexpr int kKeyZ = 44;
constexpr auto kMostWait = std::chrono::seconds(5);
constexpr auto kWaitStep = std::chrono::milliseconds(20);

template <class F> void OnMessageThread(F&& f)
{
    juce::MessageManager::callAsync(std::forward<F>(f));
    ASSERT_TRUE(PluginMessageThread::WaitForPostedWork());
}

/// The display's keyboard with some keys typing other letters, as a French
/// layout has them; the display's own mapping comes back at the end. This
/// program runs on an X server of its own, so no other test sees it.
class SwappedKeys
{
public:
    SwappedKeys(::Display* display, std::vector<std::pair<int, KeySym>> keys) : mDisplay(display)
    {
        for (const auto& [scanCode, keysym] : keys)
        {
            const KeyCode key = static_cast<KeyCode>(scanCode + kXKeyCodeOffset);
            int perKey = 0;
            KeySym* old = XGetKeyboardMapping(mDisplay, key, 1, &perKey);
            mSaved.push_back({key, std::vector<KeySym>(old, old + perKey)});
            XFree(old);
            std::vector<KeySym> now(static_cast<std::size_t>(perKey), NoSymbol);
            now[0] = keysym;
            if (perKey > 1)
                now[1] = keysym - 'a' + 'A';
            XChangeKeyboardMapping(mDisplay, key, perKey, now.data(), 1);
        }
        XSync(mDisplay, False);
    }
    ~SwappedKeys()
    {
        for (auto& [key, syms] : mSaved)
            XChangeKeyboardMapping(mDisplay, key, static_cast<int>(syms.size()), syms.data(), 1);
        XSync(mDisplay, False);
    }

private:
    ::Display* mDisplay;
    std::vector<std::pair<KeyCode, std::vector<KeySym>>> mSaved;
};

TEST(XKeyPositionTest, TheKeyIsFoundByWhatItTypesInTheCurrentLayout)
{
    PluginMessageThread::Acquire();
    ::Display* own = XOpenDisplay(nullptr);
    ASSERT_NE(own, nullptr) << "no X display";
    // The toolkit opens its X connection with the first question about the screen.
    OnMessageThread([] { juce::Desktop::getInstance().getDisplays(); });

    int us[2] = {};
    OnMessageThread(
        [&]
        {
            us[0] = XKeyPosition::ScanCodeOf('a');
            us[1] = XKeyPosition::ScanCodeOf('Z');
        });
    EXPECT_EQ(us[0], kKeyA);
    EXPECT_EQ(us[1], kKeyZ) << "letters are found in either case";
    EXPECT_EQ(us[0], ComputerKeyboard::ScanCodeOfKeyCode('a')) << "the US table agrees with X";

    {
        const SwappedKeys french(own, {{kKeyA, 'q'}, {kKeyQ, 'a'}, {kKeyW, 'z'}, {kKeyZ, 'w'}});
        int placed[4] = {};
        // The toolkit's connection reads the new mapping when its message
        // thread handles X's notice of it.
        const auto end = std::chrono::steady_clock::now() + kMostWait;
        while (placed[0] != kKeyA && std::chrono::steady_clock::now() < end)
        {
            std::this_thread::sleep_for(kWaitStep);
            OnMessageThread([&] { placed[0] = XKeyPosition::ScanCodeOf('q'); });
        }
        OnMessageThread(
            [&]
            {
                placed[0] = XKeyPosition::ScanCodeOf('q');
                placed[1] = XKeyPosition::ScanCodeOf('a');
                placed[2] = XKeyPosition::ScanCodeOf('w');
                placed[3] = XKeyPosition::ScanCodeOf(0x20AC); // a character no keysym matches
            });
        EXPECT_EQ(placed[0], kKeyA) << "the key under the left little finger plays the lowest note";
        EXPECT_EQ(placed[1], kKeyQ);
        EXPECT_EQ(placed[2], kKeyZ) << "the octave-down key keeps its place";
        EXPECT_EQ(placed[3], -1);
    }
    XCloseDisplay(own);
    PluginMessageThread::Release();
}

} // namespace
} // namespace Quenmar::WrapperLib
