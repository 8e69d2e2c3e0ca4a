// The termination signals ask for the close through the event loop: each of SIGTERM, SIGINT and
// SIGHUP asks, one ignored by whoever started the program stays ignored, a flood of them neither
// blocks the handler nor changes the errno of the code it interrupts, a repeat after the request
// cannot end the process before its close has finished unless the close has hung, signals while
// the taker goes write nowhere else, and a second taker is refused.
#include "platform/ui/Termination.h"

#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "tests/support/BlockWatchdog.h"
#include "tools/TempFolder.h"

namespace {

using platform::EndOnTermination;

constexpr int kTerminationSignals[] = {SIGTERM, SIGINT, SIGHUP};

std::atomic<int> brokenPipes{0};

void SetAction(int signal, void (*action)(int))
{
    struct sigaction set = {};
    set.sa_handler = action;
    sigemptyset(&set.sa_mask);
    ASSERT_EQ(::sigaction(signal, &set, nullptr), 0);
}

void (*ActionOf(int signal))(int)
{
    struct sigaction current = {};
    ::sigaction(signal, nullptr, &current);
    return current.sa_handler;
}

// Each test starts as a program started from a terminal does: every signal at its default.
class Termination : public testing::Test {
protected:
    void SetUp() override
    {
        for (const int signal : kTerminationSignals)
            SetAction(signal, SIG_DFL);
    }
    void TearDown() override { SetUp(); }

    // Whether a close was asked within `milliseconds`.
    bool CloseAsked(int milliseconds)
    {
        return QTest::qWaitFor([this] { return closes > 0; }, milliseconds);
    }

    int closes = 0;
};

TEST_F(Termination, EachSignalAsksForTheCloseOnce)
{
    for (const int signal : kTerminationSignals) {
        SCOPED_TRACE(strsignal(signal));
        ASSERT_NO_FATAL_FAILURE(SetUp());
        closes = 0;
        const EndOnTermination termination([this] { ++closes; });
        ASSERT_NE(ActionOf(signal), SIG_DFL) << "the signal would end the process at once";
        ASSERT_EQ(::raise(signal), 0);
        EXPECT_TRUE(CloseAsked(5000));
        QTest::qWait(50);
        EXPECT_EQ(closes, 1);
    }
}

// As nohup leaves SIGHUP and a script's background job SIGINT: the starter chose to ignore it.
// Signals left alone take their former action again once the taker is gone.
TEST_F(Termination, ASignalIgnoredAtStartStaysIgnored)
{
    for (const int ignored : kTerminationSignals) {
        SCOPED_TRACE(strsignal(ignored));
        ASSERT_NO_FATAL_FAILURE(SetUp());
        ASSERT_NO_FATAL_FAILURE(SetAction(ignored, SIG_IGN));
        closes = 0;
        {
            const EndOnTermination termination([this] { ++closes; });
            EXPECT_EQ(ActionOf(ignored), SIG_IGN);
            ASSERT_EQ(::raise(ignored), 0);
            EXPECT_FALSE(CloseAsked(200));
        }
        for (const int signal : kTerminationSignals)
            EXPECT_EQ(ActionOf(signal), signal == ignored ? SIG_IGN : SIG_DFL) << strsignal(signal);
    }
}

// Signals sent over and over (a key held down, a script in a loop) fill the pipe to the event
// loop; the handler runs on the main thread, so a write that waited for room would wait for
// itself. The code a signal interrupts finds errno as it left it.
TEST_F(Termination, AFloodOfSignalsNeitherBlocksNorChangesErrno)
{
    const EndOnTermination termination([this] { ++closes; });
    {
        const BlockWatchdog watchdog("the termination handler writing to a full pipe", std::chrono::seconds(20));
        for (int sent = 0; sent < 20000; ++sent) {
            errno = EDOM;
            ASSERT_EQ(::raise(SIGTERM), 0);
            ASSERT_EQ(errno, EDOM) << "after " << sent + 1 << " signals";
        }
    }
    EXPECT_TRUE(CloseAsked(5000));
    QTest::qWait(50);
    EXPECT_EQ(closes, 1);
}

// The close writes the settings and the process goes on to release everything; a second signal
// (Ctrl+C pressed twice) must not end it by its default action on the way, whatever the status.
TEST_F(Termination, SignalsAfterARequestAreAbsorbedUntilTheProcessEnds)
{
    {
        const EndOnTermination termination([this] { ++closes; });
        ASSERT_EQ(::raise(SIGINT), 0);
        EXPECT_TRUE(CloseAsked(5000));
    }
    for (const int signal : kTerminationSignals) {
        ASSERT_NE(ActionOf(signal), SIG_DFL) << strsignal(signal) << " would end the process";
        ASSERT_EQ(::raise(signal), 0);
    }
    QTest::qWait(50);
    EXPECT_EQ(closes, 1);
}

void CountBrokenPipe(int)
{
    ++brokenPipes;
}

// Signals that come from another thread while takers are armed and disarmed over and over: the
// handler never writes to a pair that is being closed (the write would raise SIGPIPE, whose
// default action ends the program) nor into a file that has taken the number of a descriptor of
// the pair.
TEST_F(Termination, SignalsWhileTheTakerIsDisarmedWriteNowhereElse)
{
    SetAction(SIGTERM, [](int) {});
    SetAction(SIGPIPE, CountBrokenPipe);
    samplegen::TempFolder folder;
    const std::string scratch = folder.File("scratch");
    std::atomic<bool> sending{true};
    std::thread sender([&sending] {
        while (sending.load())
            ::raise(SIGTERM);
    });
    bool written = false;
    {
        const BlockWatchdog watchdog("arming and disarming under signals", std::chrono::seconds(60));
        for (int round = 0; round < 20000 && !written; ++round) {
            { const EndOnTermination termination([this] { ++closes; }); }
            // Likely the number the pair's descriptors had.
            const int file = ::open(scratch.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            ASSERT_GE(file, 0);
            struct stat status {};
            written = ::fstat(file, &status) == 0 && status.st_size != 0;
            ::close(file);
        }
    }
    sending.store(false);
    sender.join();
    EXPECT_EQ(brokenPipes.load(), 0);
    EXPECT_FALSE(written) << "a signal wrote into a file opened after its taker was gone";
    SetAction(SIGPIPE, SIG_DFL);
}

// A close that never ends (Ctrl+C pressed each 100 ms meanwhile): the signals that come in the
// first seconds are absorbed, as a close may take a moment, and one after the grace period ends
// the process by its default action.
TEST_F(Termination, ASignalAfterTheGracePeriodEndsAHungClose)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto hangForever = [] {
        for (int sent = 1; sent <= 600; ++sent) {
            ::raise(SIGINT);
            std::fprintf(stderr, "still closing after %d signals\n", sent);
            ::usleep(100000);
        }
        ::_exit(3);
    };
    EXPECT_EXIT(
        {
            const EndOnTermination termination(hangForever);
            ::raise(SIGTERM);
            QTest::qWait(120000);
            std::fprintf(stderr, "the close was not asked for\n");
            ::_exit(0);
        },
        testing::KilledBySignal(SIGINT), "still closing after 10 signals");
}

TEST_F(Termination, ASecondTakerIsRefusedAndTheFirstStaysArmed)
{
    const EndOnTermination first([this] { ++closes; });
    int secondCloses = 0;
    EXPECT_THROW(EndOnTermination([&secondCloses] { ++secondCloses; }), std::logic_error);
    for (const int signal : kTerminationSignals)
        ASSERT_NE(ActionOf(signal), SIG_DFL) << strsignal(signal);
    ASSERT_EQ(::raise(SIGTERM), 0);
    EXPECT_TRUE(CloseAsked(5000));
    EXPECT_EQ(secondCloses, 0);
}

}  // namespace
