// The watcher thread: subfolder changes reach the tree on the main thread, a new folder is
// handed over without losing or leaking a descriptor, an empty folder ends it for good, and
// ending it never waits long.
#include "viewer/controls/DirTree.h"

#include "DirTreeFolder.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kPatienceMs = 5000;

std::size_t OpenDescriptors()
{
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

TEST(DirTreeWatcherTest, SubfolderChangesReachTheTreeAndKeepTheOrder)
{
    DirTreeFolder folder;
    for (const char* name : {"A", "B", "C"})
        fs::create_directory(folder.Sub(name));
    TDirecTree tree;
    tree.SetDirectory(folder.Path());
    QTreeWidgetItem* root = tree.SeekDirecNode(folder.Path());
    ASSERT_NE(root, nullptr);
    std::vector<std::string> expected = ChildNames(root);
    ASSERT_EQ(expected.size(), 3u);

    struct Step {
        const char* what;
        std::function<void()> change;
        std::function<void(std::vector<std::string>&)> effect;
    };
    const Step steps[] = {
        {"create", [&] { fs::create_directory(folder.Sub("D")); },
         [](auto& names) { names.push_back("D"); }},
        {"rename", [&] { fs::rename(folder.Sub("B"), folder.Sub("X")); },
         [](auto& names) { std::erase(names, "B"); names.push_back("X"); }},
        {"delete", [&] { fs::remove(folder.Sub("A")); },
         [](auto& names) { std::erase(names, "A"); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        step.effect(expected);
        EXPECT_TRUE(QTest::qWaitFor([&] { return ChildNames(root) == expected; }, kPatienceMs));
        EXPECT_EQ(tree.CurrentDir(), folder.Path());
    }
}

TEST(DirTreeWatcherTest, DestroyingTheTreeWhileItsWatcherWaitsReturnsWithinASecond)
{
    DirTreeFolder folder;
    auto tree = std::make_unique<TDirecTree>();
    tree->SetDirectory(folder.Path());
    ASSERT_FALSE(tree->Watcher().Suspended());
    // A change whose callback is still queued when the tree goes.
    fs::create_directory(folder.Sub("pending"));

    const auto start = std::chrono::steady_clock::now();
    tree.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    QCoreApplication::processEvents();
}

TEST(DirTreeWatcherTest, HandingOverNewFoldersLosesAndLeaksNoDescriptor)
{
    DirTreeFolder first;
    DirTreeFolder second;
    const std::size_t before = OpenDescriptors();
    {
        int calls = 0;
        TCheckThread watcher;
        watcher.SetCallback([&](TCheckThread&) { ++calls; });
        EXPECT_TRUE(watcher.Suspended());
        // A folder that cannot be watched keeps the thread suspended.
        watcher.SetDirectory(first.Sub("missing"));
        EXPECT_TRUE(watcher.Suspended());
        for (int round = 0; round < 50; ++round)
            watcher.SetDirectory(round % 2 == 0 ? first.Path() : second.Path());
        EXPECT_FALSE(watcher.Suspended());
        EXPECT_EQ(watcher.WatchDir(), second.Path());

        fs::create_directory(second.Sub("seen"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return calls > 0; }, kPatienceMs));
        // The worker holds one watch, at most one more waits for it.
        EXPECT_LE(OpenDescriptors(), before + 3);
    }
    EXPECT_EQ(OpenDescriptors(), before);
}

TEST(DirTreeWatcherTest, AnEmptyFolderEndsItAndNoCallbackRunsAfterwards)
{
    DirTreeFolder folder;
    int calls = 0;
    TCheckThread watcher;
    watcher.SetCallback([&](TCheckThread& sender) {
        EXPECT_EQ(&sender, &watcher);
        ++calls;
    });
    watcher.SetDirectory(folder.Path());
    fs::create_directory(folder.Sub("first"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls == 1; }, kPatienceMs));

    // This change may already be queued for the main thread when the end is asked for.
    fs::create_directory(folder.Sub("second"));
    watcher.SetDirectory("");
    EXPECT_TRUE(watcher.Terminated());
    EXPECT_TRUE(QTest::qWaitFor([&] { return watcher.Finished(); }, 1000));

    fs::create_directory(folder.Sub("third"));
    watcher.SetDirectory(folder.Sub("third"));
    fs::create_directory(folder.Sub("third/inner"));
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);
}

}  // namespace
