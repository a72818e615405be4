#pragma once

#include <string>
#include <vector>

namespace Quenmar::Vst3Host
{

/// One note of the phrase; times in seconds from the start of the render.
struct NoteEvent
{
    int mPitch = 60;
    double mStart = 0.0;
    double mLength = 0.5;
    int mVelocity = 100;
};

/// A MIDI controller message sent during the phrase (a host turns it into the
/// parameter that the plug-in's MIDI mapping names).
struct ControllerEvent
{
    int mController = 0; ///< 0..127
    int mValue = 0;      ///< 0..127
    double mTime = 0.0;  ///< seconds from the start of the render
    int mChannel = 1;    ///< 1..16
};

/// A parameter set before rendering: by name (or index), normalised value 0..1.
struct ParameterSetting
{
    std::string mName;
    float mValue = 0.0f;
};

struct HostOptions
{
    enum class Mode
    {
        Render,
        List,
        Help,
        Stress, ///< plays, automates and saves state from concurrent threads
        Editor, ///< opens the plug-in's editor in a window, takes a screenshot, drags the mouse
    };

    Mode mMode = Mode::Render;
    /// A VST3 bundle folder, or with mVst2 a VST2 library (.so).
    std::string mBundle;
    /// The plug-in is a VST2 library, loaded through JUCE's VST2 host.
    bool mVst2 = false;
    std::string mOutput;
    double mSampleRate = 48000.0;
    int mBlockSize = 512;
    double mTail = 0.5; ///< seconds rendered after the last note ends
    std::vector<NoteEvent> mNotes;
    std::vector<ControllerEvent> mControllers;
    std::vector<ParameterSetting> mParameters;
    /// A state file written by --save-state, applied before the parameters.
    std::string mLoadState;
    /// Where the plug-in's state is written after the render.
    std::string mSaveState;
    /// A factory preset of the bundle by name ("NAME" or "PACK/NAME"), loaded
    /// after the state and before the parameters.
    std::string mFactoryPreset;
    /// A preset file loaded after the factory preset and before the parameters.
    std::string mLoadPreset;
    /// Where the plug-in's state is written as a preset file after the render.
    std::string mSavePreset;
    /// How many times the plug-in is created, played and released (the WAV
    /// file and the state come from the last time).
    int mCycles = 1;
    /// Stress mode: the seeds run one after another, each for mStressSeconds.
    std::vector<unsigned> mSeeds = {1};
    double mStressSeconds = 5.0;
    /// Editor mode: where the screenshot of the editor goes (PNG).
    std::string mScreenshot = "editor.png";
    /// Editor mode: a vertical mouse drag in the editor: from (x, y), by dy pixels (up is negative).
    int mDragX = -1;
    int mDragY = -1;
    int mDragDy = 0;
    /// Editor mode: after the first screenshot, the host resizes the editor's
    /// window to this size (the plug-in may constrain it) and takes another
    /// (FILE-resized.png); -1 for none.
    int mResizeWidth = -1;
    int mResizeHeight = -1;
    /// Editor mode: a mouse press held at (x, y) of the editor while audio is
    /// rendered, written to mOutput when given (a click on the panel's keyboard plays a note).
    int mPressX = -1;
    int mPressY = -1;
    /// Editor mode: every drag in the order given (the first is also in the
    /// fields above); a drag may move sideways too (a patch cable from jack to jack).
    struct EditorDrag
    {
        int mX = 0;
        int mY = 0;
        int mDx = 0;
        int mDy = 0;
        /// A drag-and-drop (--drop): the button stays down until the plug-in's
        /// drag image has appeared and followed the pointer to its end.
        bool mDragAndDrop = false;
    };
    std::vector<EditorDrag> mDrags;
    /// Editor mode, after the drags: clicks and typed texts in the order given.
    /// After each, a picture (FILE-stepN.png) and, with mStepStates, the
    /// plug-in's state (PREFIX-N.state).
    struct EditorAction
    {
        enum class Kind
        {
            Click,
            Type,
            Key, ///< one key by its X name ("Escape", "BackSpace", "Return")
        };
        Kind mKind = Kind::Click;
        int mX = 0;
        int mY = 0;
        /// Letters, digits, spaces; a final newline presses Return. For a key: its name.
        std::string mText;
    };
    std::vector<EditorAction> mActions;
    std::string mStepStates;
    /// Editor mode: instead of one session, the editor is opened in a window
    /// that the window manager frames and closed through the window manager
    /// this many times (0: not at all).
    int mCloseCycles = 0;
    /// Editor mode: the host's X error handler ends the process at any X
    /// error, on any connection, as GDK's does in a GTK 2 host.
    bool mFatalXErrors = false;
};

/// Parses the arguments after the program name. Throws HostError(kExitUsage)
/// with a one-line reason. Without --notes the default phrase is used.
HostOptions ParseHostOptions(const std::vector<std::string>& args);

/// "PITCH:START:LENGTH[:VELOCITY]" items separated by commas; throws HostError(kExitUsage).
std::vector<NoteEvent> ParseNoteList(const std::string& text);

/// "CONTROLLER:VALUE[:SECONDS[:CHANNEL]]" items separated by commas; throws HostError(kExitUsage).
std::vector<ControllerEvent> ParseControllerList(const std::string& text);

/// "SEED" or "FIRST-LAST" items separated by commas; throws HostError(kExitUsage).
std::vector<unsigned> ParseSeedList(const std::string& text);

/// A short arpeggio and a held chord.
std::vector<NoteEvent> DefaultPhrase();

/// The end of the last note plus the tail, in seconds.
double PhraseLength(const std::vector<NoteEvent>& notes, double tail);

const char* HostUsage();

} // namespace Quenmar::Vst3Host
