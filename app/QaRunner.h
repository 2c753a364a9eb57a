#pragma once
// QA scripts: one command a line, '#' starts a comment. The runner drives the headless game as a
// player would and checks expectations; format in docs/qa-scripts.md.
//
// Every command, built-in or not, is registered the same way from the file of its area
// (QaEngineCommands.cpp, QaPointerCommands.cpp, QaWindowCommands.cpp, QaStoreCommands.cpp...):
//
//   [[maybe_unused]] const bool registered = [] {
//       RegisterQaCommand("fly", [](QaContext& ctx, const QaLine& line, std::string& error) {...});
//       RegisterQaExpectation("flying", [](QaContext& ctx, const QaLine& line, std::string& error) {
//           ...; return ctx.Check(line, ok, "why it failed");
//       });
//       return true;
//   }();
//
// The app library is linked whole, so a new file registers without being named anywhere else.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace corner {

struct Options;

struct QaLine {
    int number = 0;
    std::vector<std::string> words; // split on spaces; "quoted text" is one word
    std::string text;               // the line as written, without comment
};

// Splits a script into lines; false with an error naming the line for bad quoting.
bool ParseQaScript(const std::string& source, std::vector<QaLine>& lines, std::string& error);

class QaContext;

// A command: returns false with a message when it cannot run (the script fails there). An
// expectation is the same kind of function; it records its result with QaContext::Check and
// returns false only when it cannot run (bad arguments, a path that names nothing).
using QaCommand = std::function<bool(QaContext& ctx, const QaLine& line, std::string& error)>;

class QaContext {
public:
    // Runs frames until `seconds` of real (unscaled) time have passed.
    void Wait(double seconds);
    void Frames(int count);
    void Pass();
    void Fail(const QaLine& line, const std::string& message);
    // Records a pass, or a failure with `message`; always true, so an expectation can end with it.
    bool Check(const QaLine& line, bool ok, const std::string& message);
    int passed = 0;
    int failed = 0;
    std::vector<std::string> log; // every log line since the script began
    size_t logMark = 0;           // lines seen by the previous "expect log" or "expect no-log"
};

// Registers `name` as a command (the line's first word) or as an expectation (`expect NAME ...`).
// A later registration of the same name replaces the earlier one.
void RegisterQaCommand(const std::string& name, QaCommand command);
void RegisterQaExpectation(const std::string& name, QaCommand expectation);

// Helpers for commands: the object a word of the line names (active or not), and a number word.
// Both set `error` for the script's stop message when they fail.
bool QaObject(const QaLine& line, size_t index, engine::GameObject*& out, std::string& error);
bool QaNumber(const QaLine& line, size_t index, double& out, std::string& error);

// Runs a script file; prints one line per failed expectation and "N passed, N failed".
int RunQaScript(const std::string& file, const Options& options);
int RunQaSource(const std::string& source, const std::string& label, const Options& options);

} // namespace corner
