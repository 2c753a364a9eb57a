#pragma once
// Writes configuration files off the main thread, one after the other in the order they were
// handed in, so the file always ends as the newest table. Each write replaces the file atomically
// (temporary file, sync, rename): a crash leaves the old or the new file, never half of one. The
// ConfigManager hands in at most one write a frame. A file whose newest write failed (a full disk,
// say) is marked failing until a write of it lands; the manager writes it again from its table.
#include <string>

#include "kit/config/ConfigTable.h"

namespace Corvane::Configuration {

class ConfigWriter {
public:
    enum class Form { Written, Compact };

    // Queues a write of the table (copied now) to `path`. A failure is logged as an error, unless
    // the write is `quiet` (a retry of a file already failing, which was logged when it began).
    static void Submit(const std::string& path, const ConfigTable& table, Form form,
                       bool quiet = false);
    // Whether the newest write of `path` that has ended failed.
    static bool Failing(const std::string& path);
    // Waits until every queued write has ended.
    static void Flush();
    // Writes at once on this thread (the worker's step; also used by the benchmark).
    static bool WriteNow(const std::string& path, const ConfigTable& table, Form form,
                         std::string* error = nullptr);
    // Writes that actually ran since the process started (coalesced ones are not counted).
    static int writesRun();
};

} // namespace Corvane::Configuration
