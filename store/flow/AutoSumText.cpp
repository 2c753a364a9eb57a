/*
 * Keeps a running sum and redraws its text at start and after each added value; code that writes
 * sum directly does not change the text until the next redraw.
 */
#include "store/flow/AutoSumText.h"

#include "platform/core/Format.h"
#include "platform/object/Reflect.h"

namespace store {

CORNER_REGISTER(AutoSumText) {
    t.Field("sumText", &AutoSumText::sumText);
    t.Field("sum", &AutoSumText::sum);
    t.Method("AddValue", &AutoSumText::AddValue);
    t.Method("resetValue", &AutoSumText::resetValue);
}

void AutoSumText::Start() { ShowSum(); }

void AutoSumText::AddValue(float value) {
    sum += value;
    ShowSum();
}

void AutoSumText::resetValue() { sum = 0; }

void AutoSumText::ShowSum() { SetText(sumText, engine::FormatFixed(sum, 1), *this); }

} // namespace store
