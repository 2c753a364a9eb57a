/*
 * Drives the in-game interface: the pause menu, inventory panel, cursor, blur, greyscale and death
 * screen, and the way out to another scene. Update refreshes the key bindings and volume, then
 * handles the pause and inventory keys, trims notifications and advances the greyscale fade. Most
 * changes of state pass through LockPlayerControls, which switches player control, mouse look,
 * cursor and blur together and respects the forced lock in playerLocked. Leaving a scene stores
 * the target in the preferences and loads the scene named by m_sceneLoader, where SceneLoader
 * picks the target up.
 */
#include "kit/ui/Drevik_GameManager.h"

#include <algorithm>

#include "kit/config/ConfigHandler.h"
#include "kit/config/InputController.h"
#include "kit/core/ScriptManager.h"
#include "kit/core/Tools.h"
#include "kit/player/HealthManager.h"
#include "kit/player/MouseLook.h"
#include "kit/player/PlayerController.h"
#include "kit/ui/FloatingIconManager.h"
#include "kit/ui/UIFade.h"
#include "platform/app/PreferencesStore.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/input/Cursor.h"
#include "platform/input/Input.h"
#include "platform/object/Time.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Blur.h"
#include "platform/render/Camera.h"
#include "platform/render/ColorGrading.h"
#include "platform/object/Reflect.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace Corvane {

CORNER_ENUM(hideType, {"Interact", hideType::Interact}, {"Grab", hideType::Grab},
            {"Examine", hideType::Examine});

CORNER_REGISTER(Drevik_GameManager) {
    t.Field("colorGrading", &Drevik_GameManager::colorGrading);
    t.Field("Player", &Drevik_GameManager::Player);
    t.Field("m_sceneLoader", &Drevik_GameManager::m_sceneLoader);
    t.Field("m_ShowCursor", &Drevik_GameManager::m_ShowCursor);
    t.Field("PauseGamePanel", &Drevik_GameManager::PauseGamePanel);
    t.Field("MainGamePanel", &Drevik_GameManager::MainGamePanel);
    t.Field("PlayerDeadPanel", &Drevik_GameManager::PlayerDeadPanel);
    t.Field("TabButtonPanel", &Drevik_GameManager::TabButtonPanel);
    t.Field("ShowPauseMenuKey", &Drevik_GameManager::ShowPauseMenuKey);
    t.Field("reallyPause", &Drevik_GameManager::reallyPause);
    t.Field("useGreyscale", &Drevik_GameManager::useGreyscale);
    t.Field("greyscaleFadeSpeed", &Drevik_GameManager::greyscaleFadeSpeed);
    t.Field("isPaused", &Drevik_GameManager::isPaused);
    t.Field("PaperTextUI", &Drevik_GameManager::PaperTextUI);
    t.Field("PaperReadText", &Drevik_GameManager::PaperReadText);
    t.Field("LightPercentagle", &Drevik_GameManager::LightPercentagle);
    t.Field("defaultIcon", &Drevik_GameManager::defaultIcon);
    t.Field("lightSlider", &Drevik_GameManager::lightSlider);
    t.Field("lightBackground", &Drevik_GameManager::lightBackground);
    t.Field("ValveSlider", &Drevik_GameManager::ValveSlider);
    t.Field("NotificationsPanel", &Drevik_GameManager::NotificationsPanel);
    t.Field("SaveNotification", &Drevik_GameManager::SaveNotification);
    t.Field("NotificationPanel", &Drevik_GameManager::NotificationPanel);
    t.Field("NotificationPrefab", &Drevik_GameManager::NotificationPrefab);
    t.Field("WarningSprite", &Drevik_GameManager::WarningSprite);
    t.Field("saveFadeSpeed", &Drevik_GameManager::saveFadeSpeed);
    t.Field("ExamineNotification", &Drevik_GameManager::ExamineNotification);
    t.Field("HintNotification", &Drevik_GameManager::HintNotification);
    t.Field("HintMessages", &Drevik_GameManager::HintMessages);
    t.Field("HintTipsPanel", &Drevik_GameManager::HintTipsPanel);
    t.Field("HintTipPrefab", &Drevik_GameManager::HintTipPrefab);
    t.Field("HintText", &Drevik_GameManager::HintText);
    t.Field("ExamineTxt", &Drevik_GameManager::ExamineTxt);
    t.Field("Crosshair", &Drevik_GameManager::Crosshair);
    t.Field("HealthText", &Drevik_GameManager::HealthText);
    t.Field("AmmoUI", &Drevik_GameManager::AmmoUI);
    t.Field("BulletsText", &Drevik_GameManager::BulletsText);
    t.Field("MagazinesText", &Drevik_GameManager::MagazinesText);
    t.Field("InteractUI", &Drevik_GameManager::InteractUI);
    t.Field("InteractInfoUI", &Drevik_GameManager::InteractInfoUI);
    t.Field("KeyboardButton1", &Drevik_GameManager::KeyboardButton1);
    t.Field("KeyboardButton2", &Drevik_GameManager::KeyboardButton2);
    t.Field("DownExamineUI", &Drevik_GameManager::DownExamineUI);
    t.Field("ExamineButton1", &Drevik_GameManager::ExamineButton1);
    t.Field("ExamineButton2", &Drevik_GameManager::ExamineButton2);
    t.Field("ExamineButton3", &Drevik_GameManager::ExamineButton3);
    t.Field("ExamineButton4", &Drevik_GameManager::ExamineButton4);
    t.Field("DownGrabUI", &Drevik_GameManager::DownGrabUI);
    t.Field("GrabButton1", &Drevik_GameManager::GrabButton1);
    t.Field("GrabButton2", &Drevik_GameManager::GrabButton2);
    t.Field("GrabButton3", &Drevik_GameManager::GrabButton3);
    t.Field("DefaultSprite", &Drevik_GameManager::DefaultSprite);
    t.Field("isLocked", &Drevik_GameManager::isLocked);
    t.Field("playerLocked", &Drevik_GameManager::playerLocked);
    t.Field("uiInteractive", &Drevik_GameManager::uiInteractive);
    t.Method("Unpause", &Drevik_GameManager::Unpause);
    t.Method("ShowInventory", &Drevik_GameManager::ShowInventory);
    t.Method("ShowDeadPanel", &Drevik_GameManager::ShowDeadPanel);
    t.Method("ChangeScene", &Drevik_GameManager::ChangeScene);
    t.Method("LoadNextScene", &Drevik_GameManager::LoadNextScene);
    t.Method("Retry", &Drevik_GameManager::Retry);
    // Data calls this "LoadScene", but it is bound to LoadSceneByName, because the real LoadScene
    // is a sequence with a second argument that has to be started.
    t.Method("LoadScene", &Drevik_GameManager::LoadSceneByName);
    t.Method("AddMessage", &Drevik_GameManager::AddMessage);
    t.Method("WarningMessage", &Drevik_GameManager::WarningMessage);
    t.Method("AddPickupMessage", &Drevik_GameManager::AddPickupMessage);
    t.Method("ShowHintText", &Drevik_GameManager::ShowHintText);
    t.Method("ShowSaveNotification", &Drevik_GameManager::ShowSaveNotification);
    t.Method("GreyscaleScreen", &Drevik_GameManager::GreyscaleScreen);
    t.Method("UIPreventOverlap", &Drevik_GameManager::UIPreventOverlap);
}

// insert reports true only for a name not yet in the set, so code that runs on every key press
// still logs each name once.
void Drevik_GameManager::MissingPartner(const char* what) {
    if (missingLogged_.insert(what).second)
        engine::Log::Info(std::string("[Drevik_GameManager] No ") + what +
                          " in this game yet; its part is skipped");
}

// Panels are optional: one that is not assigned is skipped without a log line.
void Drevik_GameManager::setPanel(const GO& panel, bool on) {
    if (panel) panel->SetActive(on);
}

void Drevik_GameManager::Awake() {
    // The health component is looked for on the topmost object above the main camera, so the
    // camera must sit somewhere under the player's root.
    if (engine::Camera* cam = Utility::Tools::MainCamera())
        healthManager = cam->transform().root()->gameObject().GetComponent<HealthManager>();
    // ScriptManager is found by position: the first child of the player's first child. Reordering
    // those children in the scene breaks the lookup, and SetBlur and the global script state then
    // have nothing to act on.
    if (Player) {
        const auto& kids = Player->transform().children();
        if (!kids.empty() && !kids.front()->children().empty())
            scriptManager =
                kids.front()->children().front()->gameObject().GetComponent<ScriptManager>();
    }
    configHandler = GetComponent<Configuration::ConfigHandler>();
    inputManager = GetComponent<Configuration::InputController>();
}

void Drevik_GameManager::Start() {
    // The main camera may have been enabled only after this object woke: look again.
    if (!healthManager)
        if (engine::Camera* cam = Utility::Tools::MainCamera())
            healthManager = cam->transform().root()->gameObject().GetComponent<HealthManager>();
    setPanel(TabButtonPanel, false);
    setPanel(SaveNotification, false);
    HideSprites(hideType::Interact);
    HideSprites(hideType::Grab);
    HideSprites(hideType::Examine);
    if (HintNotification) {
        if (UIFade* f = UIFade::FindUIFader(*HintNotification)) engine::Destroy(&f->gameObject());
        HintNotification->SetActive(false);
    }
    if (ExamineNotification) {
        if (UIFade* f = UIFade::FindUIFader(*ExamineNotification)) engine::Destroy(&f->gameObject());
        ExamineNotification->SetActive(false);
    }
    setPanel(HintMessages, false);
    // Has to come before ShowCursor, because Unpause hides the cursor through LockPlayerControls;
    // the other way round m_ShowCursor would have no effect.
    Unpause();
    ShowCursor(m_ShowCursor);
}

// Runs every frame, so a rebound key works from the next frame on. Until an input controller with
// loaded inputs is found, the keys keep the values they had.
void Drevik_GameManager::refreshKeys() {
    if (!inputManager) inputManager = Configuration::InputController::Instance();
    if (!inputManager || !inputManager->HasInputs()) return;
    UseKey = inputManager->GetInput("Use");
    GrabKey = inputManager->GetInput("Pickup");
    ThrowKey = inputManager->GetInput("Throw");
    RotateKey = inputManager->GetInput("Fire");
    CursorKey = inputManager->GetInput("Zoom");
    InventoryKey = inputManager->GetInput("Inventory");
}

// Also read every frame, so a changed setting is heard at once. Without a config handler or a
// Volume entry the current volume stays.
void Drevik_GameManager::readVolume() {
    if (!configHandler || !configHandler->ContainsSectionKey("Game", "Volume")) return;
    const std::optional<std::string> text = configHandler->Deserialize("Game", "Volume");
    float volume = 0;
    if (!text || !engine::TryParseFloat(*text, volume)) {
        // A hand-edited value: keep the current volume, and say so once for this text.
        const std::string seen = text.value_or("");
        // The last rejected text is remembered, since otherwise this warning would be logged on
        // every frame.
        if (volumeWarned_ != seen) {
            volumeWarned_ = seen;
            engine::Log::Warning("Config Error: Volume \"" + seen + "\" is not a number; the "
                                 "volume stays at " + engine::ToString(engine::AudioListener::volume()));
        }
        return;
    }
    // Values outside the range are pulled in: 1.5 gives 1 and -0.2 gives 0.
    engine::AudioListener::SetVolume(std::clamp(volume, 0.0f, 1.0f));
}

// The bindings are refreshed before the key handlers so that these test the current keys. Turning
// uiInteractive off stops both handlers, while volume, notifications and the greyscale fade carry
// on.
void Drevik_GameManager::Update() {
    // Tested first, so the hierarchy is changed only when another sibling has moved in front.
    if (transform().GetSiblingIndex() != 0) transform().SetAsFirstSibling();
    refreshKeys();
    readVolume();
    isPressed = false;
    if (uiInteractive) {
        handlePauseKey();
        handleInventoryKey();
    }
    trimNotifications();
    greyscaleStep();
}

// Toggles the pause. Presses are ignored while antiSpam is set, which lasts half a second after
// each accepted one.
void Drevik_GameManager::handlePauseKey() {
    if (!engine::Input::GetKeyDown(ShowPauseMenuKey) || isPressed || antiSpam) return;
    isPressed = true;
    StartSequence(AntiSpam());
    // Uses the old value of isPaused, hence the negation: when pausing it is still false, so true
    // is passed and the colour starts to fade out.
    if (useGreyscale) GreyscaleScreen(!isPaused);
    isPaused = !isPaused;
    // The key itself shows the pause panel (and hides the main one) as it pauses, and undoes
    // both as it resumes; the rest follows from the panel's state below.
    setPanel(PauseGamePanel, isPaused);
    setPanel(MainGamePanel, !isPaused);
    applyPause();
}

// Brings everything else in line with the pause state. The paused branch needs both the flag and a
// visible pause panel; in other cases the resume branch runs, which also closes the inventory
// panel.
void Drevik_GameManager::applyPause() {
    auto* icons = FloatingIconManager::IsInitialized() || GetComponent<FloatingIconManager>()
                      ? FloatingIconManager::Instance()
                      : nullptr;
    const bool panelShown = PauseGamePanel && PauseGamePanel->activeSelf();
    if (panelShown && isPaused) {
        setPanel(Crosshair, false);
        LockPlayerControls(false, false, true, 3, true, false, 0);
        MissingPartner("player functions (lean)");
        if (icons) icons->SetAllIconsVisible(false);
        // The time scale is touched only with reallyPause; otherwise the game keeps running behind
        // the menu.
        if (reallyPause) engine::Time::SetTimeScale(0);
    } else {
        setPanel(Crosshair, true);
        LockPlayerControls(true, true, false, 3, false, false, 0);
        MissingPartner("player functions (lean)");
        if (icons) icons->SetAllIconsVisible(true);
        setPanel(TabButtonPanel, false);
        if (reallyPause) engine::Time::SetTimeScale(1);
    }
}

// Toggles the inventory panel, except while the game is paused or isOverlapping is set. The
// notifications are shown exactly when the inventory is not.
void Drevik_GameManager::handleInventoryKey() {
    if (!engine::Input::GetKeyDown(InventoryKey) || isPaused || isOverlapping) return;
    if (!TabButtonPanel) return;
    auto* icons = GetComponent<FloatingIconManager>();
    // The new state is taken from the panel itself and not from a separate flag, so the key also
    // closes an inventory opened through ShowInventory.
    const bool open = !TabButtonPanel->activeSelf();
    TabButtonPanel->SetActive(open);
    setPanel(NotificationsPanel, !open);
    if (open) {
        setPanel(Crosshair, false);
        if (icons) icons->SetAllIconsVisible(false);
        LockPlayerControls(false, false, true, 3, true, false, 0);
        hidePromptRows();
    } else {
        setPanel(Crosshair, true);
        LockPlayerControls(true, true, false, 3, false, false, 0);
        if (icons) icons->SetAllIconsVisible(true);
    }
    MissingPartner("examine manager");
}

engine::Sequence Drevik_GameManager::AntiSpam() {
    antiSpam = true;
    // Real time is needed here: pausing can set the time scale to 0, and a scaled wait would then
    // not finish, leaving the pause key blocked and the game stuck in its menu.
    co_await engine::WaitForSecondsRealtime(0.5f);
    antiSpam = false;
}

// Destroys at most the oldest entry per frame, once there are four or more: five entries become
// four, then three a frame later. The erase also drops entries that ended elsewhere, so the list
// holds no dead references.
void Drevik_GameManager::trimNotifications() {
    if (Notifications.size() >= 4 && Notifications.front()) engine::Destroy(Notifications.front().get());
    std::erase_if(Notifications, [](const GO& n) { return !n || n->pendingDestroy(); });
}

// Saturation 1 is full colour and 0 is grey. The step is applied once per frame: with a fixed time
// step of 0.02 and a speed of 2 it is 0.04, so a full fade takes about 25 frames. Until
// GreyscaleScreen is first called, the saturation is not touched.
void Drevik_GameManager::greyscaleStep() {
    if (!greyscale || !colorGrading) return;
    const float step = engine::Time::fixedDeltaTime() * greyscaleFadeSpeed;
    if (greyscaleIn && colorGrading->saturation > 0)
        colorGrading->saturation = std::max(0.0f, colorGrading->saturation - step);
    // The fade back to colour switches itself off on the first frame that finds saturation at 1.
    // The fade to grey keeps its flag and simply has nothing left to do at 0.
    if (greyscaleOut) {
        if (colorGrading->saturation < 1) {
            colorGrading->saturation = std::min(1.0f, colorGrading->saturation + step);
        } else {
            greyscaleOut = false;
        }
    }
}

// Only picks the direction; greyscaleStep does the fading. As one flag is the opposite of the
// other, a call in the middle of a fade turns it round from the current saturation.
void Drevik_GameManager::GreyscaleScreen(bool Greyscale) {
    greyscale = true;
    greyscaleIn = Greyscale;
    greyscaleOut = !Greyscale;
}

// Visibility and lock change together: a visible cursor is free to reach the panels, a hidden one
// is held for mouse look.
void Drevik_GameManager::ShowCursor(bool state) {
    engine::Cursor::SetVisible(state);
    engine::Cursor::SetLockState(state ? engine::CursorLockMode::None : engine::CursorLockMode::Locked);
}

// BlurLevel picks the camera: 1 is the main one, 2 the arms, 3 both, and other values neither.
// Reset clears both first, so (true, 1, true) leaves only the main camera blurred whatever was on
// before.
void Drevik_GameManager::SetBlur(bool Enable, int BlurLevel, bool Reset) {
    engine::Blur* mainBlur = scriptManager ? scriptManager->MainCameraBlur.get() : nullptr;
    engine::Blur* armsBlur = scriptManager ? scriptManager->ArmsCameraBlur.get() : nullptr;
    if (Reset) {
        if (mainBlur) mainBlur->SetEnabled(false);
        if (armsBlur) armsBlur->SetEnabled(false);
    }
    if ((BlurLevel == 1 || BlurLevel == 3) && mainBlur) mainBlur->SetEnabled(Enable);
    if ((BlurLevel == 2 || BlurLevel == 3) && armsBlur) armsBlur->SetEnabled(Enable);
}

// ForceLockLevel 1 sets a lock that outlasts the call, 2 lifts it and 0 leaves it alone. While the
// lock holds, calls with 0 or 1 cannot change movement, mouse look, the script state or isLocked,
// but they still set the cursor and the blur.
void Drevik_GameManager::LockPlayerControls(bool Controller, bool Interact, bool CursorVisible,
                                            int BlurLevel, bool BlurEnable, bool ResetBlur,
                                            int ForceLockLevel) {
    (void)Interact;
    // The lock is lifted before the test below, so the same call can already give the controls
    // back.
    if (ForceLockLevel == 2) playerLocked = false;
    if (!playerLocked) {
        engine::GameObject* player = Player.get();
        if (auto* controller = player ? player->GetComponent<PlayerController>() : nullptr)
            controller->controllable = Controller;
        MissingPartner("player functions (lean)");
        if (scriptManager) scriptManager->ScriptGlobalState = Controller;
        if (engine::Camera* cam = Utility::Tools::MainCamera())
            if (auto* look = cam->GetComponent<MouseLook>()) look->SetEnabled(Controller);
        isLocked = !Controller;
        MissingPartner("interaction manager");
    }
    ShowCursor(CursorVisible);
    // Level 0 leaves the blur as it is; LoadNextScene relies on this.
    if (BlurLevel >= 1) {
        // A request to remove blur during a forced lock restores the lock's own blur instead. If
        // the lock was set with level 1 and the inventory then blurred both cameras, closing the
        // inventory clears both and turns the main one back on.
        if (BlurEnable)
            SetBlur(true, BlurLevel, ResetBlur);
        else if (playerLocked)
            SetBlur(true, oldBlurLevel, true);
        else
            SetBlur(false, BlurLevel, false);
    }
    // Comes last, so the locking call can still apply its own control values; the blur level is
    // stored for the restore above.
    if (ForceLockLevel == 1) {
        playerLocked = true;
        oldBlurLevel = BlurLevel;
    }
}

// Sets the whole unpaused state without looking at the current one, so it suits a menu button as
// well as Start, which uses it to give the scene its first state.
void Drevik_GameManager::Unpause() {
    if (auto* icons = GetComponent<FloatingIconManager>()) icons->SetAllIconsVisible(true);
    setPanel(TabButtonPanel, false);
    if (useGreyscale) GreyscaleScreen(false);
    setPanel(Crosshair, true);
    LockPlayerControls(true, true, false, 3, false, false, 0);
    setPanel(PauseGamePanel, false);
    setPanel(MainGamePanel, true);
    isPaused = false;
    if (reallyPause) engine::Time::SetTimeScale(1);
}

// Only opens the panel, so calling it twice does no harm; closing is left to the inventory key.
void Drevik_GameManager::ShowInventory() {
    setPanel(TabButtonPanel, true);
    setPanel(NotificationsPanel, false);
    setPanel(Crosshair, false);
    LockPlayerControls(false, false, true, 3, true, false, 0);
    hidePromptRows();
}

void Drevik_GameManager::hidePromptRows() {
    HideSprites(hideType::Interact);
    HideSprites(hideType::Grab);
    HideSprites(hideType::Examine);
}

// Clearing uiInteractive stops the pause and inventory keys from opening panels over the death
// screen. Unpause does not set it again.
void Drevik_GameManager::ShowDeadPanel() {
    LockPlayerControls(false, false, true, 3, true, false, 0);
    MissingPartner("item switcher");
    setPanel(PauseGamePanel, false);
    setPanel(MainGamePanel, false);
    setPanel(PlayerDeadPanel, true);
    uiInteractive = false;
}

// Loads the scene directly, without the loading screen and without writing the preferences.
void Drevik_GameManager::ChangeScene(const std::string& SceneName) {
    engine::SceneManager::LoadScene(SceneName);
}

void Drevik_GameManager::LoadNextScene(const std::string& scene) {
    MissingPartner("save handler (hand-over data and its fade panel)");
    // When not paused, the controls are taken away and the cursor hidden, with level 0 leaving the
    // blur alone. When paused, this is skipped and the cursor stays visible for the menu.
    if (!isPaused) LockPlayerControls(false, false, false, 0, false, false, 0);
    StartSequence(LoadScene(scene, false));
}

// Reloads the active scene through the loading screen with LoadGame set to 1, where the other two
// ways through LoadScene store 0.
void Drevik_GameManager::Retry() {
    MissingPartner("save handler (hand-over data and its fade panel)");
    StartSequence(LoadScene(engine::SceneManager::activeSceneName(), true));
}

void Drevik_GameManager::LoadSceneByName(const std::string& scene) {
    StartSequence(LoadScene(scene, false));
}

// The name is passed by value because the sequence suspends for a frame before using it.
engine::Sequence Drevik_GameManager::LoadScene(std::string scene, bool LoadSceneData) {
    // The save handler's fade panel is waited for here; without one nothing is fading. Its last
    // save name ("LoadSaveName") is left as it is until there is a save handler to give one.
    co_await engine::NextFrame();
    auto& prefs = engine::PreferencesStore::Current();
    prefs.SetInt("LoadGame", LoadSceneData ? 1 : 0);
    // SceneLoader reads this key in its Start, so it must be stored before the scene load below is
    // requested.
    prefs.SetString("LevelToLoad", scene);
    prefs.Save();
    engine::SceneManager::LoadScene(m_sceneLoader);
}

} // namespace Corvane
