#pragma once
// Shared by the kit's screen benchmarks: the game booted headless on a fresh data folder (in
// memory when the machine has a memory file system, so a busy disk does not time the saves), and
// the way out when a figure cannot be measured.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/GameApp.h"
#include "platform/core/Log.h"

namespace corner::bench {

// Says why and ends at once: the engine's live world is not torn down by static destruction,
// which the game itself never does.
[[noreturn]] inline void Die(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::fflush(stdout);
    std::_Exit(1);
}

// Boots the game headless with a data folder named after `name` and the process; the folder is
// removed by the returned guard.
class KitGame {
public:
    explicit KitGame(const std::string& name) {
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        data_ = (base / ("corner-bench-" + name + "-" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(data_);
        corner::Options o;
        o.headless = true;
        o.dataDir = data_;
        o.documentsDir = data_ + "/Documents";
        engine::Log::SetConsoleEnabled(false);
        if (!corner::Boot(o)) Die("the game did not boot\n");
    }
    // Quits as the game does (quit hooks, the saves flushed, every system shut down, the writer
    // threads finished) before the folder goes: a process that ends with its world alive tears
    // it down in static destruction, in no order the engine was built for, while the writer
    // threads may still be writing into the folder.
    ~KitGame() {
        corner::Shutdown();
        std::error_code ignored;
        std::filesystem::remove_all(data_, ignored);
    }
    KitGame(const KitGame&) = delete;
    KitGame& operator=(const KitGame&) = delete;

private:
    std::string data_;
};

} // namespace corner::bench
