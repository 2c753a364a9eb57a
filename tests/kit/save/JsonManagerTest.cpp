// Data files through the JSON manager, plain and enciphered, on real files.
#include <gtest/gtest.h>

#include "kit/save/JsonManager.h"
#include "kit/save/SaveLoadScriptable.h"
#include "platform/io/Crypto.h"
#include "platform/io/FileSystem.h"
#include "tests/support/EngineFixture.h"

namespace {

using Corvane::JsonManager::FilePath;
using Corvane::JsonManager::JsonManager;
using Corvane::JsonManager::SaveLoadScriptable;
using engine::FileSystem;
using engine::LogCapture;
using engine::LogType;

// Checks writing and reading of data files through the JSON manager, both plain and enciphered.
// Tests choose a mode with Use, collect pairs in the manager's shared array, write them out, then
// read the file back or replace its contents by hand to see how reading reacts. The settings,
// pairs, last path and last text read are reached through static members, so the fixture resets
// them around each test. Use has to come before a write or read, since it sets the folder, the key
// and whether enciphering is on.
class JsonManagerTest : public corner::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The reset comes after the base fixture is up, and TearDown undoes things in the reverse
        // order. Without it, the key or pairs set in one test would still be in place for the
        // next.
        JsonManager::ResetForTests();
    }
    void TearDown() override {
        JsonManager::ResetForTests();
        EngineFixture::TearDown();
    }
    // The default key is 32 characters long, the length the enciphered tests rely on. Tests that
    // need another key change it afterwards with SetCipherKey.
    void Use(bool encrypt, std::string key = "0123456789abcdef0123456789abcdef") {
        SaveLoadScriptable settings;
        settings.enableEncryption = encrypt;
        settings.cipherKey = std::move(key);
        settings.filePath = FilePath::GameSavesPath;
        JsonManager::Settings(settings, false);
    }
    // Clears first because a key that is already present is refused, so a second Fill would
    // otherwise keep old values. The three pairs differ in shape on purpose: a filled object, a
    // text and an empty object, which HasKey tells apart.
    void Fill() {
        JsonManager::ClearArray();
        JsonManager::AddPair("player", {{"health", 87.5}, {"position", {1, 2, 3}}});
        JsonManager::AddPair("scene", "Demo_House");
        JsonManager::AddPair("empty", nlohmann::ordered_json::object());
    }
    std::string FileText(const std::string& path) {
        std::string text;
        FileSystem::ReadAllText(path, text);
        return text;
    }
};

TEST_F(JsonManagerTest, FolderAndFileNames) {
    Use(false);
    EXPECT_TRUE(JsonManager::GetFilePath(FilePath::GameSavesPath).ends_with("/Data/SavedGame/"));
    // A bare name gets the .sav ending, while a name that brings its own ending keeps it.
    EXPECT_EQ(JsonManager::CheckFilename("Save0"), JsonManager::GetCurrentPath() + "Save0.sav");
    EXPECT_EQ(JsonManager::CheckFilename("_nextSceneData.dat"), JsonManager::GetCurrentPath() + "_nextSceneData.dat");
    Fill();
    EXPECT_FALSE(JsonManager::AddPair("scene", 1)) << "a key is added once";
    EXPECT_EQ(JsonManager::DimensionalArray["scene"], "Demo_House");
}

TEST_F(JsonManagerTest, EncipheredFilesRoundTripWithAFreshVectorEachWrite) {
    Use(true);
    Fill();
    ASSERT_TRUE(JsonManager::SerializeJsonData("Save0", false));
    const std::string first = FileText(JsonManager::fullPath);
    // The same pairs go out under the same key, so any difference between the two texts must come
    // from the vector.
    ASSERT_TRUE(JsonManager::SerializeJsonData("Save1", false));
    const std::string second = FileText(JsonManager::fullPath);
    EXPECT_NE(first, second) << "a fresh IV for every write";
    EXPECT_EQ(first.find('\n'), std::string::npos) << "one line of Base64";
    engine::Bytes decoded;
    ASSERT_TRUE(engine::Crypto::Base64Decode(first, decoded));
    EXPECT_EQ(decoded.size() % 16, 0u);
    // At least 32 bytes means 16 for the vector and one or more cipher blocks of 16.
    EXPECT_GE(decoded.size(), 32u);
    EXPECT_EQ(first.find("Demo_House"), std::string::npos);

    for (const char* name : {"Save0", "Save1"}) {
        // Emptied before each read, so a match can only come from the file just read and not from
        // the previous round.
        JsonManager::jsonString.clear();
        ASSERT_TRUE(JsonManager::DeserializeData(name));
        EXPECT_EQ(JsonManager::Json(), JsonManager::DimensionalArray) << name;
    }
    EXPECT_TRUE(JsonManager::HasKey("player"));
    // The key was added and did survive the round trip, but HasKey also answers false for an
    // object with nothing in it.
    EXPECT_FALSE(JsonManager::HasKey("empty"));
    EXPECT_FALSE(JsonManager::HasKey("scene")) << "a text is not an object or list";
    EXPECT_FALSE(JsonManager::HasKey("missing"));
}

TEST_F(JsonManagerTest, ADamagedOrWronglyKeyedFileIsUnreadableAndReadsNothing) {
    Use(true);
    Fill();
    ASSERT_TRUE(JsonManager::SerializeJsonData("Save0", false));
    const std::string path = JsonManager::fullPath;
    const std::string good = FileText(path);
    // A marker text: a failed read must leave it in place instead of clearing it or storing half a
    // result.
    JsonManager::jsonString = "before";

    struct Case {
        const char* what;
        std::string text;
    };
    std::string flipped = good;
    // One byte of the cipher text (past the vector's 24 Base64 characters).
    size_t at = 24 + (good.size() - 24) / 2;
    // Swapping A and B guarantees a changed character that is still valid Base64, so this case
    // differs from the next one. With a text of 200 characters, the position is 24 + 176 / 2 =
    // 112.
    flipped[at] = flipped[at] == 'A' ? 'B' : 'A';
    std::string notBase64 = good;
    notBase64[5] = '*';
    const Case cases[] = {
        {"one byte changed", flipped},
        {"not Base64", notBase64},
        {"cut short", good.substr(0, good.size() / 2)},
        {"plain JSON while enciphering is on", "{\"a\": 1}"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(FileSystem::WriteAllText(path, c.text));
        // A new capture for each case, so the message of an earlier case cannot satisfy the check
        // of a later one.
        LogCapture log;
        EXPECT_FALSE(JsonManager::DeserializeData("Save0")) << c.what;
        EXPECT_TRUE(log.Contains(LogType::Error, "unreadable")) << c.what;
        EXPECT_EQ(JsonManager::jsonString, "before") << c.what;
    }

    // The intact file is put back first, so the failure below can only be due to the key. That key
    // also has 32 characters: right length, wrong value.
    ASSERT_TRUE(FileSystem::WriteAllText(path, good));
    JsonManager::SetCipherKey("another key of 32 bytes length!!");
    LogCapture log;
    EXPECT_FALSE(JsonManager::DeserializeData("Save0"));
    JsonManager::SetCipherKey("short");
    EXPECT_FALSE(JsonManager::SerializeJsonData("Save2", false)) << "a key of the wrong length writes nothing";
    EXPECT_FALSE(FileSystem::Exists(JsonManager::GetCurrentPath() + "Save2.sav"));
    EXPECT_FALSE(log.Contains("short")) << "the key never reaches the log";
}

TEST_F(JsonManagerTest, PlainFilesAreReplacedWholeAndAMissingFileLeavesTheTextAlone) {
    Use(false);
    // Fifty values of 100 characters make a file of more than 5000 characters. If the short write
    // that follows only overwrote the beginning, the old tail would show up in the comparison.
    for (int i = 0; i < 50; ++i) JsonManager::AddPair("k" + std::to_string(i), std::string(100, 'x'));
    ASSERT_TRUE(JsonManager::SerializeJsonData("Save0", false));
    JsonManager::ClearArray();
    JsonManager::AddPair("short", 1);
    engine::WorkerTasks::JoinAll();
    // The asynchronous call is handed the full path that CheckFilename builds, whereas
    // SerializeJsonData is given the bare name.
    auto task = JsonManager::SerializeJsonDataAsync(JsonManager::CheckFilename("Save0"), false);
    JsonManager::AddPair("after", 2); // the write works on its own copy
    // Waits for the worker, so that the task's state and the file can be checked without a race.
    engine::WorkerTasks::JoinAll();
    EXPECT_TRUE(task->done());
    EXPECT_EQ(FileText(JsonManager::CheckFilename("Save0")), "{\n    \"short\": 1\n}");

    JsonManager::jsonString = "kept";
    LogCapture log;
    EXPECT_FALSE(JsonManager::DeserializeData("Missing"));
    EXPECT_TRUE(log.Contains(LogType::Error, "File (" + JsonManager::GetCurrentPath() + "Missing.sav) does not exist!"));
    EXPECT_EQ(JsonManager::jsonString, "kept");
}

} // namespace
