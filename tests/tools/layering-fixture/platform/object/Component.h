#pragma once
// A fixture for the layering check: the object floor reaching up to the UI floor.
#include "platform/ui/Button.h"
