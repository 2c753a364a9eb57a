// QA expectation "expect enabled PATH Component true|false": a component's switch (a camera's
// blur, say), which is not one of its reflected fields.
#include "app/QaRunner.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"

namespace corner {
namespace {

using namespace engine;

[[maybe_unused]] const bool registered = [] {
    RegisterQaExpectation("enabled", [](QaContext& ctx, const QaLine& line, std::string& error) {
        const auto& w = line.words;
        if (w.size() != 5 || (w[4] != "true" && w[4] != "false"))
            return error = "usage: expect enabled PATH Component true|false", false;
        GameObject* go = World::Get().FindPath(w[2], true);
        if (!go) return error = "'" + w[2] + "' names nothing", false;
        Component* c = go->GetComponent(w[3]);
        if (!c) return error = "'" + w[2] + "' has no " + w[3], false;
        const bool want = w[4] == "true";
        if (c->enabled() == want) ctx.Pass();
        else ctx.Fail(line, w[3] + " is " + (c->enabled() ? "enabled" : "disabled"));
        return true;
    });
    return true;
}();

} // namespace
} // namespace corner
