// The store settings file: the privacy address read from it, and a missing, broken or incomplete
// file giving the empty address with a warning that names the problem.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "store/flow/StoreSettings.h"
#include "tests/support/EngineFixture.h"

namespace {

// Writes a settings file into the fixture's assets, loads it and checks both the returned address
// and the warnings logged on the way. A good file must load silently. A bad one must still return
// a usable result with an empty address, so Load reports its problems through the log and not
// through a failure the caller has to handle.
class StoreSettingsTest : public corner::test::EngineFixture {};

TEST_F(StoreSettingsTest, ReadsThePrivacyAddressAndSkipsTheComment) {
    WriteAsset(store::StoreSettings::File,
               R"({ "comment": "read by the game", "privacyPolicyUrl": "https://example.com/p" })");
    engine::LogCapture log;
    EXPECT_EQ(store::StoreSettings::Load().privacyPolicyUrl, "https://example.com/p");
    // The comment key is accepted without a word, while another unexpected key, such as privacyUrl
    // below, is warned about.
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0);
}

TEST_F(StoreSettingsTest, ABadFileGivesTheEmptyAddressAndAWarningNamingTheProblem) {
    struct Case {
        const char* file; // nullptr: no file at all
        const char* warning;
    };
    // A missing file and cut-off JSON are recognised by the file's path in the warning; the other
    // rows parse as JSON and are recognised by what is wrong in them.
    const std::vector<Case> cases = {
        {nullptr, "data/store.json"},
        {R"({ "privacyPolicyUrl": )", "data/store.json"},
        {R"({ "privacyPolicyUrl": 42 })", "privacyPolicyUrl: expected a string"},
        {R"({ "privacyUrl": "https://example.com/p" })", "unknown field 'privacyUrl'"},
        {R"({ "comment": "no address yet" })", "no text 'privacyPolicyUrl'"},
        {R"([ "https://example.com/p" ])", "expected an object"},
    };
    for (const Case& c : cases) {
        // Without this the row with no file would read whatever an earlier test step had written;
        // remove just returns false when there is nothing to delete.
        std::filesystem::remove(engine::Assets::FullPath(store::StoreSettings::File));
        if (c.file) WriteAsset(store::StoreSettings::File, c.file);
        // A new capture for each row, so a warning from an earlier row cannot satisfy this one.
        engine::LogCapture log;
        EXPECT_EQ(store::StoreSettings::Load().privacyPolicyUrl, "") << (c.file ? c.file : "no file");
        EXPECT_TRUE(log.Contains(engine::LogType::Warning, c.warning))
            << (c.file ? c.file : "no file") << " should warn about " << c.warning;
        EXPECT_TRUE(log.Contains(engine::LogType::Warning, "the privacy address is empty"));
    }
}

} // namespace
