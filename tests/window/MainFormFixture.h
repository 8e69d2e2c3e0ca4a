/*
 * Gives each test a fresh program folder and settings folder, points XDG_CONFIG_HOME at the latter
 * in SetUp and installs a recording message sink, restoring both in TearDown. Startup builds the
 * window's arguments with the program path first and the switches after it, and replaces the logo
 * and about dialogs with lambdas that record each call and return 1. MakeForm builds a window from
 * that startup, and ShowAndSettle shows it and waits up to five seconds for its first show.
 */
#pragma once
// Builds main windows for the tests: a temporary program folder, chosen arguments and language,
// recorded logo and about calls, and settings in a temporary XDG_CONFIG_HOME.

#include "platform/system/Messages.h"
#include "viewer/window/Main.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// One recorded logo or about call; about calls leave milliseconds at 0.
struct DialogCall {
    int milliseconds = 0;
    int language = 0;
    std::string programPath;
    QWidget* parent = nullptr;
};

class MessageRecorder : public platform::MessageSink {
public:
    // Answers Ok to every message without showing it, keeping the text in texts and the whole
    // message in shown, in arrival order.
    platform::MessageAnswer Show(const platform::Message& message) override
    {
        texts.push_back(message.text);
        shown.push_back(message);
        return platform::MessageAnswer::Ok;
    }
    std::vector<platform::ScreenText> texts;
    std::vector<platform::Message> shown;
};

class MainFormTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(programFolder.isValid());
        ASSERT_TRUE(configFolder.isValid());
        // Set before any window is built, so settings a window writes land under configFolder,
        // where SettingsFile looks for them.
        qputenv("XDG_CONFIG_HOME", configFolder.path().toUtf8());
        previousSink = platform::InstallMessageSink(&messages);
    }

    void TearDown() override
    {
        platform::InstallMessageSink(previousSink);
        qunsetenv("XDG_CONFIG_HOME");
        // By bytes: Qt cannot name the files that tests give code page 932 names.
        std::error_code ignored;
        std::filesystem::remove_all(programFolder.path().toStdString(), ignored);
    }

    TMainFormStartup Startup(std::vector<std::string> switches = {},
                             std::uint16_t language = 0x0409)
    {
        TMainFormStartup startup;
        startup.Arguments = {ProgramPath()};
        startup.Arguments.insert(startup.Arguments.end(), switches.begin(), switches.end());
        startup.ProgramPath = ProgramPath();
        startup.ProgramDirectory = programFolder.path().toStdString();
        startup.UserLanguageId = language;
        // Both lambdas capture this, so a window made from this startup must be destroyed before
        // the fixture is.
        startup.ShowLogo = [this](int milliseconds, int language, const char* path, void*,
                                  QWidget* parent) {
            logoCalls.push_back({milliseconds, language, path, parent});
            return 1;
        };
        startup.ShowAbout = [this](const char* path, int language, void*, QWidget* parent) {
            aboutCalls.push_back({0, language, path, parent});
            return 1;
        };
        return startup;
    }

    std::unique_ptr<TMainForm> MakeForm(std::vector<std::string> switches = {},
                                        std::uint16_t language = 0x0409)
    {
        return std::make_unique<TMainForm>(Startup(std::move(switches), language));
    }

    // Shows the form and waits until its first show (posted after the show) has run.
    static void ShowAndSettle(TMainForm& form)
    {
        form.show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return form.FirstShowRan(); }, 5000));
    }

    std::string ProgramPath() const { return programFolder.path().toStdString() + "/sorbix32"; }
    std::string SettingsFile() const
    {
        return configFolder.path().toStdString() + "/Vorn/VovazIvidod32.conf";
    }

    QTemporaryDir programFolder;
    QTemporaryDir configFolder;
    MessageRecorder messages;
    platform::MessageSink* previousSink = nullptr;
    std::vector<DialogCall> logoCalls;
    std::vector<DialogCall> aboutCalls;
};
