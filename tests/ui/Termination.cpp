// The termination signals ask for the close through the event loop: each of SIGTERM, SIGINT and
// SIGHUP asks, one ignored by whoever started the program stays ignored, a flood of them neither
// blocks the handler nor changes the errno of the code it interrupts, a repeat after the request
// cannot end the process before its close has finished, and a second taker is refused.
#include "platform/ui/Termination.h"

#include <QTest>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <stdexcept>

#include "tests/support/BlockWatchdog.h"

namespace {

using platform::EndOnTermination;

constexpr int kTerminationSignals[] = {SIGTERM, SIGINT, SIGHUP};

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
