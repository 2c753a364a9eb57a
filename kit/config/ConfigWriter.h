#pragma once
// Writes configuration files off the main thread, one after the other in the order they were
// handed in, so the file always ends as the newest table. Each write replaces the file atomically
// (temporary file, sync, rename): a crash leaves the old or the new file, never half of one. The
// ConfigManager hands in at most one write a frame.
#include <string>

#include "kit/config/ConfigTable.h"

namespace Corvane::Configuration {

class ConfigWriter {
public:
    enum class Form { Written, Compact };

    // Queues a write of the table (copied now) to `path`.
    static void Submit(const std::string& path, const ConfigTable& table, Form form);
    // Waits until every queued write has ended.
    static void Flush();
    // Writes at once on this thread (the worker's step; also used by the benchmark).
    static bool WriteNow(const std::string& path, const ConfigTable& table, Form form,
                         std::string* error = nullptr);
    // Writes that actually ran since the process started (coalesced ones are not counted).
    static int writesRun();
};

} // namespace Corvane::Configuration
