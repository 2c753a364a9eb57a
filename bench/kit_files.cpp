// The kit's files: a save-sized data document (500 saveable entries, about 100 KB of JSON) written
// and read through JsonManager, plain and enciphered, and a 200-line configuration file read and
// written through the configuration code. Each figure is the median of paired ratios, ours and the
// baseline run in turn on the same document in the same folder.
//
// Baselines: nlohmann's dump plus fwrite (and the same with the fsync and rename our atomic write
// does, for the cost of durability alone); enciphered against our plain write plus raw OpenSSL and
// Base64 on the same bytes; reading against fread plus parse (plus raw decipher); the configuration
// against a raw line read and line write of the same file.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "kit/config/ConfigFormat.h"
#include "kit/config/ConfigManager.h"
#include "kit/config/ConfigWriter.h"
#include "kit/save/JsonManager.h"
#include "platform/app/Application.h"
#include "platform/io/Crypto.h"
#include "platform/io/FileSystem.h"
#include "platform/io/Json.h"

using Corvane::JsonManager::JsonManager;
using namespace Corvane::Configuration;
using namespace engine;
namespace fs = std::filesystem;

namespace {

// JsonManager and the raw cipher baseline share this key, so both sides encipher under the same
// conditions.
const std::string kKey = "0123456789abcdef0123456789abcdef";

// Made on the first call and reused after that. The process id in the name keeps two runs at the
// same time apart, and main removes the folder at the end.
fs::path folder() {
    static fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("corner-bench-kit-" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

// The values depend only on the index, so every call builds the same document. Entry 8, for
// example, has position (2.0, 1.5, -1.0), rotation 24 about y, active true, state "door_1" and
// amount 56.
nlohmann::ordered_json saveDocument() {
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    for (int i = 0; i < 500; ++i) {
        doc["Object_" + std::to_string(i)] = {
            {"position", {i * 0.25, 1.5, -i * 0.125}},
            {"rotation", {0.0, i * 3.0, 0.0}},
            {"active", i % 3 != 0},
            {"state", "door_" + std::to_string(i % 7)},
            {"amount", i * 7},
        };
    }
    return doc;
}

// Puts JsonManager's static state into a known setup with a full document. The reset comes first
// so that it cannot undo the settings made after it.
void useJsonManager(bool encrypt) {
    JsonManager::ResetForTests();
    JsonManager::folderPath = folder().string() + "/";
    JsonManager::pathSet = true;
    JsonManager::enableEncryption = encrypt;
    JsonManager::SetCipherKey(kKey);
    JsonManager::DimensionalArray = saveDocument();
}

// With durable set, the text goes to a ".tmp" file beside the target, is synced, and is then
// renamed over it, so a reader finds either the old file or the whole new one. Without it, the
// target is overwritten in place and nothing waits for the disk.
void rawWrite(const fs::path& path, const std::string& text, bool durable) {
    const fs::path target = durable ? fs::path(path.string() + ".tmp") : path;
    FILE* f = std::fopen(target.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    // Moves stdio's buffer to the kernel; fsync covers only what has already arrived there.
    std::fflush(f);
    if (durable) ::fsync(::fileno(f));
    std::fclose(f);
    if (durable) {
        fs::rename(target, path);
        // The rename is a change to the directory, so the directory is synced as well for the new
        // name to survive a power loss.
        int dir = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
        ::fsync(dir);
        ::close(dir);
    }
}

// Reads in blocks of up to 64 KiB until fread returns 0; an empty file gives an empty string.
std::string rawRead(const fs::path& path) {
    std::string text;
    FILE* f = std::fopen(path.c_str(), "rb");
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    std::fclose(f);
    return text;
}

// Uses the steady clock, so a change of the system time cannot distort a figure.
double seconds(const std::function<void()>& f) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Median of paired ratios, the two run in turn.
void report(const char* what, const std::function<void()>& ours, const std::function<void()>& base,
            double target, int rounds) {
    // Each round divides a time by the one taken right after it, so slow drift of the machine
    // largely cancels out. With 60 rounds the figure is the sorted ratio at index 30, the upper of
    // the two middle ones. The printed times are means, so dividing them need not give the printed
    // ratio. The target is only printed, and rounds must be at least 1.
    std::vector<double> ratios;
    double sumOurs = 0, sumBase = 0;
    // One untimed run of each side first, so that first-use costs such as creating the files stay
    // out of the ratios.
    ours();
    base();
    for (int i = 0; i < rounds; ++i) {
        double a = seconds(ours), b = seconds(base);
        ratios.push_back(a / b);
        sumOurs += a;
        sumBase += b;
    }
    std::sort(ratios.begin(), ratios.end());
    std::printf("%s: %.2fx (target <= %.1fx); %.1f us vs %.1f us\n", what, ratios[ratios.size() / 2],
                target, sumOurs / rounds * 1e6, sumBase / rounds * 1e6);
    std::fflush(stdout);
}

// --- the data document ---------------------------------------------------------------------

void jsonFigures() {
    // The baselines write this file and later read it back, so the write reports have to run
    // before the read report.
    const fs::path plainFile = folder() / "Save0.sav";
    useJsonManager(false);
    // A copy, so the baselines keep dumping the same document whatever JsonManager does with its
    // own.
    const nlohmann::ordered_json doc = JsonManager::DimensionalArray;
    auto writeOurs = [] { JsonManager::SerializeJsonData("Save0", false); };
    std::printf("document: %zu entries, %zu bytes of JSON\n", doc.size(), Json::Dump(doc, 4).size());
    report("JsonManager write / dump + fwrite", writeOurs, [&] { rawWrite(plainFile, Json::Dump(doc, 4), false); },
           1.5, 60);
    report("JsonManager write / dump + fwrite + fsync + rename", writeOurs,
           [&] { rawWrite(plainFile, Json::Dump(doc, 4), true); }, 1.5, 60);
    report("JsonManager read / fread + parse",
           [] {
               // The size is handed to DoNotOptimize so that the compiler cannot drop the work
               // that leads to it.
               JsonManager::DeserializeData("Save0");
               benchmark::DoNotOptimize(JsonManager::Json().size());
           },
           [&] {
               nlohmann::ordered_json back;
               std::string error;
               Json::Parse(rawRead(plainFile), back, error);
               benchmark::DoNotOptimize(back.size());
           },
           1.5, 60);

    // Enciphered: against our own plain write plus the raw cipher work on the same bytes.
    const fs::path encFile = folder() / "Save1.sav";
    const Bytes key = Crypto::ToBytes(kKey);
    // Dump, encipher, Base64 and an atomic write: with these in the baseline, the ratio shows what
    // JsonManager adds on top of them.
    auto plainPlusCipher = [&] {
        std::string json = Json::Dump(doc, 4);
        std::string text = Crypto::Base64Encode(Crypto::AesCbcEncrypt(key, Crypto::ToBytes(json)));
        FileSystem::WriteAtomic(encFile, text);
    };
    // Sets the document up again too, since the read report above went through JsonManager's own
    // state.
    useJsonManager(true);
    report("JsonManager enciphered write / plain write + OpenSSL", [] { JsonManager::SerializeJsonData("Save1", false); },
           plainPlusCipher, 1.2, 60);
    report("JsonManager enciphered read / fread + OpenSSL + parse",
           [] {
               JsonManager::DeserializeData("Save1");
               benchmark::DoNotOptimize(JsonManager::Json().size());
           },
           [&] {
               // Undoes the write's steps in reverse order: Base64 first, then the cipher, then
               // the parse.
               Bytes data, plain;
               std::string error;
               Crypto::Base64Decode(rawRead(encFile), data);
               Crypto::AesCbcDecrypt(key, data, plain, error);
               nlohmann::ordered_json back;
               Json::Parse(Crypto::ToString(plain), back, error);
               benchmark::DoNotOptimize(back.size());
           },
           1.2, 60);
}

// --- the configuration file ------------------------------------------------------------------

void configFigures() {
    // Four sections of 49 keys make 196 entries, which with a header line for each section comes
    // to 200 lines. Key2, for example, holds "Value 26".
    ConfigTable table;
    for (int s = 0; s < 4; ++s)
        for (int k = 0; k < 49; ++k)
            table.Update("Section" + std::to_string(s), "Key" + std::to_string(k), "Value " + std::to_string(k * 13));
    const std::string path = (folder() / "GameConfig.cfg").string();
    ConfigWriter::WriteNow(path, table, ConfigWriter::Form::Written);
    std::vector<std::string> lines;
    // The raw write baselines below write these same lines back, so both sides put out the same
    // content.
    FileSystem::ReadAllLines(path, lines);
    std::printf("configuration: %zu lines\n", lines.size());

    // The data folder is set before the configuration path is asked for, which keeps the
    // benchmark's file inside the temporary folder.
    Application::SetDataFolder(folder().string());
    ConfigManager::SetFilePath(FilePath::GameDataPath);
    const std::string cfgFile = ConfigManager::GetFolderPath(FilePath::GameDataPath) + "GameConfig.cfg";
    fs::create_directories(fs::path(cfgFile).parent_path());
    ConfigWriter::WriteNow(cfgFile, table, ConfigWriter::Form::Written);
    report("configuration read / raw line read",
           [] {
               // The dictionary and the key cache are emptied in every run, so that nothing left
               // by the run before can stand in for reading the file.
               ConfigManager::ConfigDictionary = {};
               ConfigManager::ConfigKeysCache.clear();
               ConfigManager::SetFilename("GameConfig");
               benchmark::DoNotOptimize(ConfigManager::ConfigDictionary.sections.size());
           },
           [&] {
               // Only splits the file into lines, without parsing sections or keys, so the ratio
               // includes the whole cost of interpreting them.
               std::ifstream in(cfgFile);
               std::vector<std::string> raw;
               for (std::string line; std::getline(in, line);) raw.push_back(line);
               benchmark::DoNotOptimize(raw.size());
           },
           2.0, 200);
    // A separate file, so the baseline never replaces the one ConfigWriter is writing.
    const std::string rawPath = (folder() / "raw.cfg").string();
    report("configuration write / raw line write + fsync + rename",
           [&] { ConfigWriter::WriteNow(path, table, ConfigWriter::Form::Written); },
           [&] {
               std::string text;
               for (auto& l : lines) text += l + "\n";
               rawWrite(rawPath, text, true);
           },
           2.0, 100);
    // The same write against a baseline with no sync or rename, which shows the price of
    // durability together with the formatting.
    report("configuration write / raw line write",
           [&] { ConfigWriter::WriteNow(path, table, ConfigWriter::Form::Written); },
           [&] {
               std::ofstream out(rawPath);
               for (auto& l : lines) out << l << '\n';
           },
           2.0, 100);
}

// The setup runs before the loop and is not timed; each iteration is one whole plain write.
void BM_JsonManagerWrite(benchmark::State& state) {
    useJsonManager(false);
    for (auto _ : state) JsonManager::SerializeJsonData("Save0", false);
}
BENCHMARK(BM_JsonManagerWrite)->Unit(benchmark::kMicrosecond);

} // namespace

// Initialize goes first to take the library's own flags from the command line. The folder is
// removed only after both sets of figures, which leave their files in it for one another.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    jsonFigures();
    configFigures();
    JsonManager::ResetForTests();
    fs::remove_all(folder());
    benchmark::Shutdown();
    return 0;
}
