#pragma once
// Runs one test of this test program again in a process of its own under `locale`, as a user's
// locale is the process's from its start (fontconfig's default face follows it).

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

inline void ExpectTestPassesInLocale(const char* testName, const char* locale, int timeoutMs = 60000)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LC_MESSAGES", "LANGUAGE", "FC_LANG"})
        environment.remove(name);
    environment.insert("LANG", locale);
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess copy;
    copy.setProcessEnvironment(environment);
    copy.setProcessChannelMode(QProcess::MergedChannels);
    copy.start(QCoreApplication::applicationFilePath(), {QString("--gtest_filter=") + testName});
    ASSERT_TRUE(copy.waitForFinished(timeoutMs)) << locale;
    const QString output = QString::fromUtf8(copy.readAll());
    EXPECT_EQ(copy.exitCode(), 0) << locale << "\n" << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << locale << "\n" << output.toStdString();
}
