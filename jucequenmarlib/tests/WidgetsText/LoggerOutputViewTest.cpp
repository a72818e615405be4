// The log view: its colouring of lines by level, its place as the log's
// output, and a logging storm from several threads while the message thread
// waits for them without pumping messages.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <numeric>
#include <set>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "../SmartComponent/SmartComponentTestSupport.h"
#include "DeclarativeCore/SShared.h"
#include "Editor/Builder/Nodes/NodeBuilder.h"
#include "Editor/Tags/ComposedTags.h"
#include "basictools/tests/SingletonLogCapture.h"
#include "widgets/textbox/LoggerOutputView.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using DeclarativeUI::Testing::PumpMessagesUntil;

/// The token types of each line of a text, as the view's tokeniser reads them.
std::vector<int> TokenTypes(const juce::String& text)
{
    juce::CodeDocument document;
    document.replaceAllContent(text);
    LoggerOutputView::CodeTok tokeniser;
    juce::CodeDocument::Iterator source(document);
    std::vector<int> types;
    while (source.getPosition() < document.getNumCharacters())
        types.push_back(tokeniser.readNextToken(source));
    return types;
}

TEST(LoggerOutputViewTokens, EachLineTakesTheMostSevereLevelItNamesElseTheLineAbove)
{
    const struct
    {
        const char* text;
        std::vector<int> types;
    } cases[] = {
        {"gui info: starting\n", {1}},
        {"an info and an error\n", {4}},
        {"warning: except thrown\n", {5}},
        {"assert failed\n", {6}},
        {"no level yet\n", {0}},
        {"error: first\n  continued\n\nnotice\n", {4, 4, 4, 2}},
        {"debug x\r\nwarning y\r\n", {0, 3}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TokenTypes(c.text), c.types) << c.text;

    // The editor reads again from a line it cached or scrolled to, after it
    // read other lines: a line without a level still takes the line above's.
    const juce::String text = "no level yet\nerror: first\n  continued\n\nnotice: last\n";
    juce::CodeDocument document;
    document.replaceAllContent(text);
    LoggerOutputView::CodeTok tokeniser;
    juce::CodeDocument::Iterator all(document);
    while (!all.isEOF())
        tokeniser.readNextToken(all);
    const struct
    {
        int line;
        int type;
    } restarts[] = {{2, 4}, {3, 4}, {0, 0}, {4, 2}, {3, 4}};
    for (const auto& r : restarts)
    {
        juce::CodeDocument::Iterator source(juce::CodeDocument::Position(document, r.line, 0));
        EXPECT_EQ(tokeniser.readNextToken(source), r.type) << "from line " << r.line;
    }

    const auto scheme = tokeniser.getDefaultColourScheme();
    ASSERT_EQ(scheme.types.size(), 7);
    EXPECT_EQ(scheme.types[4].name, "error");
    EXPECT_EQ(scheme.types[4].colour, juce::Colour(0xffff0000u));
    EXPECT_EQ(scheme.types[5].colour, juce::Colour(0xff800080u));
    EXPECT_EQ(scheme.types[3].colour, juce::Colour(0xffffa500u));
}

class LoggerOutputViewTest : public DeclarativeUI::Testing::SmartComponentTest
{
protected:
    Quenmar::Testing::SingletonLogCapture mLog{"LogInRelease 1\n"};
};

TEST_F(LoggerOutputViewTest, TheLastCreatedViewReceivesTheLogAndEitherGoingLeavesNone)
{
    auto first = std::make_unique<LoggerOutputView>("first");
    auto second = std::make_unique<LoggerOutputView>("second");
    CLog::GetInstance().SetOutput(first.get());
    CLog::GetInstance().SetOutput(second.get());
    CLog::GetInstance().Log("gui", LogLevel::Error, "to the second");
    second->DrainQueue();
    first->DrainQueue();
    EXPECT_TRUE(second->GetDocument().getAllContent().contains("to the second"));
    EXPECT_FALSE(first->GetDocument().getAllContent().contains("to the second"));

    first.reset(); // clears the output, whichever view it was
    CLog::GetInstance().Log("gui", LogLevel::Error, "to nobody");
    second->DrainQueue();
    EXPECT_FALSE(second->GetDocument().getAllContent().contains("to nobody"));
}

/// Whether some pixel of the row band is close to the colour (the text's stems).
bool BandHolds(const juce::Image& image, juce::Rectangle<int> band, juce::Colour colour)
{
    constexpr int kSteps = 40;
    for (int y = band.getY(); y < band.getBottom(); ++y)
        for (int x = band.getX(); x < band.getRight(); ++x)
        {
            const juce::Colour pixel = image.getPixelAt(x, y);
            if (std::abs(pixel.getRed() - colour.getRed()) <= kSteps &&
                std::abs(pixel.getGreen() - colour.getGreen()) <= kSteps &&
                std::abs(pixel.getBlue() - colour.getBlue()) <= kSteps)
                return true;
        }
    return false;
}

TEST_F(LoggerOutputViewTest, BuiltFromADescriptionItShowsTheLogsLinesInTheirLevelsColours)
{
    const std::string text =
        R"(<components><logger_output title="log" x="0" y="0" w="400" h="120"/></components>)";
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    rapidxml::xml_document<> document;
    document.parse<0>(buffer.data());
    DeclarativeUI::SShared registry;
    DeclarativeUI::NodeBuilder builder{registry, DeclarativeUI::ComposedTagTable()};
    auto root = std::make_unique<DeclarativeUI::SmartComponent>("root");
    root->setBounds(0, 0, 400, 120);
    builder.BuildComponentsNode(*document.first_node(), *root, 0);
    auto* view = dynamic_cast<LoggerOutputView*>(root->FindChild("log", false));
    ASSERT_NE(view, nullptr);
    root->addToDesktop(juce::ComponentPeer::windowIsTemporary);
    root->setVisible(true);

    CLog::GetInstance().Log("gui", LogLevel::Error, "built view line one: except thrown");
    CLog::GetInstance().Log("gui", LogLevel::Error, "built view line two");
    ASSERT_TRUE(PumpMessagesUntil([&] { return view->GetDocument().getAllContent().contains("line two"); }))
        << "the built view is the log's output and its timer fills the document";
    EXPECT_EQ(view->GetEditor().getBounds(), juce::Rectangle<int>(0, 0, 400, 120));
    DeclarativeUI::Testing::PumpMessages(100);

    const juce::Image shot = root->createComponentSnapshot(root->getLocalBounds());
    SavePng(shot, "logger_output_window.png");
    const int lineHeight = view->GetEditor().getLineHeight();
    const juce::Rectangle<int> first(0, 0, 400, lineHeight);
    const juce::Rectangle<int> second(0, lineHeight, 400, lineHeight);
    EXPECT_TRUE(BandHolds(shot, first, juce::Colour(0xff800080u))) << "a line naming except is purple";
    EXPECT_FALSE(BandHolds(shot, first, juce::Colour(0xffff0000u)));
    EXPECT_TRUE(BandHolds(shot, second, juce::Colour(0xffff0000u))) << "an error line is red";
    EXPECT_FALSE(BandHolds(shot, second, juce::Colour(0xff800080u)));

    root.reset();
    CLog::GetInstance().Log("gui", LogLevel::Error, "after the view");
}

TEST_F(LoggerOutputViewTest, AContinuedErrorScrolledBackIntoViewIsStillRed)
{
    // An error of two lines in the middle of a long log: shown at the end, then scrolled back to.
    LoggerOutputView view("log");
    view.setBounds(0, 0, 400, 60);
    view.addToDesktop(juce::ComponentPeer::windowIsTemporary);
    view.setVisible(true);
    for (int line = 0; line < 30; ++line)
        view.AddLine(line == 9    ? "| gui | error | failed to open\n"
                     : line == 10 ? "    while reading the bank\n"
                                  : "| gui | info  | line " + std::to_string(line) + "\n");
    view.DrainQueue();
    DeclarativeUI::Testing::PumpMessages(100);
    view.GetEditor().scrollToLine(10);
    DeclarativeUI::Testing::PumpMessages(100);

    const juce::Image shot = view.createComponentSnapshot(view.getLocalBounds());
    SavePng(shot, "logger_output_scrolled_back.png");
    const int lineHeight = view.GetEditor().getLineHeight();
    // Right of the line numbers.
    const juce::Rectangle<int> continued(40, 0, 360, lineHeight);
    EXPECT_TRUE(BandHolds(shot, continued, juce::Colour(0xffff0000u))) << "the continued error line is red";
    EXPECT_TRUE(BandHolds(shot, continued.translated(0, lineHeight), juce::Colour(0xff000000u)));
    EXPECT_FALSE(BandHolds(shot, continued.translated(0, lineHeight), juce::Colour(0xffff0000u)));
}

TEST_F(LoggerOutputViewTest, ALoggingStormFromSeveralThreadsNeverWaitsForTheMessageThread)
{
    constexpr int kThreads = 6;
    constexpr int kLinesPerThread = 400;
    auto view = std::make_unique<LoggerOutputView>("log");
    view->setSize(400, 300);
    CLog::GetInstance().SetOutput(view.get());

    std::mutex mutex;
    std::condition_variable finished;
    int done = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(
            [&, t]
            {
                for (int i = 0; i < kLinesPerThread; ++i)
                    CLog::GetInstance().Log("gui", LogLevel::Error, "storm ", t, " ", i);
                std::lock_guard<std::mutex> lock(mutex);
                ++done;
                finished.notify_all();
            });

    // The message thread waits for the loggers without pumping messages, as it does when it
    // stops the engine's threads; a view that needed the message thread would stall them here.
    bool allDone = false;
    {
        std::unique_lock<std::mutex> lock(mutex);
        allDone = finished.wait_for(lock, std::chrono::seconds(20), [&] { return done == kThreads; });
    }
    EXPECT_TRUE(allDone) << "the logging threads waited for the message thread";
    if (!allDone)
        PumpMessagesUntil([&] { return done == kThreads; }, 60000);
    for (std::thread& thread : threads)
        thread.join();

    // The message thread's timer then moves every line into the document, each thread's in order.
    ASSERT_TRUE(PumpMessagesUntil(
        [&] { return view->GetDocument().getNumLines() > kThreads * kLinesPerThread; }, 10000));
    std::vector<int> next(kThreads, 0);
    const juce::CodeDocument& document = view->GetDocument();
    for (int line = 0; line < document.getNumLines(); ++line)
    {
        const juce::String text = document.getLine(line);
        const int at = text.indexOf("storm ");
        if (at < 0)
            continue;
        const juce::StringArray parts = juce::StringArray::fromTokens(text.substring(at + 6), " ", "");
        const int thread = parts[0].getIntValue();
        ASSERT_TRUE(thread >= 0 && thread < kThreads) << text;
        EXPECT_EQ(parts[1].trim().getIntValue(), next[static_cast<std::size_t>(thread)]) << text;
        ++next[static_cast<std::size_t>(thread)];
    }
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(next[static_cast<std::size_t>(t)], kLinesPerThread) << "thread " << t;

    // Destroyed while another storm runs: it leaves the log first, and no line reaches it after.
    std::atomic<bool> stop{false};
    std::thread late(
        [&]
        {
            while (!stop.load())
                CLog::GetInstance().Log("gui", LogLevel::Error, "late");
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    view.reset();
    stop = true;
    late.join();
}

TEST_F(LoggerOutputViewTest, AFloodBeyondTheQueueShowsItsFirstLinesWholeAndInOrderAndDropsTheRest)
{
    constexpr int kCapacity = static_cast<int>(LoggerOutputView::kQueueCapacity);
    constexpr int kExtra = 10;
    auto view = std::make_unique<LoggerOutputView>("log");
    CLog::GetInstance().SetOutput(view.get());
    // The message thread joins the logger without pumping messages, so no drain runs during the
    // flood: the queue fills and the logger goes on without waiting.
    std::thread flood(
        []
        {
            for (int i = 0; i < kCapacity + kExtra; ++i)
                CLog::GetInstance().Log("gui", LogLevel::Error, "flood ", i);
        });
    flood.join();

    const juce::CodeDocument& document = view->GetDocument();
    // One drain moves all the waiting lines at once.
    ASSERT_TRUE(PumpMessagesUntil([&] { return document.getNumCharacters() > 0; }, 10000))
        << "nothing was shown";
    std::vector<int> shown;
    for (int line = 0; line < document.getNumLines(); ++line)
    {
        const juce::String text = document.getLine(line);
        if (text.isEmpty())
            continue;
        const int at = text.indexOf("flood ");
        const juce::String number = text.substring(at + 6).trimEnd();
        ASSERT_TRUE(at >= 0 && number.isNotEmpty() && number.containsOnly("0123456789"))
            << "a torn line: " << text;
        shown.push_back(number.getIntValue());
    }
    std::vector<int> first(static_cast<std::size_t>(kCapacity));
    std::iota(first.begin(), first.end(), 0);
    EXPECT_EQ(shown, first) << "the lines the queue held, in order; the newest were dropped";
    EXPECT_EQ(document.getNumLines(), kCapacity + 1);

    // Drained, the queue takes lines again.
    CLog::GetInstance().Log("gui", LogLevel::Error, "flood over");
    EXPECT_TRUE(PumpMessagesUntil([&] { return document.getAllContent().contains("flood over"); }, 10000));
}

TEST_F(LoggerOutputViewTest, TheEditorFillsTheView)
{
    LoggerOutputView view("log");
    view.setSize(300, 120);
    view.LayoutChildren();
    EXPECT_EQ(view.GetEditor().getBounds(), juce::Rectangle<int>(0, 0, 300, 120));
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
