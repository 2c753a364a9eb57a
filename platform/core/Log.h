#pragma once
// The game's log: plain, warning and error lines. Colour mark-up in the text is passed through as
// written. Every line goes to the installed sinks (stderr by default); tests and the QA runner add
// their own sink to read what was logged. Safe to call from any thread.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogType { Log, Warning, Error };

struct LogLine {
    LogType type;
    std::string text;
};

class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogType type, std::string_view text);
    // One line joined from parts ({"Spawned ", name, " is now active."}): lines logged every
    // frame are built in the log's own kept buffer, with no allocation once it has grown.
    static void Info(std::initializer_list<std::string_view> parts);
    static void Write(LogType type, std::initializer_list<std::string_view> parts);

    // Returns an id for RemoveSink. Sinks are called under the log's lock, in the order added.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    // The default sink prints to stderr; the headless runner and tests may quieten it.
    static void SetConsoleEnabled(bool enabled);
    static bool ConsoleEnabled();
};

// Collects every line logged while it lives (tests, QA "expect log").
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    // True when some captured line of the type (any type when omitted) contains the text.
    bool Contains(std::string_view text) const;
    bool Contains(LogType type, std::string_view text) const;
    int Count(LogType type) const;
    // How many captured lines contain the text.
    int CountContaining(std::string_view text) const;
    void Clear();

private:
    struct State;
    State* state_;
    int sink_;
};

} // namespace engine
