#pragma once
// The kit's JSON data files (save games, the scene hand-over file): a process-wide table of named
// values written as one indented JSON document, optionally enciphered (AES-CBC, PKCS#7, a fresh
// random IV per write, Base64 of IV || cipher text). Files are replaced atomically (temporary
// file, sync, rename), so a crash leaves the old or the new file. A file that does not decode,
// decipher or unpad is unreadable: logged, and nothing is read. Main thread only, except the
// asynchronous write, which works on its own copy of the table.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "kit/save/FilePath.h"
#include "platform/loop/WorkerTasks.h"

namespace Corvane::JsonManager {

class SaveLoadScriptable;

class JsonManager {
public:
    using Value = nlohmann::ordered_json;

    static inline std::string folderPath;
    static inline std::string fullPath;
    static inline bool enableDebug = false;
    static inline bool enableEncryption = false;
    static inline bool pathSet = false;
    static inline Value DimensionalArray = Value::object();
    static inline std::string jsonString;

    static void Settings(const SaveLoadScriptable& settings, bool debug);
    static std::string GetFilePath(FilePath Filepath);
    static std::string CheckFilename(const std::string& filename);
    static std::string GetCurrentPath() { return folderPath; }

    static void ClearArray();
    // False (and an error line) when the key is already there; the table is then unchanged.
    static bool AddPair(const std::string& Key, Value value);

    static const std::string& JsonOut() { return jsonString; }
    // jsonString (or the text) parsed; null with an error line when it is not JSON. The tree of
    // jsonString is kept until jsonString changes, so reading a file parses it once.
    static const Value& Json();
    static Value Json(const std::string& text);
    template <class T> static std::optional<T> Json() { return Convert<T>(Json()); }
    template <class T> static std::optional<T> Json(const std::string& text) { return Convert<T>(Json(text)); }
    static bool HasKey(const std::string& key);

    // Synchronous writes; false (with an error line) when nothing was written.
    static bool SerializeJsonData(const std::string& filename, bool isHidden);
    static bool SerializeJsonData(FilePath filePath, const std::string& filename, bool isHidden);
    // Writes a copy of the table, taken now, to `path` on the worker thread.
    static engine::TaskHandle SerializeJsonDataAsync(const std::string& path, bool isHidden);

    // Reads a file into jsonString; false when it is missing or unreadable (jsonString unchanged).
    static bool DeserializeData(const std::string& filename);
    static bool DeserializeData(FilePath filePath, const std::string& filename);
    static bool DeserializeDataFromPath(const std::string& path);
    // The content of fullPath, deciphered when enableEncryption; nothing when it is missing or
    // unreadable.
    static std::optional<std::string> DeserializeJsonData();

    // The document text the table gives (indented JSON, enciphered when enableEncryption).
    static std::optional<std::string> BuildText(const Value& table);
    static std::optional<std::string> EncryptData(const std::string& toEncrypt);
    static std::optional<std::string> DecryptString(const std::string& toDecrypt);

    // The key is settable for tests and tools; there is no getter, so it cannot leak into a log.
    static void SetCipherKey(std::string key) { cipherKey = std::move(key); }
    static void ResetForTests();

private:
    static inline std::string cipherKey;
    static inline Value parsed_;
    static inline std::string parsedFrom_;
    static inline bool parsedValid_ = false;
    // Parses `text` into the kept tree; false when it is not JSON.
    static bool ParseKept(const std::string& text, std::string& error);
    static bool WriteFile(const std::string& path, const std::string& text, bool isHidden, std::string& error);
    template <class T> static std::optional<T> Convert(const Value& v) {
        try {
            if (v.is_null()) return std::nullopt;
            return v.get<T>();
        } catch (const nlohmann::json::exception&) {
            return std::nullopt;
        }
    }
};

} // namespace Corvane::JsonManager
