// The game manager's messages and prompts: notifications, hints with key tips, the examine
// caption, the interact/examine/grab prompt rows, the light gauge, the valve slider and the
// save notification.
#include <algorithm>

#include "kit/config/InputController.h"
#include "kit/ui/Drevik_GameManager.h"
#include "kit/ui/HintMessageKey.h"
#include "kit/ui/Notification.h"
#include "kit/ui/UIFade.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Vector2.h"
#include "platform/input/KeyCode.h"
#include "platform/object/Time.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/Assets.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace Corvane {

namespace {

// Passes a null object through as a null result, so callers such as ShowInteractInfo can hand over
// an unset reference and test only the returned text.
engine::Text* textOf(engine::GameObject* go) {
    return go ? go->GetComponentInChildren<engine::Text>(true) : nullptr;
}

} // namespace

// Shared path behind pickup, plain, single and warning messages. Each call instantiates a new line
// under NotificationPanel. With the prefab or the panel unset, the message is dropped without a
// log entry.
void Drevik_GameManager::addNotification(const std::string& text, engine::Sprite* icon,
                                         const std::string& id) {
    if (!NotificationPrefab || !NotificationPanel) return;
    engine::GameObject* line =
        engine::Instantiate(*NotificationPrefab, &NotificationPanel->transform());
    line->SetActive(true);
    // Recorded before the Notification lookup, so a prefab that lacks that component still leaves
    // its line in the list. That is why AddSingleMessage checks for the component on each entry.
    Notifications.emplace_back(line);
    if (auto* n = line->GetComponent<Notification>()) {
        n->id = id;
        n->SetMessage(text, 3, icon, true);
    }
}

void Drevik_GameManager::AddPickupMessage(const std::string& itemName) {
    addNotification(engine::Format("Picked up {0}", itemName), nullptr, "");
}

void Drevik_GameManager::AddMessage(const std::string& message) {
    addNotification(message, nullptr, "");
}

void Drevik_GameManager::AddSingleMessage(const std::string& message, const std::string& id) {
    engine::Log::Info("Single MSG");
    int same = 0;
    for (auto& line : Notifications)
        if (line)
            if (auto* n = line->GetComponent<Notification>(); n && n->id == id) ++same;
    (void)same; // counted as the kit always has; a line is added either way
    addNotification(message, nullptr, id);
    // Runs after the new line was added, so the logged ids include the one just passed in.
    for (auto& line : Notifications)
        if (line)
            if (auto* n = line->GetComponent<Notification>()) engine::Log::Info(n->id);
}

void Drevik_GameManager::WarningMessage(const std::string& warning) {
    addNotification(warning, WarningSprite.get(), "");
}

// The caption has no duration of its own: it is started with FadeOutAfter::Bool, and HideExamine
// sets the fadeOut flag on the fader kept in examineFade_. The text is written before the object
// is activated, so an old caption does not appear first.
void Drevik_GameManager::ShowExamineText(const std::string& text) {
    if (!ExamineNotification) return;
    if (ExamineTxt) ExamineTxt->text = text;
    ExamineNotification->SetActive(true);
    UIFade* fade = UIFade::CreateInstance(*ExamineNotification, "[UIFader] ExamineNotification");
    fade->ResetGraphicsColor(0);
    fade->ImageTextAlpha(0.8f, 1.0f);
    fade->FadeInOut(1.0f, 1.2f, 3.0f, 0, false, DisableTypeAfter::Disable, FadeOutAfter::Bool);
    examineFade_ = fade;
}

// Does nothing when no caption has been shown yet, because examineFade_ is then still empty.
void Drevik_GameManager::HideExamine() {
    if (examineFade_) examineFade_->fadeOut = true;
}

// These three buttons are the ones GetKeySprite has pictures for. Any other key, further mouse
// buttons included, is drawn as a key cap with its name, so extend both methods together.
bool Drevik_GameManager::IsMouseKey(engine::KeyCode key) {
    return key == engine::KeyCode::Mouse0 || key == engine::KeyCode::Mouse1 ||
           key == engine::KeyCode::Mouse2;
}

engine::Sprite* Drevik_GameManager::GetKeySprite(engine::KeyCode key) const {
    const char* file = key == engine::KeyCode::Mouse0   ? "sprites/kit/mouse_left.png"
                       : key == engine::KeyCode::Mouse1 ? "sprites/kit/mouse_right.png"
                       : key == engine::KeyCode::Mouse2 ? "sprites/kit/mouse_middle.png"
                                                        : nullptr;
    // DefaultSprite is the fallback both for keys without a picture and for a picture that fails
    // to load. The load error is not reported, and the result is null if DefaultSprite is unset.
    if (!file) return DefaultSprite.get();
    std::string error;
    engine::Sprite* sprite = engine::Assets::Load<engine::Sprite>(file, error);
    return sprite ? sprite : DefaultSprite.get();
}

bool Drevik_GameManager::CheckController() const { return inputManager && inputManager->HasInputs(); }

// A custom name takes precedence over the mouse picture. With RotateKey at Mouse2 and no name, the
// prompt shows the middle-button sprite and no text; with GrabKey at Mouse0 and the name "Put
// Down", it shows DefaultSprite with that label.
void Drevik_GameManager::SetKey(engine::GameObject* KeyObject, engine::KeyCode Key,
                                const std::string& customName) {
    if (!KeyObject) return;
    KeyObject->SetActive(true);
    // A prompt is a key cap (an image) with the key's name beside it, or a mouse sprite.
    auto* image = KeyObject->GetComponentInChildren<engine::Image>(true);
    engine::Text* text = textOf(KeyObject);
    if (IsMouseKey(Key) && customName.empty()) {
        if (image) image->sprite = GetKeySprite(Key);
        // The same prompt object is reused for different keys, so a name left from an earlier call
        // has to be cleared beside a mouse sprite.
        if (text) text->text.clear();
    } else {
        if (image) image->sprite = DefaultSprite;
        if (text) text->text = customName.empty() ? engine::KeyCodeName(Key) : customName;
    }
}

void Drevik_GameManager::ShowHint(const std::string& hint, float time,
                                  const std::vector<MessageTip>& messageTips) {
    if (HintText) HintText->text = hint;
    // The tip lines of the previous hint may still exist when a new hint arrives, so they are
    // destroyed before the list is refilled.
    for (auto& tip : PickupMessages)
        if (tip) engine::Destroy(tip.get());
    PickupMessages.clear();
    for (const MessageTip& tip : messageTips) {
        // Without the prefab or its panel no tip can be built, so the loop ends, but the hint text
        // below is still shown.
        if (!HintTipPrefab || !HintTipsPanel) break;
        engine::GameObject* line = engine::Instantiate(*HintTipPrefab, &HintTipsPanel->transform());
        line->SetActive(true);
        PickupMessages.emplace_back(line);
        auto* keyTip = line->GetComponent<HintMessageKey>();
        if (!keyTip) continue;
        if (keyTip->MessageText) keyTip->MessageText->text = tip.KeyMessage;
        // Without an input manager the key becomes None, which is not a mouse key, so the tip uses
        // its NormalKey side.
        const engine::KeyCode key =
            inputManager ? inputManager->GetInput(tip.InputString) : engine::KeyCode::None;
        const bool mouse = IsMouseKey(key);
        if (keyTip->MouseKey) {
            keyTip->MouseKey->SetActive(mouse);
            if (mouse)
                if (auto* img = keyTip->MouseKey->GetComponentInChildren<engine::Image>(true))
                    img->sprite = GetKeySprite(key);
        }
        if (keyTip->NormalKey) {
            keyTip->NormalKey->SetActive(!mouse);
            if (engine::Text* t = textOf(keyTip->NormalKey.get()); t && !mouse)
                t->text = engine::KeyCodeName(key);
        }
    }
    setPanel(HintMessages, true);
    if (!HintNotification) return;
    UIFade* fade = UIFade::CreateInstance(*HintNotification, "[UIFader] HintNotification");
    fade->ResetGraphicsColor(0);
    fade->ImageTextAlpha(0.8f, 1.0f);
    fade->FadeInOut(1.0f, 1.2f, 2.5f, time, false, DisableTypeAfter::Disable, FadeOutAfter::Time);
    StartSequence(HintFadeDone(fade));
}

// Takes the reference by value because the sequence outlives the ShowHint call that started it.
// The wait ends when the fade completes or when the fader itself is gone, and the tip lines are
// then destroyed.
engine::Sequence Drevik_GameManager::HintFadeDone(engine::Ref<UIFade> fade) {
    co_await engine::WaitUntil([fade] { return !fade || fade->fadeCompleted; });
    for (auto& tip : PickupMessages)
        if (tip) engine::Destroy(tip.get());
    PickupMessages.clear();
}

// Accepts a fraction or a percentage: PercentToValue turns 75 into 0.75, leaves 0.6 alone and
// reads 1 as full. A null icon selects defaultIcon.
void Drevik_GameManager::ShowLightPercentagle(float start, bool fadeIn, engine::Sprite* icon) {
    if (!LightPercentagle) return;
    UIFade* fade = UIFade::CreateInstance(*LightPercentagle, "[UIFader] LightPercentagle");
    if (auto* img = LightPercentagle->GetComponentInChildren<engine::Image>(true))
        img->sprite = icon ? icon : defaultIcon.get();
    if (lightSlider) lightSlider->SetValue(PercentToValue(start));
    if (lightBackground)
        fade->SetFadeValues({{&lightBackground->gameObject(), 0.7f}});
    fade->FadeInOut(1.0f, 1.5f, 3.0f, 0, false, DisableTypeAfter::Disable, FadeOutAfter::Bool);
    // With fadeIn false the fade-out flag is raised right away; with true the gauge stays until
    // something else sets the flag.
    fade->fadeOut = !fadeIn;
}

// Moves the slider only part of the way per call, so it has to be called repeatedly to reach the
// target. lightVelocity_ carries the smoothing speed from one call to the next, and the smoothing
// time is five frame lengths.
void Drevik_GameManager::UpdateLightPercent(float value) {
    if (!lightSlider) return;
    const float target = PercentToValue(value);
    const float dt = engine::Time::deltaTime();
    lightSlider->SetValue(engine::Mathf::SmoothDamp(lightSlider->value(), target, lightVelocity_,
                                                    dt * 5, std::numeric_limits<float>::infinity(), dt));
}

// The start value goes to the slider as given, without the percentage conversion the light gauge
// uses.
void Drevik_GameManager::NewValveSlider(float start, float time) {
    if (!ValveSlider) return;
    ValveSlider->gameObject().SetActive(true);
    ValveSlider->SetValue(start);
    (void)time;
}

void Drevik_GameManager::MoveValveSlide(float end, float time) {
    if (ValveSlider) StartSequence(ValveMove(end, time));
}

engine::Sequence Drevik_GameManager::ValveMove(float end, float time) {
    const float from = ValveSlider ? ValveSlider->value() : 0.0f;
    float t = 0;
    while (ValveSlider && t < 1) {
        // t is the finished share of the move. From 0.2 to 1.0 over 2 seconds, a frame of 0.5
        // seconds gives t = 0.25 and a value of 0.4. The cap at 1 prevents overshoot, and a time
        // of zero or less jumps to the end in one step.
        t = time > 0 ? std::min(1.0f, t + engine::Time::deltaTime() / time) : 1.0f;
        ValveSlider->SetValue(from + (end - from) * t);
        co_await engine::NextFrame();
    }
}

void Drevik_GameManager::DisableValveSlider() {
    if (ValveSlider) ValveSlider->gameObject().SetActive(false);
}

void Drevik_GameManager::ShowSaveNotification(float time) {
    if (SaveNotification) StartSequence(SaveNotificationFade(time));
}

engine::Sequence Drevik_GameManager::SaveNotificationFade(float time) {
    SaveNotification->SetActive(true);
    auto* group = SaveNotification->GetComponent<engine::CanvasGroup>();
    if (!group) group = SaveNotification->AddComponent<engine::CanvasGroup>();
    group->alpha = 0;
    // SaveNotification is tested before group on each pass, since group is a plain pointer to a
    // component of that object, which may go away between frames. With a fixed step of 0.02 and a
    // speed of 3, alpha grows by 0.06 per frame and passes 0.95 on the sixteenth.
    while (SaveNotification && group->alpha < 0.95f) {
        group->alpha += engine::Time::fixedDeltaTime() * saveFadeSpeed;
        co_await engine::NextFrame();
    }
    // Real time keeps the notice from hanging on screen while the game's time scale is stopped.
    co_await engine::WaitForSecondsRealtime(time);
    while (SaveNotification && group->alpha > 0) {
        group->alpha = std::max(0.0f, group->alpha - engine::Time::fixedDeltaTime() * saveFadeSpeed);
        co_await engine::NextFrame();
    }
    if (SaveNotification) SaveNotification->SetActive(false);
}

// Row 1 selects the first button and any other number the second. An empty KeyName lets SetKey
// choose the key's own name or mouse sprite.
void Drevik_GameManager::ShowInteractSprite(int Row, const std::string& KeyName, engine::KeyCode Key) {
    setPanel(InteractUI, true);
    SetKey(Row == 1 ? KeyboardButton1.get() : KeyboardButton2.get(), Key, KeyName);
}

void Drevik_GameManager::ShowInteractInfo(const std::string& info) {
    setPanel(InteractUI, true);
    setPanel(InteractInfoUI, true);
    if (engine::Text* t = textOf(InteractInfoUI.get())) t->text = info;
}

// A false flag leaves its button untouched and does not hide it. The two text arguments label only
// the first two buttons.
void Drevik_GameManager::ShowExamineSprites(bool btn1, bool btn2, bool btn3, bool btn4,
                                            const std::string& PutDownText,
                                            const std::string& UseText) {
    if (btn1) SetKey(ExamineButton1.get(), GrabKey, PutDownText);
    if (btn2) SetKey(ExamineButton2.get(), UseKey, UseText);
    if (btn3) SetKey(ExamineButton3.get(), RotateKey);
    if (btn4) SetKey(ExamineButton4.get(), CursorKey);
    setPanel(DownExamineUI, true);
}

void Drevik_GameManager::ShowExamineSprites(engine::KeyCode ExamineKey, const std::string& ExamineText) {
    SetKey(ExamineButton1.get(), ExamineKey, ExamineText);
    setPanel(DownExamineUI, true);
}

void Drevik_GameManager::ShowGrabSprites() {
    SetKey(GrabButton1.get(), GrabKey);
    SetKey(GrabButton2.get(), RotateKey);
    SetKey(GrabButton3.get(), ThrowKey);
    setPanel(DownGrabUI, true);
}

// Interact switches its rows off one by one, so a later ShowInteractSprite brings back just the
// row it sets. Grab and Examine hide only the panel, and their buttons keep their own active
// state.
void Drevik_GameManager::HideSprites(hideType type) {
    switch (type) {
    case hideType::Interact:
        setPanel(KeyboardButton1, false);
        setPanel(KeyboardButton2, false);
        setPanel(InteractInfoUI, false);
        setPanel(InteractUI, false);
        break;
    case hideType::Grab:
        setPanel(DownGrabUI, false);
        break;
    case hideType::Examine:
        setPanel(DownExamineUI, false);
        break;
    }
}

} // namespace Corvane
