#pragma once
// What every fuzz target shares: a quiet log, a scratch folder (on a RAM disk when there is one,
// since the loaders read and write real files) and a small assets folder holding one asset of
// each kind, so that references in fuzzed files resolve to something real.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace fuzz {

// The program's file name ("fuzz_mesh"), for programs that share one text.
const std::string& ProgramName();
// The scratch folder of this process; removed at exit.
const std::filesystem::path& Scratch();
// The assets root the targets load from (inside Scratch), already set as Assets::SetRoot.
const std::filesystem::path& AssetsRoot();

// Writes the input to `path` as it is (creating folders); aborts when it cannot, since a target
// that silently stops writing would fuzz nothing.
void WriteFile(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size);
void WriteFile(const std::filesystem::path& path, std::string_view text);

std::string_view AsText(const std::uint8_t* data, std::size_t size);

// Reports a broken property of the code under test as a crash, with a message.
[[noreturn]] void Fail(const std::string& message);

} // namespace fuzz
