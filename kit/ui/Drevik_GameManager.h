#pragma once
// Drevik_GameManager: the horror kit's HUD and control-lock hub, on the kit manager object
// ("GAMEMANAGER"). It pauses and resumes (time scale, greyscale, blur of the player's cameras),
// opens the inventory screen, locks and frees the player's controls and the cursor, shows
// notifications, hints, examine texts, key prompts, the light gauge and the save notice, shows the
// death screen, and leaves the scene through the loading scene.
//
// Partners that later parts of the kit bring (the save handler, the inventory, the interaction
// manager, the item switcher, the examine manager, the player functions) are each skipped on
// their own while absent, logged once; the rest of an operation runs.
#include <set>
#include <string>
#include <vector>

#include "kit/core/Singleton.h"
#include "kit/interaction/MessageTip.h"
#include "platform/input/KeyCode.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace engine {
class ColorGrading;
class Image;
class Slider;
class Sprite;
class Text;
} // namespace engine

namespace Corvane {

namespace Configuration {
class ConfigHandler;
class InputController;
} // namespace Configuration

class HealthManager;
class ScriptManager;
class UIFade;

enum class hideType { Interact = 0, Grab = 1, Examine = 2 };


class Drevik_GameManager : public engine::Behaviour, public Singleton<Drevik_GameManager> {
    CORNER_COMPONENT(Drevik_GameManager, engine::Behaviour)
public:
    using GO = engine::Ref<engine::GameObject>;

    engine::Ref<Configuration::ConfigHandler> configHandler;
    engine::Ref<engine::ColorGrading> colorGrading;
    GO Player;
    std::string m_sceneLoader = "KitLoading";
    engine::Ref<Configuration::InputController> inputManager;
    engine::Ref<ScriptManager> scriptManager;
    engine::Ref<HealthManager> healthManager;
    bool m_ShowCursor = false;

    GO PauseGamePanel, MainGamePanel, PlayerDeadPanel, TabButtonPanel;
    engine::KeyCode ShowPauseMenuKey = engine::KeyCode::Escape;
    bool reallyPause = true;
    bool useGreyscale = true;
    float greyscaleFadeSpeed = 3;
    bool greyscale = false, greyscaleIn = false, greyscaleOut = false;
    bool isPaused = false;

    GO PaperTextUI;
    engine::Ref<engine::Text> PaperReadText;
    GO LightPercentagle;
    engine::Ref<engine::Sprite> defaultIcon;
    engine::Ref<engine::Slider> lightSlider;
    engine::Ref<engine::Image> lightBackground;
    engine::Ref<engine::Slider> ValveSlider;

    GO NotificationsPanel, SaveNotification, NotificationPanel, NotificationPrefab;
    engine::Ref<engine::Sprite> WarningSprite;
    float saveFadeSpeed = 3;
    std::vector<GO> Notifications;
    std::vector<GO> PickupMessages;

    GO ExamineNotification, HintNotification, HintMessages, HintTipsPanel, HintTipPrefab;
    engine::Ref<engine::Text> HintText, ExamineTxt;

    GO Crosshair;
    engine::Ref<engine::Text> HealthText;
    GO AmmoUI;
    engine::Ref<engine::Text> BulletsText, MagazinesText;

    GO InteractUI, InteractInfoUI, KeyboardButton1, KeyboardButton2;
    GO DownExamineUI, ExamineButton1, ExamineButton2, ExamineButton3, ExamineButton4;
    GO DownGrabUI, GrabButton1, GrabButton2, GrabButton3;
    engine::Ref<engine::Sprite> DefaultSprite;

    bool isHeld = false, canGrab = false, isGrabbed = false, isExamining = false,
         isLocked = false;
    engine::KeyCode UseKey = engine::KeyCode::E, GrabKey = engine::KeyCode::Mouse0,
                    ThrowKey = engine::KeyCode::Mouse1, RotateKey = engine::KeyCode::Mouse2,
                    CursorKey = engine::KeyCode::Mouse1, InventoryKey = engine::KeyCode::Tab;
    bool playerLocked = false;
    int oldBlurLevel = 0;
    bool uiInteractive = true;
    bool isOverlapping = false, isPressed = false, antiSpam = false;
    bool ConfigError = false;

    void Awake() override;
    void Start() override;
    void Update() override;

    void LockPlayerControls(bool Controller, bool Interact, bool CursorVisible, int BlurLevel = 0,
                            bool BlurEnable = false, bool ResetBlur = false,
                            int ForceLockLevel = 0);
    void ShowCursor(bool state);
    void SetBlur(bool Enable, int BlurLevel, bool Reset = false);
    void ShowInventory();
    void Unpause();
    void GreyscaleScreen(bool Greyscale);
    void UIPreventOverlap(bool State) { isOverlapping = State; }

    void AddPickupMessage(const std::string& itemName);
    void AddMessage(const std::string& message);
    void AddSingleMessage(const std::string& message, const std::string& id);
    void WarningMessage(const std::string& warning);
    void ShowExamineText(const std::string& text);
    void HideExamine();
    void ShowHint(const std::string& hint, float time, const std::vector<MessageTip>& messageTips);
    void ShowHintText(const std::string& hint) { ShowHint(hint, 3, {}); }
    void ShowLightPercentagle(float start, bool fadeIn, engine::Sprite* icon);
    void UpdateLightPercent(float value);
    static float PercentToValue(float value) { return value > 1 ? value / 100 : value; }
    void NewValveSlider(float start, float time);
    void MoveValveSlide(float end, float time);
    void DisableValveSlider();
    void ShowSaveNotification(float time);
    void ShowInteractSprite(int Row, const std::string& KeyName, engine::KeyCode Key);
    void ShowInteractInfo(const std::string& info);
    void ShowExamineSprites(bool btn1, bool btn2, bool btn3, bool btn4,
                            const std::string& PutDownText = "Put Down",
                            const std::string& UseText = "Use");
    void ShowExamineSprites(engine::KeyCode ExamineKey, const std::string& ExamineText);
    void ShowGrabSprites();
    void HideSprites(hideType type);
    void ShowDeadPanel();
    void ChangeScene(const std::string& SceneName);
    void LoadNextScene(const std::string& scene);
    void Retry();
    // A button's way to LoadScene(scene, false): through the loading scene, fresh.
    void LoadSceneByName(const std::string& scene);

    // Prompt helpers.
    bool CheckController() const;
    static bool IsMouseKey(engine::KeyCode key);
    engine::Sprite* GetKeySprite(engine::KeyCode key) const;
    void SetKey(engine::GameObject* KeyObject, engine::KeyCode Key, const std::string& customName = "");

    // What is missing of the later partners, logged once each.
    void MissingPartner(const char* what);

private:
    void handlePauseKey();
    void handleInventoryKey();
    void applyPause();
    void readVolume();
    void refreshKeys();
    void trimNotifications();
    void greyscaleStep();
    void addNotification(const std::string& text, engine::Sprite* icon, const std::string& id);
    void setPanel(const GO& panel, bool on);
    void hidePromptRows();
    engine::Sequence AntiSpam();
    engine::Sequence LoadScene(std::string scene, bool LoadSceneData);
    engine::Sequence SaveNotificationFade(float time);
    engine::Sequence HintFadeDone(engine::Ref<UIFade> fade);
    engine::Sequence ValveMove(float end, float time);

    std::set<std::string> missingLogged_;
    std::string volumeWarned_;
    engine::Ref<UIFade> examineFade_;
    float lightVelocity_ = 0;
};

} // namespace Corvane
