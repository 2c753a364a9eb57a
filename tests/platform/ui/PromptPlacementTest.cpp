// A prompt below the crosshair steps down out of the way of the sign it is offered for, and
// never rises over the crosshair, on a canvas scaled from 1280x720 at two screen sizes.
#include "platform/ui/PromptPlacement.h"

#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "tests/platform/ui/UiFixture.h"

using namespace engine;

namespace {

class PromptPlacementTest : public corner::test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        GameObject* cam = GameObject::Create("Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<Camera>();
        camera->fieldOfView = 60;
        GameObject* canvasObject = MakeCanvas("Canvas");
        auto* canvas = canvasObject->GetComponent<Canvas>();
        canvas->uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
        canvas->referenceResolution = {1280, 720};
        canvas->screenMatchMode = CanvasScreenMatchMode::Expand;
        GameObject* promptObject = GameObject::Create("Prompt");
        promptObject->SetActive(false);
        promptObject->transform().SetParent(&canvasObject->transform(), false);
        auto& rt = RectTransform::Of(*promptObject);
        rt.anchorMin = rt.anchorMax = {0.5f, 0};
        rt.pivot = {0.5f, 0};
        rt.anchoredPosition = {0, 215};
        rt.sizeDelta = {300, 64};
        prompt = promptObject->AddComponent<PromptPlacement>();
        sign = GameObject::Create("Sign");
        sign->AddComponent<MeshRenderer>(); // a unit cube
        prompt->clearOf.push_back(Ref<GameObject>(sign));
        promptObject->SetActive(true);
    }

    // The sign 5 units ahead, `height` tall and thin, its lower edge `bottomRows` canvas rows
    // above the bottom of a 720-row canvas (the camera's focal length is 360 / tan 30 rows).
    void SignWithBottomAt(float bottomRows, float height = 0.5f) {
        const float focal = 360.0f / std::tan(30.0f * Mathf::Deg2Rad);
        const float bottom = (bottomRows - 360.0f) * 5.0f / focal;
        sign->transform().SetPosition({0, bottom + height / 2, 5});
        sign->transform().SetLocalScale({1.2f, height, 0.0001f});
    }
    float PromptY() const { return RectTransform::Of(prompt->gameObject()).anchoredPosition.y; }

    Camera* camera = nullptr;
    PromptPlacement* prompt = nullptr;
    GameObject* sign = nullptr;
};

TEST_F(PromptPlacementTest, StepsDownBelowTheSignAndBackAtBothScreenSizes) {
    struct Case {
        const char* what;
        float signBottom; // canvas rows
        bool signShown;
        float expected;   // the prompt's bottom edge, canvas rows
    };
    const Case cases[] = {
        {"a far sign, well above the prompt's row", 330, true, 215},
        {"its lower edge just clear of the prompt's top and gap", 215 + 64 + 12, true, 215},
        {"a near sign reaching down over the row", 250, true, 250 - 12 - 64},
        {"closer still", 120, true, 120 - 12 - 64},
        {"down to the bottom edge: as low as it may go", 30, true, 8},
        {"the sign put away: back home", 120, false, 215},
        {"a sign above the crosshair leaves it home", 400, true, 215},
    };
    for (auto [width, height] : {std::pair{1280, 720}, std::pair{640, 360}}) {
        Screen::SetSize(width, height);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(width));
            SignWithBottomAt(c.signBottom);
            sign->SetActive(c.signShown);
            Frames(1);
            EXPECT_NEAR(PromptY(), c.expected, 0.5f);
        }
    }
}

TEST_F(PromptPlacementTest, NeverOverTheCrosshairAndASignAroundTheCameraSendsItDown) {
    // A prompt placed high by its scene stays below the crosshair and its gap.
    RectTransform::Of(prompt->gameObject()).anchoredPosition.y = 330;
    prompt->Awake();
    sign->SetActive(false);
    Frames(1);
    EXPECT_NEAR(PromptY(), 360 - 12 - 64, 0.5f);
    // A sign so close it reaches behind the camera covers the screen's edges.
    sign->SetActive(true);
    sign->transform().SetPosition({0, 0, 0.2f});
    sign->transform().SetLocalScale({4, 4, 1});
    Frames(1);
    EXPECT_NEAR(PromptY(), 8, 0.5f);
    // Behind the camera entirely it is not in the way.
    sign->transform().SetPosition({0, 0, -5});
    Frames(1);
    EXPECT_NEAR(PromptY(), 360 - 12 - 64, 0.5f);
}

} // namespace
