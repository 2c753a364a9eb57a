/*
 * Takes the preferences store from typed values in memory to a JSON file and back. Flush writes at
 * once and reports the result, while Save asks for a write that CommitCurrent hands to the writer
 * at the end of the frame. Many tests write with one store and load with a second, so that they
 * check the file and not the first store's memory. Hooks on the file system count or break single
 * steps of a write, and the captured log shows what was reported and how often.
 */
#include "platform/app/PreferencesStore.h"

#include "platform/app/PreferencesWriter.h"

#include "platform/core/Log.h"
#include "platform/io/FileSystem.h"
#include "tests/platform/io/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <functional>
#include <mutex>
#include <cfloat>
#include <climits>
#include <cmath>
#include <regex>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

using Names = std::vector<std::string>;

class PreferencesStoreTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The hook and the current store are process-wide and outlast the fixture. The hook from
        // countWrites holds a pointer to this fixture, so it must be cleared before the fixture is
        // destroyed.
        FileSystem::ClearFaultHook();
        PreferencesStore::SetCurrent(nullptr);
    }

    std::string fileText() const {
        std::string text;
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function that returns one.
        EXPECT_TRUE(FileSystem::ReadAllText(file, text));
        return text;
    }

    // Counts every write WriteAtomic starts, without making any fail.
    void countWrites() {
        // Returning false lets a step go on, returning true makes it fail. OpenTemp is the step to
        // count because WriteChunk can come up several times in one write.
        FileSystem::SetFaultHook([this](FaultPoint p) {
            if (p == FaultPoint::OpenTemp) ++writes;
            return false;
        });
    }

    test::TempFolder dir;
    // Must stay below dir, since members are initialised in the order they are declared and this
    // one is built from dir.
    std::filesystem::path file = dir / "prefs.json";
    LogCapture log;
    int writes = 0;
};

// Values that a text round trip can easily spoil: fractions with no exact binary form, negative
// zero, the largest float, the smallest normal and subnormal ones, and 16777216, which is 2^24,
// the point past which floats skip whole numbers.
const float kFloats[] = {0.1f,          62.3f,    1.0f / 3.0f, 50.0f,        -0.0f,
                         FLT_MAX,       -FLT_MAX, FLT_MIN,     FLT_TRUE_MIN, 16777216.0f,
                         3.4028233e38f, 1e-7f,    123456.79f,  -2.5e-30f};

TEST_F(PreferencesStoreTest, ValuesRoundTripThroughTheFileExactly) {
    PreferencesStore store;
    ASSERT_TRUE(store.Load(file)); // no file yet: a first run
    for (std::size_t i = 0; i < std::size(kFloats); ++i)
        store.SetFloat("f" + std::to_string(i), kFloats[i]);
    store.SetInt("Day", 3);
    store.SetInt("Min", INT_MIN);
    store.SetInt("Max", INT_MAX);
    store.SetFloat("Cash", 62.3f);
    store.SetFloat("cash", 1.5f); // keys are case-sensitive
    store.SetString("Name", "Zoë \"the\" shopkeeper\n\\");
    store.SetString("Empty", "");
    ASSERT_TRUE(store.dirty());
    ASSERT_TRUE(store.Flush());
    EXPECT_FALSE(store.dirty());
    EXPECT_FALSE(store.unsaved());
    // Compact: one line, no spaces between the parts.
    EXPECT_NE(fileText().find(R"("Cash":{"type":"float","value":62.3})"), std::string::npos)
        << fileText();
    // The first newline is also the last character, so the one inside Name must have been written
    // as an escape.
    EXPECT_EQ(fileText().find('\n'), fileText().size() - 1);

    PreferencesStore back;
    ASSERT_TRUE(back.Load(file));
    for (std::size_t i = 0; i < std::size(kFloats); ++i) {
        float got = back.GetFloat("f" + std::to_string(i), 999.0f);
        // Compares bits, because == takes -0.0f and 0.0f as equal and would miss a lost sign. The
        // default of 999 is not in the list, so a missing key shows up as a mismatch too.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(kFloats[i]))
            << "float " << i << ": wrote " << kFloats[i] << ", read " << got;
    }
    EXPECT_EQ(back.GetInt("Day"), 3);
    EXPECT_EQ(back.GetInt("Min"), INT_MIN);
    EXPECT_EQ(back.GetInt("Max"), INT_MAX);
    EXPECT_EQ(back.GetFloat("Cash"), 62.3f);
    EXPECT_EQ(back.GetFloat("cash"), 1.5f);
    EXPECT_FALSE(back.HasKey("CASH"));
    EXPECT_EQ(back.GetString("Name"), "Zoë \"the\" shopkeeper\n\\");
    EXPECT_TRUE(back.HasKey("Empty"));
    // Equal sizes show that loading neither lost a key nor added one.
    EXPECT_EQ(back.values().size(), store.values().size());
    EXPECT_EQ(log.Count(LogType::Warning) + log.Count(LogType::Error), 0);
}

TEST_F(PreferencesStoreTest, GettersReturnTheDefaultForMissingKeysAndOtherTypesWithOneWarning) {
    PreferencesStore store;
    store.SetInt("Count", 7);
    store.SetFloat("Cash", 50);
    store.SetString("Name", "Ann");
    EXPECT_EQ(store.GetInt("Cash", -1), -1);
    EXPECT_EQ(store.GetInt("Cash", -1), -1);
    EXPECT_EQ(store.GetInt("Name", -1), -1);
    // An int where a float is expected converts.
    EXPECT_EQ(store.GetFloat("Count", 2.5f), 7.0f);
    EXPECT_EQ(store.GetDouble("Count", 2.5), 7.0);
    // Cash is read twice as an int, and Count is read both as a float and as a double, yet the
    // total is three: one each for Cash, Name and Count.
    EXPECT_EQ(log.Count(LogType::Warning), 3) << "one warning per key, not per read";
    EXPECT_TRUE(log.Contains(LogType::Warning, "key \"Cash\" holds float, read as int"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "key \"Count\" holds int, read as float; converted"));
    EXPECT_EQ(store.GetString("Count", "none"), "none");
    EXPECT_EQ(store.GetInt("Missing", 4), 4);
    EXPECT_EQ(store.GetFloat("Missing"), 0.0f);
    EXPECT_EQ(store.GetString("Missing"), "");

    // Setting another type replaces the value and its type.
    store.SetString("Count", "seven");
    EXPECT_EQ(store.GetInt("Count", -1), -1);
    EXPECT_EQ(store.GetString("Count"), "seven");

    store.DeleteKey("Count");
    EXPECT_FALSE(store.HasKey("Count"));
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("Cash"));
    EXPECT_TRUE(store.values().empty());
}

TEST_F(PreferencesStoreTest, SaveWithNothingChangedWritesNothing) {
    PreferencesStore store;
    store.Load(file);
    store.SetFloat("Cash", 50);
    ASSERT_TRUE(store.Flush());
    const std::string saved = fileText();

    // Installed after the first save, so that writes starts from zero for the saves that should do
    // nothing.
    countWrites();
    EXPECT_TRUE(store.Flush()); // nothing since the last save
    PreferencesStore reloaded;
    reloaded.Load(file);
    EXPECT_TRUE(reloaded.Flush()); // nothing since the load
    // Changes that change nothing.
    reloaded.SetFloat("Cash", 50);
    reloaded.DeleteKey("Missing");
    EXPECT_FALSE(reloaded.dirty());
    EXPECT_TRUE(reloaded.Flush());
    EXPECT_EQ(writes, 0);

    // A real change must reach the disk. This also proves that the hook counts, so the zero above
    // means something.
    reloaded.SetFloat("Cash", 51);
    EXPECT_TRUE(reloaded.Flush());
    EXPECT_EQ(writes, 1);
    EXPECT_NE(fileText(), saved);
}

TEST_F(PreferencesStoreTest, DamagedFileIsMovedAsideAndTheStoreStartsFromDefaults) {
    // Not all of these are broken JSON. The later ones parse but have the wrong shape: an array at
    // the top, no version, no values, values that are an array, and a version the store does not
    // accept. Each makes the whole file unusable, unlike a single bad entry, which is just
    // dropped.
    const std::string damaged[] = {
        "{\"version\":1,\"values\":{\"Cash\":{\"type\":\"float\",\"value\":5", // cut off
        "",
        "\x89PNG\r\n\x1a\n",
        "[1, 2]",
        "{\"values\": {}}",
        "{\"version\": 1}",
        "{\"version\": 1, \"values\": [\"Cash\"]}",
        "{\"version\": 7, \"values\": {}}",
    };
    // Eight digits, six digits and, when that name is already taken, a further number.
    const std::regex asideName(R"(prefs\.json\.corrupt-\d{8}-\d{6}(-\d+)?)");
    std::vector<std::string> asideTexts;
    for (const auto& text : damaged) {
        ASSERT_TRUE(FileSystem::WriteAllText(file, text));
        log.Clear();
        PreferencesStore store;
        EXPECT_FALSE(store.Load(file)) << text;
        EXPECT_TRUE(store.values().empty()) << text;
        EXPECT_FALSE(FileSystem::Exists(file)) << text;

        // Every damaged file so far is kept, none overwritten, even within the same second.
        asideTexts.clear();
        std::string newest;
        for (const auto& name : dir.Names()) {
            // Every name in the folder has to match, so this also fails if prefs.json itself is
            // still there.
            EXPECT_TRUE(std::regex_match(name, asideName)) << name;
            std::string kept;
            FileSystem::ReadAllText(dir / name, kept);
            asideTexts.push_back(kept);
        }
        // text refers into the array, so its address minus the start is the row's index. In the
        // third row that is 2, and 2 + 1 = 3 files must have been kept. Looping by value would
        // break this.
        EXPECT_EQ(asideTexts.size(), static_cast<std::size_t>(&text - damaged + 1));
        EXPECT_NE(std::find(asideTexts.begin(), asideTexts.end(), text), asideTexts.end());

        ASSERT_EQ(log.Count(LogType::Error), 1) << text;
        const std::string line = log.Lines().back().text;
        // The quote right after the path matches the original name but not the longer one with
        // .corrupt-, so the line has to name both files.
        EXPECT_NE(line.find(file.string() + "'"), std::string::npos) << line;
        EXPECT_NE(line.find(file.string() + ".corrupt-"), std::string::npos) << line;
    }

    // The store then saves a good file again.
    PreferencesStore store;
    store.Load(file);
    store.SetInt("Day", 1);
    ASSERT_TRUE(store.Flush());
    PreferencesStore back;
    EXPECT_TRUE(back.Load(file));
    EXPECT_EQ(back.GetInt("Day"), 1);
}

TEST_F(PreferencesStoreTest, SingleBadEntriesAreDroppedAndTheRestKept) {
    // Five entries are good and nine are bad. Whole shows that a float may be written without a
    // fraction. IntHuge is above INT_MAX, 2147483647, and FloatHuge is above FLT_MAX, about
    // 3.4e38, so neither fits its type.
    ASSERT_TRUE(FileSystem::WriteAllText(file, R"({"version": 1, "values": {
        "Cash": {"type": "float", "value": 62.5},
        "Whole": {"type": "float", "value": 50},
        "Largest": {"type": "float", "value": 3.4028235e38},
        "Day": {"type": "int", "value": 4},
        "Name": {"type": "string", "value": "Ann"},
        "IntText": {"type": "int", "value": "4"},
        "IntFraction": {"type": "int", "value": 1.5},
        "IntHuge": {"type": "int", "value": 3000000000},
        "FloatHuge": {"type": "float", "value": 1e39},
        "FloatNull": {"type": "float", "value": null},
        "StringNumber": {"type": "string", "value": 3},
        "Bool": {"type": "bool", "value": true},
        "Bare": 5,
        "NoValue": {"type": "int"}
    }})"));
    PreferencesStore store;
    // Load still succeeds: bad entries cost a warning each, and false is kept for a file that is
    // unusable as a whole.
    EXPECT_TRUE(store.Load(file));
    EXPECT_EQ(store.GetFloat("Cash"), 62.5f);
    EXPECT_EQ(store.GetFloat("Whole"), 50.0f);
    EXPECT_EQ(store.GetFloat("Largest"), FLT_MAX); // FLT_MAX's shortest text, a hair above it
    EXPECT_EQ(store.GetInt("Day"), 4);
    EXPECT_EQ(store.GetString("Name"), "Ann");
    EXPECT_EQ(store.values().size(), 5u);
    for (const char* key : {"IntText", "IntFraction", "IntHuge", "FloatHuge", "FloatNull",
                            "StringNumber", "Bool", "Bare", "NoValue"}) {
        EXPECT_FALSE(store.HasKey(key)) << key;
        EXPECT_TRUE(log.Contains(LogType::Warning, "\"" + std::string(key) + "\"")) << key;
    }
    EXPECT_EQ(log.Count(LogType::Error), 0);
    EXPECT_TRUE(FileSystem::Exists(file)); // not moved aside
}

TEST_F(PreferencesStoreTest, NonFiniteFloatsAreRefusedAndThePreviousValueKept) {
    PreferencesStore store;
    store.Load(file);
    store.SetFloat("Cash", 10);
    ASSERT_TRUE(store.Flush());
    for (float bad : {NAN, INFINITY, -INFINITY})
        store.SetFloat("Cash", bad);
    store.SetFloat("Fresh", NAN);
    EXPECT_EQ(store.GetFloat("Cash"), 10.0f);
    EXPECT_FALSE(store.HasKey("Fresh"));
    // A refused value is no change, so there is nothing to save.
    EXPECT_FALSE(store.dirty());
    // Unlike reads of the wrong type, refusals are not limited to one warning per key: three for
    // Cash and one for Fresh.
    EXPECT_EQ(log.Count(LogType::Warning), 4);
}

// Runs the same broken save once for each step listed in the instantiation below. The parameter is
// the step that fails.
class InterruptedSaveTest : public PreferencesStoreTest,
                            public ::testing::WithParamInterface<FaultPoint> {};

TEST_P(InterruptedSaveTest, KeepsTheOldFileAndTheStoreKeepsItsValues) {
    PreferencesStore store;
    store.Load(file);
    store.SetFloat("Cash", 50);
    store.SetString("Name", "old");
    ASSERT_TRUE(store.Flush());
    const std::string before = fileText();

    store.SetFloat("Cash", 62.3f);
    // The text alone fills two chunks and the JSON around it adds more, so a second WriteChunk is
    // sure to come.
    store.SetString("Name", std::string(2 * FileSystem::kWriteChunkSize, 'n')); // several chunks
    int chunks = 0;
    FileSystem::SetFaultHook([&](FaultPoint p) {
        if (p != GetParam()) return false;
        // OpenTemp, Sync and Rename fail when first reached. WriteChunk passes once and fails the
        // second time, so the save breaks with part of the data already written. The count goes up
        // for WriteChunk alone, because || skips the right side for the other steps.
        return p != FaultPoint::WriteChunk || ++chunks == 2;
    });
    EXPECT_FALSE(store.Flush());
    FileSystem::ClearFaultHook();

    EXPECT_TRUE(log.Contains(LogType::Error, "could not save '" + file.string() + "'"));
    EXPECT_EQ(fileText(), before);
    // The temporary file must be gone as well, not just the old file intact.
    EXPECT_EQ(dir.Names(), Names{"prefs.json"});
    // The changes stay pending after the failure, so the Flush further down writes them without
    // another Set call.
    EXPECT_TRUE(store.unsaved());
    EXPECT_TRUE(store.failing());
    EXPECT_EQ(store.GetFloat("Cash"), 62.3f);

    // The next save goes through.
    ASSERT_TRUE(store.Flush());
    PreferencesStore back;
    back.Load(file);
    EXPECT_EQ(back.GetFloat("Cash"), 62.3f);
    EXPECT_EQ(back.GetString("Name").size(), 2 * FileSystem::kWriteChunkSize);
}

// The new data replaces the old file at the rename, so a failure at any of these steps must leave
// the old file as it was. The lambda names each case after its step.
INSTANTIATE_TEST_SUITE_P(BeforeTheRename, InterruptedSaveTest,
                         ::testing::Values(FaultPoint::OpenTemp, FaultPoint::WriteChunk,
                                           FaultPoint::Sync, FaultPoint::Rename),
                         [](const auto& param) { return std::string(ToString(param.param)); });

TEST_F(PreferencesStoreTest, CurrentStoreIsInMemoryUntilOpenedAndOpenKeepsChanges) {
    auto& memory = PreferencesStore::Current();
    EXPECT_TRUE(memory.path().empty());
    memory.SetFloat("Cash", 5);
    EXPECT_EQ(PreferencesStore::Current().GetFloat("Cash", 50), 5.0f);
    EXPECT_FALSE(memory.Save()); // nowhere to write
    EXPECT_TRUE(log.Contains(LogType::Warning, "in memory only"));

    // Open puts a new store in place instead of giving the one in memory a path, so Cash is gone.
    // From here on the test asks Current() again and no longer uses the memory reference.
    PreferencesStore::Open(file).SetInt("Day", 2);
    EXPECT_EQ(PreferencesStore::Current().path(), file);
    EXPECT_FALSE(PreferencesStore::Current().HasKey("Cash"));

    // Opening again saves the unsaved change first, so the new store reads it.
    auto& again = PreferencesStore::Open(file);
    EXPECT_EQ(again.GetInt("Day"), 2);
    EXPECT_EQ(&again, &PreferencesStore::Current());

    // Drops the opened store. The next call to Current() gives an empty one in memory, not the
    // file's values.
    PreferencesStore::SetCurrent(nullptr);
    EXPECT_TRUE(PreferencesStore::Current().path().empty());
    EXPECT_FALSE(PreferencesStore::Current().HasKey("Day"));
}


// Saves commit at the end of the frame: any number of saves in a frame is one write, of the whole
// store as the frame left it.
TEST_F(PreferencesStoreTest, SavesOfOneFrameAreOneWriteOfTheWholeFrame) {
    PreferencesStore& store = PreferencesStore::Open(file);
    countWrites();
    store.SetFloat("Cash", 20);
    EXPECT_TRUE(store.Save());
    store.SetInt("MilkOrder_Amount", 3);
    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(FileSystem::Exists(file)) << "Save itself writes nothing";
    store.SetInt("Unsaved", 1); // changed after the last Save, still in this frame
    PreferencesStore::CommitCurrent();
    PreferencesStore back; // Load waits for the writer
    ASSERT_TRUE(back.Load(file));
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(back.GetFloat("Cash"), 20.0f);
    EXPECT_EQ(back.GetInt("MilkOrder_Amount"), 3);
    EXPECT_EQ(back.GetInt("Unsaved"), 1);
    // A frame that saved nothing writes nothing.
    PreferencesStore::CommitCurrent();
    // Loading again waits for the writer, so a write started by mistake would be counted before
    // the check below.
    EXPECT_TRUE(back.Load(file));
    EXPECT_EQ(writes, 1);
}

TEST_F(PreferencesStoreTest, FloatsKeepDoublePrecisionAndOldSinglePrecisionFilesReadTheSame) {
    ASSERT_TRUE(FileSystem::WriteAllText(
        file, R"({"version": 1, "values": {"Cash": {"type": "float", "value": 62.29999923706055},
                 "Old": {"type": "float", "value": 123456.79}}})"));
    PreferencesStore store;
    ASSERT_TRUE(store.Load(file));
    // 62.29999923706055 is what 62.3f becomes when widened to double, so narrowing it gives back
    // the same float.
    EXPECT_EQ(store.GetFloat("Cash"), 62.3f);
    EXPECT_EQ(store.GetFloat("Old"), 123456.79f);
    // Needs a double: around 3000000000 neighbouring floats are 256 apart, so a float would lose
    // the .07 and more.
    store.SetDouble("Big", 3000000000.07);
    store.SetFloat("Single", 62.3f); // kept as the decimal it shows, not 62.29999923706055
    ASSERT_TRUE(store.Flush());
    EXPECT_NE(fileText().find(R"("Single":{"type":"float","value":62.3})"), std::string::npos)
        << fileText();
    PreferencesStore back;
    ASSERT_TRUE(back.Load(file));
    EXPECT_EQ(back.GetDouble("Big"), 3000000000.07);
    EXPECT_EQ(back.GetDouble("Single"), 62.3);
}

// A data folder that refuses every write: one error when it starts, no write attempt sooner than
// a second after the last one, one line when it works again, and nothing lost meanwhile. The
// frames hand over a snapshot before the first failure is known; the writer still holds it back.
TEST_F(PreferencesStoreTest, AFailingSaveIsLoggedOnceRetriedAtMostOnceASecondAndRecovers) {
    using Clock = std::chrono::steady_clock;
    PreferencesStore& store = PreferencesStore::Open(file);
    // The hook runs on the writer's thread while the test goes on with its frames, hence the lock
    // around tries and the atomic flag.
    std::mutex triesLock;
    std::vector<Clock::time_point> tries;
    std::atomic<bool> broken{true};
    FileSystem::SetFaultHook([&](FaultPoint p) {
        if (p != FaultPoint::OpenTemp) return false;
        {
            // The inner block ends before the sleep, so the lock is not held during the slow
            // write. The time is taken before the sleep too, so the gaps checked below run from
            // start to start.
            std::lock_guard guard(triesLock);
            tries.push_back(Clock::now());
        }
        // A slow disk: the next frames hand over newer snapshots while this try is under way.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        return broken.load();
    });
    // 160 frames of at least 10 ms last 1.6 s or more. That is longer than the one second between
    // tries, so a second try is due before the loop ends. Each frame stores a new number, so there
    // is something new to save every time.
    for (int frame = 0; frame < 160; ++frame) {
        store.SetInt("Frame", frame);
        store.Save();
        PreferencesStore::CommitCurrent();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Lets a try that is still under way finish before its result is read.
    PreferencesWriter::Get().WaitIdle();
    EXPECT_TRUE(store.failing());
    {
        std::lock_guard guard(triesLock);
        // With fewer than two tries the loop below would compare nothing and pass.
        ASSERT_GE(tries.size(), 2u) << "the failing save was never tried again";
        for (size_t i = 1; i < tries.size(); ++i)
            EXPECT_GE(tries[i] - tries[i - 1], PreferencesWriter::kRetryEvery)
                << "try " << i << " came "
                << std::chrono::duration<double>(tries[i] - tries[i - 1]).count()
                << " s after the one before";
    }
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_TRUE(log.Contains(LogType::Error, "could not save '" + file.string() + "'"));

    // The disk works again: the frames go on and the next try, within about a second, lands.
    broken = false;
    const auto mended = Clock::now();
    // Save is not called here: committing frames is enough to get the held changes retried. The
    // limit of three seconds turns a store that does not recover into a failed check instead of an
    // endless loop.
    while (store.unsaved() && Clock::now() - mended < std::chrono::seconds(3)) {
        PreferencesStore::CommitCurrent();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(store.failing());
    EXPECT_FALSE(store.unsaved());
    EXPECT_TRUE(log.Contains(LogType::Log, "works again"));
    EXPECT_EQ(log.Count(LogType::Error), 1);
    PreferencesStore back;
    ASSERT_TRUE(back.Load(file));
    // The last of the 160 frames, counted from 0. The recovered save must hold the newest state,
    // not the snapshot that failed first.
    EXPECT_EQ(back.GetInt("Frame"), 159);
}

// What is not a regular file of a sane size is refused before it is read: a device that never
// ends, a FIFO that never opens on the other side, a file past the cap. Each is moved aside with
// one error line and the store starts from defaults.
TEST_F(PreferencesStoreTest, DevicesFifosAndOversizedFilesAreRefusedUnreadAndMovedAside) {
    struct Case {
        const char* what;
        // Returns void so that the ASSERT macros can be used inside the lambdas.
        std::function<void()> make;
        const char* says;
    } cases[] = {
        {"a link to /dev/zero",
         [&] { std::filesystem::create_symlink("/dev/zero", file); },
         "is not a regular file"},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }, "is not a regular file"},
        {"a file one byte over the cap",
         [&] {
             ASSERT_TRUE(FileSystem::WriteAllText(file, "{}"));
             // Stretched to one byte past the cap, the smallest size that must be refused.
             std::filesystem::resize_file(file, PreferencesStore::kMaxFileBytes + 1);
         },
         "more than the limit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        log.Clear();
        PreferencesStore store;
        EXPECT_FALSE(store.Load(file));
        EXPECT_TRUE(store.values().empty());
        // symlink_status looks at the entry itself and does not follow a link, so this checks that
        // the name has gone from the folder, whatever it pointed to.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(file)));
        ASSERT_EQ(log.Count(LogType::Error), 1);
        EXPECT_TRUE(log.Contains(LogType::Error, c.says)) << log.Lines().back().text;
        EXPECT_TRUE(log.Contains(LogType::Error, "moved it to"));
        // Gives the next case an empty folder. Removing a symlink deletes the link and leaves its
        // target alone.
        for (const auto& name : dir.Names()) std::filesystem::remove(dir / name);
    }
}

// The writer never writes a file the loader would refuse: such a save fails and the old file
// stays.
TEST_F(PreferencesStoreTest, AStoreTooLargeToReadBackIsNotWrittenAndTheOldFileStays) {
    PreferencesStore store;
    store.Load(file);
    store.SetFloat("Cash", 50);
    ASSERT_TRUE(store.Flush());
    const std::string before = fileText();
    // The text alone is as long as the cap, so the key and the JSON around it push the file over.
    store.SetString("Notes", std::string(PreferencesStore::kMaxFileBytes, 'n'));
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(log.Contains(LogType::Error, "the game reads back; the previous file is kept"));
    EXPECT_EQ(fileText(), before);
    // A store just under the cap is written and read back.
    store.SetString("Notes", std::string(PreferencesStore::kMaxFileBytes - 200, 'n'));
    ASSERT_TRUE(store.Flush());
    PreferencesStore back;
    ASSERT_TRUE(back.Load(file));
    EXPECT_EQ(back.GetString("Notes").size(), PreferencesStore::kMaxFileBytes - 200);
}

} // namespace
} // namespace engine
