// A fixture for the layering check: a store source reaching the JSON library through an engine
// header.
#include "platform/io/Json.h"
#include "platform/object/Component.h"
