/*
 * Checks which folders Application picks for data and documents, and what Quit and OpenURL do with
 * and without a handler. The folder tests walk a table, put each row's values into the environment
 * and the override, and compare the path that comes back. The environment and Application's
 * settings belong to the whole process, so the fixture saves the variables, points HOME into a
 * temporary folder and undoes this after the test.
 */
#include "platform/app/Application.h"

#include "platform/core/Log.h"
#include "platform/io/FileSystem.h"
#include "tests/platform/io/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Puts HOME and XDG_DATA_HOME back as they were, and the data folder back to its default.
class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A variable that was not set is kept as nullopt rather than as empty text, so that
        // TearDown can unset it again.
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_DOCUMENTS_DIR"}) {
            const char* value = std::getenv(name);
            saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        // Never create folders in the real home.
        ::setenv("HOME", (dir / "home").c_str(), 1);
        Application::SetDataFolder("");
    }
    void TearDown() override {
        for (const auto& [name, value] : saved) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        Application::SetDataFolder("");
        Application::SetDocumentsFolder("");
        // The test handlers capture locals by reference, so they have to go before a later test
        // calls Quit or OpenURL.
        Application::SetQuitHandler(nullptr);
        Application::SetURLHandler(nullptr);
        Application::ClearQuitRequest();
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    test::TempFolder dir;
};

TEST_F(ApplicationTest, UserDataFolderFollowsOverrideThenXdgThenHome) {
    struct Case {
        const char* name;
        std::optional<std::string> xdg;
        std::string dataDir;
        fs::path expected;
    };
    const Case cases[] = {
        {"XDG set", (dir / "xdg").string(), "", dir / "xdg" / "corner-store"},
        {"XDG unset", std::nullopt, "", dir / "home" / ".local" / "share" / "corner-store"},
        {"XDG empty", "", "", dir / "home" / ".local" / "share" / "corner-store"},
        {"XDG relative", "relative/xdg", "", dir / "home" / ".local" / "share" / "corner-store"},
        {"--data-dir wins", (dir / "xdg").string(), (dir / "given").string(), dir / "given"},
    };
    for (const auto& c : cases) {
        if (c.xdg)
            ::setenv("XDG_DATA_HOME", c.xdg->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        // Set on every row, so that a folder given in one row does not carry over to the next.
        Application::SetDataFolder(c.dataDir);

        const fs::path got = Application::persistentDataPath();
        EXPECT_EQ(got, c.expected) << c.name;
        EXPECT_TRUE(FileSystem::IsDirectory(got)) << c.name << ": created on first use";
        // Three rows expect the same folder under home. Without this delete, the check that it was
        // created would pass on the folder left by the row before.
        FileSystem::DeleteDirectory(got);
    }
    // A relative XDG path is ignored, not resolved against the working directory, so nothing may
    // have been created there.
    EXPECT_FALSE(FileSystem::Exists("relative"));
}

TEST_F(ApplicationTest, DocumentsFolderFollowsOverrideThenXdgThenHomeAndIsNotCreated) {
    struct Case {
        const char* name;
        std::optional<std::string> xdg;
        std::string given;
        fs::path expected;
    };
    const Case cases[] = {
        {"XDG set", (dir / "docs").string(), "", dir / "docs"},
        {"XDG unset", std::nullopt, "", dir / "home" / "Documents"},
        {"XDG relative", "relative/docs", "", dir / "home" / "Documents"},
        {"option wins", (dir / "docs").string(), (dir / "given").string(), dir / "given"},
    };
    for (const auto& c : cases) {
        if (c.xdg)
            ::setenv("XDG_DOCUMENTS_DIR", c.xdg->c_str(), 1);
        else
            ::unsetenv("XDG_DOCUMENTS_DIR");
        Application::SetDocumentsFolder(c.given);
        EXPECT_EQ(fs::path(Application::documentsPath()), c.expected) << c.name;
        // Nothing in the test creates these folders, so one that exists was made by documentsPath.
        EXPECT_FALSE(FileSystem::Exists(c.expected)) << c.name;
    }
    Application::SetProductName("Night Shift");
    EXPECT_EQ(Application::productName(), "Night Shift");
    // TearDown does not reset the product name, and the next test expects this one.
    Application::SetProductName("Corner Store");
}

TEST_F(ApplicationTest, QuitAndOpenURLUseTheirHandlersOrFallBack) {
    LogCapture log;
    // No handler is set yet, so the request shows up as a flag.
    Application::Quit();
    EXPECT_TRUE(Application::quitRequested());

    Application::ClearQuitRequest();
    int quits = 0;
    Application::SetQuitHandler([&] { ++quits; });
    Application::Quit();
    EXPECT_EQ(quits, 1);

    // An empty URL is dropped before both the log fallback and the handler, which is why opened
    // ends up with one entry below.
    Application::OpenURL("");
    EXPECT_TRUE(log.Lines().empty());
    Application::OpenURL("https://example.org/store");
    EXPECT_TRUE(log.Contains(LogType::Log, "OpenURL: https://example.org/store"));

    std::vector<std::string> opened;
    Application::SetURLHandler([&](const std::string& url) { opened.push_back(url); });
    Application::OpenURL("");
    Application::OpenURL("mailto:shop@example.org");
    EXPECT_EQ(opened, std::vector<std::string>{"mailto:shop@example.org"});
    EXPECT_EQ(Application::productName(), "Corner Store");
}

} // namespace
} // namespace engine
