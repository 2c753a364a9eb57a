/*
 * Sends each log line to stderr and to registered sinks, and offers LogCapture, a sink that stores
 * lines for later queries. The Info, Warning and Error calls all end in the list form of Write,
 * which joins the parts and delivers the line while holding the registry lock. Sinks therefore run
 * one line at a time on the logging thread. LogCapture guards its stored lines with a second
 * mutex, taken inside the registry lock when a line arrives and alone when queried.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {
namespace {

struct Registry {
    std::recursive_mutex mutex;
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextId = 1;
    bool console = true;
    LogLine line; // the line being written; its text keeps its storage from line to line
};

Registry& registry() {
    // Built on first use, so code that logs during static initialization finds a ready registry.
    static Registry r;
    return r;
}

// The prefix goes to the console only; sinks get the bare text and read the type from the line.
const char* prefix(LogType type) {
    switch (type) {
    case LogType::Warning: return "[warning] ";
    case LogType::Error: return "[error] ";
    default: return "";
    }
}

} // namespace

void Log::Info(std::string_view text) { Write(LogType::Log, text); }
void Log::Warning(std::string_view text) { Write(LogType::Warning, text); }
void Log::Error(std::string_view text) { Write(LogType::Error, text); }

// The braces select the initializer_list overload, so this does not call itself.
void Log::Write(LogType type, std::string_view text) { Write(type, {text}); }

void Log::Info(std::initializer_list<std::string_view> parts) { Write(LogType::Log, parts); }

void Log::Write(LogType type, std::initializer_list<std::string_view> parts) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    // A sink may log again (the lock is recursive): that line gets a buffer of its own.
    static int depth = 0; // under the lock
    // Declared after the lock, so depth drops before the mutex is released, even when a sink
    // throws.
    struct Nest {
        Nest() { ++depth; }
        ~Nest() { --depth; }
    } nest;
    LogLine nested;
    // The outer call's sinks may still be reading r.line when one of them logs, so only depth 1
    // uses the shared buffer.
    LogLine& line = depth == 1 ? r.line : nested;
    line.type = type;
    line.text.clear();
    for (std::string_view p : parts) line.text.append(p);
    if (r.console) {
        std::fprintf(stderr, "%s%s\n", prefix(type), line.text.c_str());
        std::fflush(stderr);
    }
    for (auto& [id, sink] : r.sinks) sink(line);
}

int Log::AddSink(Sink sink) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    // Ids start at 1 and count up; removing a sink does not free its id for the next one.
    int id = r.nextId++;
    r.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    // An unknown id removes nothing.
    std::erase_if(r.sinks, [id](auto& s) { return s.first == id; });
}

void Log::SetConsoleEnabled(bool enabled) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.console = enabled;
}

bool Log::ConsoleEnabled() {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    return r.console;
}

struct LogCapture::State {
    mutable std::mutex mutex;
    std::vector<LogLine> lines;
};

LogCapture::LogCapture() : state_(new State) {
    // The lambda copies the state pointer and does not refer to the LogCapture object.
    sink_ = Log::AddSink([s = state_](const LogLine& line) {
        std::lock_guard lock(s->mutex);
        s->lines.push_back(line);
    });
}

LogCapture::~LogCapture() {
    // The sink must go first: RemoveSink waits for a Write running on another thread, so no later
    // line can reach the deleted state.
    Log::RemoveSink(sink_);
    delete state_;
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(state_->mutex);
    // Returns a copy, which the caller can read without the lock while logging goes on.
    return state_->lines;
}

bool LogCapture::Contains(std::string_view text) const {
    std::lock_guard lock(state_->mutex);
    // The text must lie within a single line; an empty text matches as soon as one line is stored.
    return std::any_of(state_->lines.begin(), state_->lines.end(),
                       [&](const LogLine& l) { return l.text.find(text) != std::string::npos; });
}

bool LogCapture::Contains(LogType type, std::string_view text) const {
    std::lock_guard lock(state_->mutex);
    return std::any_of(state_->lines.begin(), state_->lines.end(), [&](const LogLine& l) {
        return l.type == type && l.text.find(text) != std::string::npos;
    });
}

int LogCapture::Count(LogType type) const {
    std::lock_guard lock(state_->mutex);
    return static_cast<int>(std::count_if(state_->lines.begin(), state_->lines.end(),
                                          [&](const LogLine& l) { return l.type == type; }));
}

int LogCapture::CountContaining(std::string_view text) const {
    std::lock_guard lock(state_->mutex);
    return static_cast<int>(
        std::count_if(state_->lines.begin(), state_->lines.end(),
                      [&](const LogLine& l) { return l.text.find(text) != std::string::npos; }));
}

void LogCapture::Clear() {
    std::lock_guard lock(state_->mutex);
    state_->lines.clear();
}

} // namespace engine
