/*
 * Reads a test script, runs it line by line against the game and reports the result as an exit
 * code. Command and expectation handlers sit in two name tables that other files fill during
 * static initialisation. RunQaScript loads the text, and RunQaSource parses it, rejects unknown
 * names, loads a first scene if needed and calls the handlers in order. Handlers share one
 * QaContext, which counts passes and failures, collects log lines and moves the game on by frames.
 * A handler's false ends the script, while a failed check is only counted.
 */
#include "app/QaRunner.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <map>

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/io/FileSystem.h"
#include "platform/loop/Engine.h"
#include "platform/object/Time.h"
#include "platform/object/World.h"
#include "platform/scene/SceneManager.h"

namespace corner {
using namespace engine;

namespace {

// A static inside a function is built on first use, so registrations from other files find the
// table ready whatever order the files are initialised in.
std::map<std::string, QaCommand>& commands() {
    static std::map<std::string, QaCommand> c;
    return c;
}

// Kept apart from the commands because a name can be in both: "file" and "quality" are each a
// command and an expectation.
std::map<std::string, QaCommand>& expectations() {
    static std::map<std::string, QaCommand> e;
    return e;
}

// Log lines while a script runs, for "expect log" and "expect no-log".
struct LogTail {
    int sink = 0;
    explicit LogTail(std::vector<std::string>& lines) {
        sink = Log::AddSink([&lines](const LogLine& l) { lines.push_back(l.text); });
    }
    ~LogTail() { Log::RemoveSink(sink); }
};

} // namespace

bool ParseQaScript(const std::string& source, std::vector<QaLine>& lines, std::string& error) {
    int number = 0;
    size_t pos = 0;
    while (pos <= source.size()) {
        size_t end = source.find('\n', pos);
        if (end == std::string::npos) end = source.size();
        std::string raw = source.substr(pos, end - pos);
        pos = end + 1;
        ++number;
        QaLine line;
        line.number = number;
        std::string word;
        // hasWord is separate from word being empty, so "" yields an empty word instead of
        // nothing.
        bool inQuote = false, hasWord = false;
        size_t textEnd = raw.size();
        for (size_t i = 0; i < raw.size(); ++i) {
            char c = raw[i];
            if (inQuote) {
                // Only an escaped quote or backslash is resolved; "\n" passes through with its
                // backslash for handlers to interpret.
                if (c == '\\' && i + 1 < raw.size() && (raw[i + 1] == '"' || raw[i + 1] == '\\')) {
                    word += raw[++i];
                } else if (c == '"') {
                    inQuote = false;
                } else {
                    word += c;
                }
                continue;
            }
            // '#' starts a comment where a word could start, so "Till#Till.total" is one word.
            if (c == '#' && !hasWord) {
                textEnd = i;
                break;
            }
            // A quote may also open inside a word: ab"c d"e is the single word abc de.
            if (c == '"') {
                inQuote = true;
                hasWord = true;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                if (hasWord) line.words.push_back(word);
                word.clear();
                hasWord = false;
            } else {
                word += c;
                hasWord = true;
            }
        }
        line.text = raw.substr(0, textEnd);
        while (!line.text.empty() && std::isspace(static_cast<unsigned char>(line.text.back()))) line.text.pop_back();
        while (!line.text.empty() && std::isspace(static_cast<unsigned char>(line.text.front()))) line.text.erase(0, 1);
        if (inQuote) {
            error = "line " + std::to_string(number) + ": unterminated quote";
            return false;
        }
        if (hasWord) line.words.push_back(word);
        // Blank and comment lines are dropped but still numbered, so words[0] exists in each
        // stored line, which isKnown and runLine rely on.
        if (!line.words.empty()) lines.push_back(std::move(line));
        if (end == source.size()) break;
    }
    return true;
}

void RegisterQaCommand(const std::string& name, QaCommand command) {
    commands()[name] = std::move(command);
}

void RegisterQaExpectation(const std::string& name, QaCommand expectation) {
    expectations()[name] = std::move(expectation);
}

bool QaObject(const QaLine& line, size_t index, GameObject*& out, std::string& error) {
    if (line.words.size() <= index) return error = "missing object path", false;
    out = World::Get().FindPath(line.words[index], true);
    if (!out) return error = "'" + line.words[index] + "' names nothing", false;
    return true;
}

bool QaNumber(const QaLine& line, size_t index, double& out, std::string& error) {
    // Parsed as a float and then widened, so 0.1 arrives as about 0.100000001; compare results
    // with a tolerance.
    float f;
    if (line.words.size() <= index) return error = "missing number", false;
    if (!TryParseFloat(line.words[index], f)) return error = "'" + line.words[index] + "' is not a number", false;
    out = f;
    return true;
}

void QaContext::Wait(double seconds) {
    // Uses unscaled time, so a time scale of zero does not hold the wait up. The 1e-9 slack
    // absorbs rounding: ten steps of 0.1 add up to 0.9999999999999999, which without it would cost
    // an eleventh frame.
    double end = Time::unscaledTimeAsDouble() + seconds;
    Engine& engine = Engine::Get();
    while (!engine.quitRequested() && Time::unscaledTimeAsDouble() < end - 1e-9) engine.Frame();
}

void QaContext::Frames(int count) {
    for (int i = 0; i < count && !Engine::Get().quitRequested(); ++i) Engine::Get().Frame();
}

void QaContext::Pass() { ++passed; }

bool QaContext::Check(const QaLine& line, bool ok, const std::string& message) {
    if (ok) Pass();
    else Fail(line, message);
    return true;
}

void QaContext::Fail(const QaLine& line, const std::string& message) {
    ++failed;
    std::printf("FAIL line %d: %s: %s\n", line.number, line.text.c_str(), message.c_str());
    // Flushed at once so the message is out even if a later line ends the process.
    std::fflush(stdout);
}

namespace {

bool runLine(QaContext& ctx, const QaLine& line, std::string& error) {
    auto it = commands().find(line.words[0]);
    if (it == commands().end()) return error = "unknown command '" + line.words[0] + "'", false;
    return it->second(ctx, line, error);
}

// "expect WHAT ...": the registered expectation of that name.
bool runExpect(QaContext& ctx, const QaLine& line, std::string& error) {
    if (line.words.size() < 2) return error = "expect what?", false;
    auto it = expectations().find(line.words[1]);
    if (it == expectations().end()) return error = "unknown expectation '" + line.words[1] + "'", false;
    // The whole line is passed on, so an expectation's own arguments start at words[2].
    return it->second(ctx, line, error);
}

[[maybe_unused]] const bool registered = (RegisterQaCommand("expect", runExpect), true);

// The first word must name a command, and an expectation a registered one.
bool isKnown(const QaLine& line, std::string& error) {
    if (!commands().count(line.words[0])) return error = "unknown command '" + line.words[0] + "'", false;
    // A bare "expect" passes this test and is stopped by runExpect when its turn comes.
    if (line.words[0] == "expect" && line.words.size() >= 2 && !expectations().count(line.words[1]))
        return error = "unknown expectation '" + line.words[1] + "'", false;
    return true;
}

constexpr std::uint32_t kQaSeed = 1;

} // namespace

int RunQaSource(const std::string& source, const std::string& label, const Options&) {
    std::vector<QaLine> lines;
    std::string error;
    if (!ParseQaScript(source, lines, error)) {
        std::printf("%s: %s\n0 passed, 1 failed\n", label.c_str(), error.c_str());
        return 1;
    }
    // Unknown commands fail the script before anything runs.
    for (auto& l : lines)
        if (!isKnown(l, error)) {
            std::printf("%s: line %d: %s\n0 passed, 1 failed\n", label.c_str(), l.number, error.c_str());
            return 1;
        }
    QaContext ctx;
    // Declared after ctx, so it is destroyed first and its sink, which holds a reference to
    // ctx.log, is removed while that list still exists.
    LogTail tail(ctx.log);
    // A script plays the same game every run: the random stream starts from a fixed seed
    // (`seed N` picks another).
    Random::InitState(kQaSeed);
    // A script that opens with "scene" picks its own start; otherwise, and for an empty script,
    // the first scene of the build list is loaded.
    if (lines.empty() || lines.front().words[0] != "scene") {
        const auto& list = SceneManager::buildList();
        if (list.empty() || !SceneManager::LoadSceneNow(list.front())) {
            std::printf("%s: the first scene of the build list did not load\n0 passed, 1 failed\n", label.c_str());
            return 1;
        }
    }
    bool stopped = false;
    for (auto& l : lines) {
        std::string err;
        if (!runLine(ctx, l, err)) {
            std::printf("%s: line %d: %s: %s\n", label.c_str(), l.number, l.text.c_str(), err.c_str());
            ++ctx.failed;
            stopped = true;
            break;
        }
        // A requested quit ends the script without counting a failure, and the lines left are not
        // run.
        if (Engine::Get().quitRequested()) break;
    }
    std::printf("%d passed, %d failed%s\n", ctx.passed, ctx.failed, stopped ? " (script stopped)" : "");
    std::fflush(stdout);
    return ctx.failed == 0 ? 0 : 1;
}

int RunQaScript(const std::string& file, const Options& options) {
    std::string source, error;
    if (!FileSystem::ReadAllText(file, source, &error)) {
        std::printf("%s: cannot read the script: %s\n0 passed, 1 failed\n", file.c_str(), error.c_str());
        return 1;
    }
    return RunQaSource(source, file, options);
}

} // namespace corner
