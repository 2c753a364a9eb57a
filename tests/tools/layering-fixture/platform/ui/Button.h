#pragma once
// A fixture for the layering check: a UI element.
namespace engine { class Button {}; }
