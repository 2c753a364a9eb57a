#pragma once
// A live scene with helpers to build UI in code and to drive the pointer through Input, so
// every test goes through the real event system.
#include "platform/app/Screen.h"
#include "platform/input/Input.h"
#include "platform/ui/touch/TouchControls.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

namespace corner::test {

class UiFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Screen::Reset(); // 1280x720
        engine::TouchControls::SetVisible(false);
    }
    void TearDown() override {
        engine::TouchControls::SetVisible(false);
        engine::Screen::Reset();
        EngineFixture::TearDown();
    }

    engine::GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
        return go;
    }

    // A child whose rect is `pixels` (x, y from the bottom-left) under a canvas of scale 1.
    template <class G = engine::Image>
    engine::GameObject* MakeElement(const std::string& name, engine::GameObject* parent,
                                    engine::Rect pixels) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform().SetParent(&parent->transform(), false);
        auto& rt = engine::RectTransform::Of(*go);
        rt.anchorMin = rt.anchorMax = rt.pivot = engine::Vector2(0, 0);
        rt.anchoredPosition = pixels.position();
        rt.sizeDelta = pixels.size();
        if constexpr (!std::is_same_v<G, void>) go->AddComponent<G>();
        return go;
    }

    void PointerTo(engine::Vector2 p) {
        engine::Input::QueueMousePosition(p);
        Frames(1);
    }
    void Press(engine::Vector2 p) {
        engine::Input::QueueMousePosition(p);
        engine::Input::QueueMouseButtonDown(0);
        Frames(1);
    }
    void Release(engine::Vector2 p) {
        engine::Input::QueueMousePosition(p);
        engine::Input::QueueMouseButtonUp(0);
        Frames(1);
    }
    void Click(engine::Vector2 p) {
        engine::EventSystem::QueueClick(p);
        Frames(2);
    }
};

} // namespace corner::test
