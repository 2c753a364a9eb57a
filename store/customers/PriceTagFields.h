#pragma once
// Registration of a product price-tag handler: the shared fields, the slider under the product's
// own name. Included by the handlers' source files only.
#include "platform/object/Reflect.h"
#include "store/customers/PriceTagHandler.h"

namespace store {

template <class Handler> void RegisterPriceTagFields(engine::TypeBuilder<Handler>& t) {
    t.Field("button",
            static_cast<engine::Ref<engine::GameObject> Handler::*>(&PriceTagHandler::button));
    t.Field(Handler::SliderFieldName,
            static_cast<engine::Ref<engine::Slider> Handler::*>(&PriceTagHandler::slider));
    t.Field("raycastDistance", static_cast<float Handler::*>(&PriceTagHandler::raycastDistance));
    t.Method("OnButtonClicked", &Handler::OnButtonClicked);
}

} // namespace store
