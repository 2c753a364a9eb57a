/*
 * Runs FileSystem against real files, mostly in a fresh TempFolder per test, and checks what ends
 * up on disk as well as what each call returns. Plain operations are followed by a read or a
 * listing that shows a refused call changed nothing. The atomic write is tested through a fault
 * hook: a test installs a callback, FileSystem asks it at each named step whether to fail, and the
 * test then compares the folder with its state before. That hook is shared by the whole process,
 * so it has to be cleared before another test writes.
 */
#include "platform/io/FileSystem.h"

#include "platform/core/Log.h"
#include "tests/platform/io/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace engine {
namespace {

using test::TempFolder;
using Names = std::vector<std::string>;

// A failed read is recorded but does not end the test, so the caller goes on with whatever text
// holds, which starts out empty.
std::string readText(const std::filesystem::path& path) {
    std::string text;
    EXPECT_TRUE(FileSystem::ReadAllText(path, text)) << path;
    return text;
}

// Keeps the order of the paths, so comparing the result with a list also checks the sorting.
Names fileNames(const std::vector<std::filesystem::path>& paths) {
    Names names;
    for (const auto& p : paths)
        names.push_back(p.filename().string());
    return names;
}

TEST(FileSystemTest, ListMatchesWildcardsOnFileNamesSortedByName) {
    TempFolder dir;
    for (const char* name : {"b.txt", "a.txt", "ab.txt", "abc.json", "prefs.json",
                             "prefs.json.corrupt-20240102-030405", "README", ".hidden", "a*b"})
        ASSERT_TRUE(FileSystem::WriteAllText(dir / name, "x"));
    // Folders are not listed even when their name matches.
    ASSERT_TRUE(FileSystem::CreateDirectories(dir / "sub.txt"));

    struct Case {
        const char* pattern;
        Names expected;
    };
    const Case cases[] = {
        {"*",
         {".hidden", "README", "a*b", "a.txt", "ab.txt", "abc.json", "b.txt", "prefs.json",
          "prefs.json.corrupt-20240102-030405"}},
        {"*.txt", {"a.txt", "ab.txt", "b.txt"}},
        {"?.txt", {"a.txt", "b.txt"}},
        {"??.txt", {"ab.txt"}},
        {"a*", {"a*b", "a.txt", "ab.txt", "abc.json"}},
        {"*.json", {"abc.json", "prefs.json"}},
        {"prefs.json*", {"prefs.json", "prefs.json.corrupt-20240102-030405"}},
        {"prefs.json.corrupt-???????\?-??????", {"prefs.json.corrupt-20240102-030405"}},
        {"*b*", {"a*b", "ab.txt", "abc.json", "b.txt"}},
        {"a*c*", {"abc.json"}},
        {"README", {"README"}},
        {"readme", {}}, // case-sensitive, as the file system is
        {"*.TXT", {}},
        {"?", {}},
        {"", {}},
        {"**.json", {"abc.json", "prefs.json"}},
        {"*?.?*",
         {"a.txt", "ab.txt", "abc.json", "b.txt", "prefs.json",
          "prefs.json.corrupt-20240102-030405"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fileNames(FileSystem::List(dir.path(), c.pattern)), c.expected)
            << "pattern '" << c.pattern << "'";
}

TEST(FileSystemTest, WildcardBacktracksPastEarlierStars) {
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    };
    // A star that first takes too little has to be retried with more. For "aaab" against "*ab", an
    // empty star matches 'a' and then fails on 'b', and the match is found only once the star
    // covers "aa". In "m*iss*ppi" the second star takes the second "iss". "*?*?*" needs at least
    // two characters, so "a" fails.
    const Case cases[] = {
        {"aaab", "*ab", true},
        {"abab", "*ab", true},
        {"abac", "*ab", false},
        {"mississippi", "m*iss*ppi", true},
        {"mississippi", "m*iss*ppx", false},
        {"ab", "*?*?*", true},
        {"a", "*?*?*", false},
        {"", "*", true},
        {"", "?", false},
        {"abc", "abc*", true},
        {"abcd", "abc", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileSystem::MatchWildcard(c.name, c.pattern), c.match)
            << "'" << c.name << "' against '" << c.pattern << "'";
}

TEST(FileSystemTest, ListOfMissingFolderIsEmptyWithError) {
    TempFolder dir;
    std::string error;
    // A missing folder gives an empty list rather than an exception, so only the error text tells
    // it from a folder with no matches.
    EXPECT_TRUE(FileSystem::List(dir / "nope", "*", &error).empty());
    EXPECT_NE(error.find("nope"), std::string::npos) << error;
}

TEST(FileSystemTest, WholeFileReadsAndWrites) {
    TempFolder dir;
    auto file = dir / "lines.txt";
    ASSERT_TRUE(FileSystem::WriteAllLines(file, {"one", "", "three"}));
    // The last line gets its newline too, which is why the text appended next starts a line of its
    // own.
    EXPECT_EQ(readText(file), "one\n\nthree\n");
    ASSERT_TRUE(FileSystem::AppendAllText(file, "four\r\nfive"));
    std::vector<std::string> lines;
    ASSERT_TRUE(FileSystem::ReadAllLines(file, lines));
    // Reading accepts both "\n" and "\r\n" endings, keeps the empty line, and counts "five"
    // although no newline follows it.
    EXPECT_EQ(lines, (Names{"one", "", "three", "four", "five"}));

    // Using all 256 byte values would expose a text conversion or a stop at the zero byte.
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < 256; ++i)
        bytes.push_back(static_cast<std::uint8_t>(i));
    ASSERT_TRUE(FileSystem::WriteAtomic(dir / "bin", bytes));
    std::vector<std::uint8_t> back;
    ASSERT_TRUE(FileSystem::ReadAllBytes(dir / "bin", back));
    EXPECT_EQ(back, bytes);
    EXPECT_EQ(FileSystem::FileSize(dir / "bin"), 256u);
    EXPECT_TRUE(FileSystem::LastWriteTime(dir / "bin").has_value());
    // No value, rather than 0, so a missing file is not mistaken for an empty one.
    EXPECT_FALSE(FileSystem::FileSize(dir / "missing").has_value());
}

TEST(FileSystemTest, FailuresReportTheirPathByErrorTextOrLog) {
    TempFolder dir;
    // The starting value shows that a failed read leaves the caller's string as it was.
    std::string text = "untouched", error;
    EXPECT_FALSE(FileSystem::ReadAllText(dir / "missing.txt", text, &error));
    EXPECT_EQ(text, "untouched");
    EXPECT_NE(error.find("missing.txt"), std::string::npos) << error;

    LogCapture log;
    // The missing parent folder is not created. No error string is passed here, so the failure
    // goes to the log.
    EXPECT_FALSE(FileSystem::WriteAllText(dir / "no-folder" / "x.txt", "x"));
    EXPECT_TRUE(log.Contains(LogType::Error, "x.txt"));
    EXPECT_FALSE(FileSystem::ReadAllText(dir.path(), text, &error)); // a folder
}

TEST(FileSystemTest, CopyMoveAndDeleteNeverReplaceWhatTheyWereNotToldTo) {
    TempFolder dir;
    ASSERT_TRUE(FileSystem::WriteAllText(dir / "a", "A"));
    ASSERT_TRUE(FileSystem::WriteAllText(dir / "b", "B"));
    std::string error;

    // The third argument allows replacing an existing target. It does not excuse a missing source,
    // as the last copy below shows.
    EXPECT_FALSE(FileSystem::Copy(dir / "a", dir / "b", false, &error));
    EXPECT_EQ(readText(dir / "b"), "B");
    EXPECT_TRUE(FileSystem::Copy(dir / "a", dir / "b", true));
    EXPECT_EQ(readText(dir / "b"), "A");
    EXPECT_TRUE(FileSystem::Copy(dir / "a", dir / "c", false));
    EXPECT_FALSE(FileSystem::Copy(dir / "missing", dir / "d", true, &error));

    // The copy above left "A" in b. With different contents again, a move that wrongly replaced b
    // would show.
    ASSERT_TRUE(FileSystem::WriteAllText(dir / "b", "B"));
    EXPECT_FALSE(FileSystem::Move(dir / "a", dir / "b", &error));
    EXPECT_EQ(readText(dir / "a"), "A");
    EXPECT_EQ(readText(dir / "b"), "B");
    EXPECT_TRUE(FileSystem::Move(dir / "a", dir / "moved"));
    EXPECT_FALSE(FileSystem::Exists(dir / "a"));
    EXPECT_EQ(readText(dir / "moved"), "A");

    ASSERT_TRUE(FileSystem::CreateDirectories(dir / "tree" / "deep"));
    ASSERT_TRUE(FileSystem::WriteAllText(dir / "tree" / "deep" / "f", "f"));
    EXPECT_FALSE(FileSystem::Delete(dir / "tree", &error)); // a folder needs DeleteDirectory
    EXPECT_TRUE(FileSystem::IsDirectory(dir / "tree"));
    EXPECT_FALSE(FileSystem::DeleteDirectory(dir / "b", &error)); // and a file needs Delete
    EXPECT_TRUE(FileSystem::DeleteDirectory(dir / "tree"));
    EXPECT_TRUE(FileSystem::Delete(dir / "b"));
    EXPECT_TRUE(FileSystem::Delete(dir / "b")); // already gone is fine
    // What is left sums up the test: a became moved, b and tree are deleted, c came from the copy,
    // and the failed copy made no d.
    EXPECT_EQ(dir.Names(), (Names{"c", "moved"}));
}

TEST(FileSystemTest, HiddenAttributeIsANoOpOnLinux) {
    TempFolder dir;
    ASSERT_TRUE(FileSystem::WriteAllText(dir / ".dotfile", "x"));
    // Reports success although nothing changes, and the leading dot does not count as hidden
    // either.
    EXPECT_TRUE(FileSystem::SetHidden(dir / ".dotfile", true));
    EXPECT_FALSE(FileSystem::IsHidden(dir / ".dotfile"));
}

// Makes the n-th call at `point` fail (counting from 1), and records what was on disk then.
struct FailAt {
    FaultPoint point;
    int nth;
};

class WriteAtomicTest : public ::testing::TestWithParam<FailAt> {
protected:
    // Runs even when an assertion ends the test early. The hook refers to locals of the test body,
    // so it must not outlive it.
    void TearDown() override { FileSystem::ClearFaultHook(); }
    TempFolder dir;
};

TEST_P(WriteAtomicTest, FailureLeavesExactlyTheOldFile) {
    const FaultPoint point = GetParam().point;
    const int nth = GetParam().nth;
    const auto target = dir / "save.json";
    const std::string oldText = "{\"old\": true}";
    ASSERT_TRUE(FileSystem::WriteAllText(target, oldText));
    ::chmod(target.c_str(), 0600);
    // Three full chunks and 10 bytes, so the third chunk write falls in the middle of the file.
    const std::string newText(3 * FileSystem::kWriteChunkSize + 10, 'n');

    int calls = 0;
    std::uintmax_t tempSizeAtFault = 0;
    FileSystem::SetFaultHook([&](FaultPoint p) {
        // The order of the tests matters: a call at another point returns before ++calls, so only
        // calls at the chosen point are counted. With WriteChunk and 3, the first two chunks go
        // through and the third fails.
        if (p != point || ++calls != nth) return false;
        for (const auto& name : dir.Names())
            if (name != "save.json") tempSizeAtFault = *FileSystem::FileSize(dir / name);
        return true;
    });
    std::string error;
    EXPECT_FALSE(FileSystem::WriteAtomic(target, newText, &error));
    EXPECT_NE(error.find("save.json"), std::string::npos) << error;
    FileSystem::ClearFaultHook();

    EXPECT_EQ(dir.Names(), Names{"save.json"}); // no temporary left behind
    // A false result does not prove that the old content is still there. The folder is synced
    // after the rename, so a failure at that step comes when the new file is already visible.
    if (point == FaultPoint::SyncDir) {
        // Past the rename: the whole new file is in place, never a mix.
        EXPECT_EQ(readText(target), newText);
    } else {
        EXPECT_EQ(readText(target), oldText);
    }
    if (point == FaultPoint::WriteChunk) {
        // The hook is asked before the chunk is written: the temporary file is empty at the first
        // call and holds two chunks at the third.
        EXPECT_EQ(tempSizeAtFault, (nth - 1) * FileSystem::kWriteChunkSize);
    }

    // And the next write goes through, keeping the file's permissions.
    ASSERT_TRUE(FileSystem::WriteAtomic(target, newText));
    EXPECT_EQ(readText(target), newText);
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    // The mask drops the file type bits, leaving the 0600 set on the old file. A replacement made
    // with default permissions would fail here.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

INSTANTIATE_TEST_SUITE_P(
    EveryStep, WriteAtomicTest,
    ::testing::Values(FailAt{FaultPoint::OpenTemp, 1}, FailAt{FaultPoint::WriteChunk, 1},
                      FailAt{FaultPoint::WriteChunk, 3}, // part way
                      FailAt{FaultPoint::Sync, 1}, FailAt{FaultPoint::Rename, 1},
                      FailAt{FaultPoint::SyncDir, 1}),
    [](const auto& param) {
        // Test names must be unique within the suite, and WriteChunk appears twice, so the number
        // is part of the name.
        return std::string(ToString(param.param.point)) + std::to_string(param.param.nth);
    });

TEST(FileSystemTest, WriteAtomicFailureWithNoPreviousFileLeavesNothing) {
    TempFolder dir;
    FileSystem::SetFaultHook([](FaultPoint p) { return p == FaultPoint::Rename; });
    // With no earlier file, a failed rename must leave neither the target nor the temporary file.
    // The null error argument shows that the text is optional.
    EXPECT_FALSE(FileSystem::WriteAtomic(dir / "new.json", "{}", nullptr));
    FileSystem::ClearFaultHook();
    EXPECT_TRUE(dir.Names().empty());
}

} // namespace
} // namespace engine
