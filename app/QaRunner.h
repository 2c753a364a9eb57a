#pragma once
// QA scripts: one command a line, '#' starts a comment. The runner drives the headless game as a
// player would and checks expectations; format in docs/qa-scripts.md.
#include <functional>
#include <string>
#include <vector>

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

// A command: returns false with a message when it cannot run (the script fails there).
using QaCommand = std::function<bool(QaContext& ctx, const QaLine& line, std::string& error)>;

class QaContext {
public:
    // Runs frames until `seconds` of real (unscaled) time have passed.
    void Wait(double seconds);
    void Frames(int count);
    void Pass();
    void Fail(const QaLine& line, const std::string& message);
    int passed = 0;
    int failed = 0;
    size_t logMark = 0; // lines seen by the previous "expect log"
};

// Commands beyond the built-in ones (pointer, click, look, screenshot...) register here; the first
// word names the command.
void RegisterQaCommand(const std::string& name, QaCommand command);
// Expectations beyond the built-in ones: "expect WHAT ..." runs the one registered under WHAT. It
// records its result with ctx.Pass()/ctx.Fail() and returns false only when it cannot run.
void RegisterQaExpectation(const std::string& what, QaCommand expectation);

// Runs a script file; prints one line per failed expectation and "N passed, N failed".
int RunQaScript(const std::string& file, const Options& options);
int RunQaSource(const std::string& source, const std::string& label, const Options& options);

} // namespace corner
