/*
 * Keeps one process-wide table of named JSON values, writes it out as a file and reads such files
 * back. Callers fill the table with AddPair, and SerializeJsonData turns it into text, enciphers
 * it if asked and writes it. DeserializeData goes the other way: it sets fullPath, reads and
 * deciphers the file, and leaves the text in jsonString, where Json() and HasKey() parse it on
 * demand. All of this state is static, so the settings, paths and table of one caller are seen by
 * the next.
 */
#include "kit/save/JsonManager.h"

#include <cstring>
#include <filesystem>

#include "kit/save/SaveLoadScriptable.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/io/Crypto.h"
#include "platform/io/FileSystem.h"
#include "platform/io/Json.h"

namespace Corvane::JsonManager {

using engine::Bytes;
using engine::Crypto;
using engine::FileSystem;
using engine::Log;

namespace {

// Saves hold a scene's worth of state; a file far larger than any save is not one of ours.
constexpr std::uintmax_t kMaxDataFileBytes = 64u * 1024 * 1024;

// The key bytes are wiped as soon as the cipher is done with them.
struct KeyBytes {
    Bytes bytes;
    explicit KeyBytes(const std::string& key) : bytes(key.begin(), key.end()) {}
    // explicit_bzero is used because a plain memset just before the buffer is freed may be dropped
    // as a dead store.
    ~KeyBytes() {
        if (!bytes.empty()) explicit_bzero(bytes.data(), bytes.size());
    }
};

} // namespace

// Copies the values out of the asset, so a later change to the asset has no effect until this is
// called again. pathSet stops SerializeJsonData from replacing folderPath with the GameSavesPath
// folder.
void JsonManager::Settings(const SaveLoadScriptable& settings, bool debug) {
    cipherKey = settings.cipherKey;
    enableEncryption = settings.enableEncryption;
    folderPath = GetFilePath(settings.filePath);
    enableDebug = debug;
    pathSet = true;
}

// Each folder ends in a slash because callers append the file name directly.
std::string JsonManager::GetFilePath(FilePath Filepath) {
    switch (Filepath) {
    case FilePath::GameDataPath: return engine::Application::persistentDataPath() + "/Data/";
    case FilePath::GameSavesPath: return engine::Application::persistentDataPath() + "/Data/SavedGame/";
    case FilePath::DocumentsPath:
        return engine::Application::documentsPath() + "/" + engine::Application::productName() + "/SavedGame/";
    }
    // Reached only by a value outside the enum, such as a bad cast, since each enumerator returns
    // above.
    return {};
}

// A dot anywhere counts as an extension: "slot1" becomes "slot1.sav", while "slot1.json" and
// "slot1.2" are left as they are.
std::string JsonManager::CheckFilename(const std::string& filename) {
    return folderPath + (filename.find('.') != std::string::npos ? filename : filename + ".sav");
}

// The kept parse needs no reset here: Json() and HasKey() compare its source text with jsonString
// before they use it.
void JsonManager::ClearArray() {
    DimensionalArray = Value::object();
    jsonString.clear();
}

// The first value for a key wins. Writing does not empty the table, so a second save that uses the
// same keys needs ClearArray first.
bool JsonManager::AddPair(const std::string& Key, Value value) {
    if (DimensionalArray.contains(Key)) {
        Log::Error("[JsonManager] The key \"" + Key + "\" is already in the table.");
        return false;
    }
    DimensionalArray[Key] = std::move(value);
    return true;
}

// Parses into a local first, so parsed_ is replaced only by a complete document. On failure the
// old tree stays in memory, but the cleared flag keeps it from being used. The source text is
// stored beside the tree as the cache key.
bool JsonManager::ParseKept(const std::string& text, std::string& error) {
    Value doc;
    if (!engine::Json::Parse(text, doc, error)) {
        parsedValid_ = false;
        return false;
    }
    parsed_ = std::move(doc);
    parsedFrom_ = text;
    parsedValid_ = true;
    return true;
}

// The reference points at shared storage that the next successful ParseKept overwrites, so a
// caller that needs the value for longer must copy it.
const JsonManager::Value& JsonManager::Json() {
    // Static, because the failure path returns a reference to it that has to outlive the call.
    static const Value null;
    if (parsedValid_ && parsedFrom_ == jsonString) return parsed_;
    std::string error;
    if (!ParseKept(jsonString, error)) {
        Log::Error("[JsonManager] The data is not valid JSON: " + error);
        return null;
    }
    return parsed_;
}

// Works on its own tree and leaves the kept one alone, so parsing some other text does not cost
// jsonString its cached parse.
JsonManager::Value JsonManager::Json(const std::string& text) {
    Value out;
    std::string error;
    if (!engine::Json::Parse(text, out, error)) {
        Log::Error("[JsonManager] The data is not valid JSON: " + error);
        return Value();
    }
    return out;
}

// True only when the key holds an object or array with something in it. For
// {"player":{"hp":50},"level":3,"items":[]} just "player" passes. Text that does not parse gives
// false without a log line, unlike Json().
bool JsonManager::HasKey(const std::string& key) {
    std::string error;
    if (!(parsedValid_ && parsedFrom_ == jsonString) && !ParseKept(jsonString, error)) return false;
    const Value& doc = parsed_;
    if (!doc.is_object()) return false;
    auto it = doc.find(key);
    return it != doc.end() && (it->is_object() || it->is_array()) && !it->empty();
}

std::optional<std::string> JsonManager::BuildText(const Value& table) {
    std::string json = engine::Json::Dump(table, 4);
    if (!enableEncryption) return json;
    return EncryptData(json);
}

// An empty result can only mean failure: PKCS#7 adds padding even to empty input, so a successful
// encipherment has bytes in it.
std::optional<std::string> JsonManager::EncryptData(const std::string& toEncrypt) {
    KeyBytes key(cipherKey);
    std::string error;
    Bytes data = Crypto::AesCbcEncrypt(key.bytes, Crypto::ToBytes(toEncrypt), &error);
    if (data.empty()) {
        // The error names the key's length problem, never the key.
        Log::Error("[JsonManager] Could not encipher the data: " + error);
        return std::nullopt;
    }
    return Crypto::Base64Encode(data);
}

// Undoes EncryptData in reverse order, Base64 first and then the cipher. A result only means that
// the padding was accepted; DeserializeJsonData makes the further check that it is JSON.
std::optional<std::string> JsonManager::DecryptString(const std::string& toDecrypt) {
    Bytes data;
    if (!Crypto::Base64Decode(toDecrypt, data)) {
        Log::Error("[JsonManager] The data is unreadable: it is not Base64 text.");
        return std::nullopt;
    }
    KeyBytes key(cipherKey);
    Bytes plain;
    std::string error;
    if (!Crypto::AesCbcDecrypt(key.bytes, data, plain, error)) {
        Log::Error("[JsonManager] The data is unreadable: " + error);
        return std::nullopt;
    }
    return Crypto::ToString(plain);
}

// Takes all it needs as arguments and reads none of the shared settings, which lets the worker
// thread use it too.
bool JsonManager::WriteFile(const std::string& path, const std::string& text, bool isHidden, std::string& error) {
    const auto folder = std::filesystem::path(path).parent_path();
    if (!folder.empty() && !FileSystem::CreateDirectories(folder, &error)) return false;
    if (!FileSystem::WriteAtomic(path, text, &error)) return false;
    // Done last, because the atomic write puts a new file in place of the old one. The outcome of
    // hiding is not looked at, so a written file counts as success either way.
    if (isHidden && FileSystem::Exists(path)) FileSystem::SetHidden(path, true);
    return true;
}

// The text is built before any path is touched, so a cipher failure leaves both fullPath and the
// file on disk as they were. Afterwards fullPath names the target file, which is what
// DeserializeJsonData reads.
bool JsonManager::SerializeJsonData(const std::string& filename, bool isHidden) {
    std::optional<std::string> text = BuildText(DimensionalArray);
    if (!text) return false;
    if (!pathSet) folderPath = GetFilePath(FilePath::GameSavesPath);
    fullPath = CheckFilename(filename);
    std::string error;
    if (!WriteFile(fullPath, *text, isHidden, error)) {
        Log::Error("[JsonManager] Could not write " + fullPath + ": " + error);
        return false;
    }
    if (enableDebug) Log::Info("<color=green>Game Saved: </color> " + fullPath);
    return true;
}

bool JsonManager::SerializeJsonData(FilePath filePath, const std::string& filename, bool isHidden) {
    folderPath = GetFilePath(filePath);
    return SerializeJsonData(filename, isHidden);
}

// The path is used exactly as given: no folder is put before it and no ".sav" after it. Failures
// in the worker are only logged, so the caller does not learn of them through a return value.
engine::TaskHandle JsonManager::SerializeJsonDataAsync(const std::string& path, bool isHidden) {
    // The worker gets its own copy of the table and of the settings, so nothing the main thread
    // does meanwhile can tear the document.
    Value table = DimensionalArray;
    bool encrypt = enableEncryption;
    std::string key = cipherKey;
    bool debug = enableDebug;
    return engine::WorkerTasks::Run([table = std::move(table), encrypt, key = std::move(key), debug, path, isHidden]() mutable {
        // Repeats the steps of BuildText instead of calling it, because BuildText reads the shared
        // enableEncryption and cipherKey.
        std::string json = engine::Json::Dump(table, 4);
        std::string text;
        if (encrypt) {
            KeyBytes keyBytes(key);
            // The cipher works from the copy in keyBytes, so the captured string can be wiped
            // already. The lambda is mutable to allow this.
            explicit_bzero(key.data(), key.size());
            std::string error;
            Bytes data = Crypto::AesCbcEncrypt(keyBytes.bytes, Crypto::ToBytes(json), &error);
            if (data.empty()) {
                Log::Error("[JsonManager] Could not encipher the data: " + error);
                return;
            }
            text = Crypto::Base64Encode(data);
        } else {
            text = std::move(json);
        }
        std::string error;
        if (!WriteFile(path, text, isHidden, error)) {
            Log::Error("[JsonManager] Could not write " + path + ": " + error);
            return;
        }
        if (debug) Log::Info("<color=green>[JsonManager] Data Serialized: </color> " + path);
    });
}

// fullPath changes even when the file turns out to be absent, while jsonString is replaced only
// once the text has been read and accepted.
bool JsonManager::DeserializeDataFromPath(const std::string& path) {
    fullPath = path;
    if (!FileSystem::Exists(fullPath)) {
        Log::Error("File (" + fullPath + ") does not exist!");
        return false;
    }
    // A plain read has not parsed its text yet; an enciphered one kept the parse it checked.
    if (!enableEncryption) parsedValid_ = false;
    std::optional<std::string> text = DeserializeJsonData();
    if (!text) return false;
    jsonString = std::move(*text);
    return true;
}

bool JsonManager::DeserializeData(const std::string& filename) { return DeserializeDataFromPath(CheckFilename(filename)); }

// Builds the path itself because CheckFilename would use folderPath; this way a read from another
// folder leaves the shared folder unchanged.
bool JsonManager::DeserializeData(FilePath filePath, const std::string& filename) {
    return DeserializeDataFromPath(GetFilePath(filePath) +
                                   (filename.find('.') != std::string::npos ? filename : filename + ".sav"));
}

std::optional<std::string> JsonManager::DeserializeJsonData() {
    if (!FileSystem::Exists(fullPath)) {
        if (enableDebug) Log::Info("<color=red>File does not exist: </color> " + fullPath);
        return std::nullopt;
    }
    std::string error;
    auto size = FileSystem::FileSize(fullPath, &error);
    // The size is checked before reading, so an oversized file is not pulled into memory. The
    // limit is 67,108,864 bytes, and a file of exactly that size still passes.
    if (!size || *size > kMaxDataFileBytes) {
        Log::Error("[JsonManager] " + fullPath + " is unreadable: " +
                   (size ? "larger than any data file" : error) + ".");
        return std::nullopt;
    }
    std::string text;
    if (!FileSystem::ReadAllText(fullPath, text, &error)) {
        Log::Error("[JsonManager] " + fullPath + " is unreadable: " + error);
        return std::nullopt;
    }
    // Plain text is returned without a JSON check; a malformed plain file shows up later, when
    // Json() parses it.
    if (!enableEncryption) return text;
    auto plain = DecryptString(text);
    if (!plain) {
        Log::Error("[JsonManager] " + fullPath + " is unreadable.");
        return std::nullopt;
    }
    // CBC has no check of its own: damaged cipher text usually still unpads, as garbage. What
    // deciphers must be a JSON document (the parse is kept for Json()).
    if (!ParseKept(*plain, error)) {
        Log::Error("[JsonManager] " + fullPath + " is unreadable: the deciphered data is not a JSON document.");
        return std::nullopt;
    }
    return plain;
}

// Joins the workers first, so a write still under way from one test is finished before the next
// begins.
void JsonManager::ResetForTests() {
    engine::WorkerTasks::JoinAll();
    folderPath.clear();
    fullPath.clear();
    enableDebug = enableEncryption = pathSet = false;
    DimensionalArray = Value::object();
    jsonString.clear();
    cipherKey.clear();
    parsed_ = Value();
    parsedFrom_.clear();
    parsedValid_ = false;
}

} // namespace Corvane::JsonManager
