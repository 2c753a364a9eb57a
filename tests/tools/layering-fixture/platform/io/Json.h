#pragma once
// A fixture for the layering check: a codec header that names the JSON library.
#include <nlohmann/json.hpp>
