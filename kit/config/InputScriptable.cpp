/*
 * Registers the input map asset's two fields: the overwrite switch and the bindings.
 */
#include "kit/config/InputScriptable.h"

namespace Corvane::Configuration {

CORNER_REGISTER_DATA_ASSET(InputScriptable) {
    b.Field("RewriteConfig", &InputScriptable::RewriteConfig);
    b.Field("inputMap", &InputScriptable::inputMap);
}

} // namespace Corvane::Configuration
