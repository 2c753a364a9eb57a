// Json::Parse, under every reader of outside data: it never throws, keeps to its limits, and what
// it accepts writes back as text that parses to the same document.
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/io/Json.h"

using namespace engine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Small limits, so that the fuzzer reaches them.
    const JsonLimits limits{4096, 8};
    nlohmann::ordered_json doc;
    std::string error;
    if (!Json::Parse(fuzz::AsText(data, size), doc, error, limits)) {
        if (error.empty()) fuzz::Fail("refused text gave no error");
        return 0;
    }
    const std::string text = Json::Dump(doc);
    nlohmann::ordered_json back;
    if (!Json::Parse(text, back, error)) fuzz::Fail("written JSON does not parse: " + error);
    if (Json::Dump(back) != text) fuzz::Fail("JSON changed through a write and a read");
    return 0;
}
