/*
 * Keeps the widget references of one settings screen beside the plain values chosen in them. A
 * dropdown has an int level and a bool changed flag next to it, one handler per dropdown takes in
 * a selection, and the Apply methods receive no setting values as arguments, so they depend on
 * this shared state. Other methods fill the lists, load and serialize the settings, and convert
 * between list positions and platform numbers. The engine drives the screen through the four
 * Behaviour overrides.
 */
#pragma once
// The kit's options screen: general settings (volume, look sensitivity), graphics settings (quality
// preset, the nine quality dropdowns, shadow distance, resolution, full screen, four effects) and
// the controls page, whose key rows belong to the InputController. Shows the stored settings when
// the scene starts (applying them too in play scenes) and stores them when the player applies.
#include <string>
#include <vector>

#include "kit/config/GraphicScriptable.h"
#include "platform/app/Screen.h"
#include "platform/object/Component.h"

namespace engine {
// Forward declarations are enough because the widgets appear here only as Ref targets and
// pointers; a source file that calls their members has to include their headers itself.
class Button;
class Dropdown;
class GameObject;
class Slider;
class Text;
class Toggle;
} // namespace engine

namespace Corvane::Configuration {

class ConfigHandler;
class InputController;

class UICustomOptions : public engine::Behaviour {
    CORNER_COMPONENT(UICustomOptions, engine::Behaviour)
public:
    engine::Ref<ConfigHandler> configHandler;
    engine::Ref<InputController> inputController;
    // The camera object whose Grain, Bloom, MotionBlur and AmbientOcclusion effects the four
    // toggles switch; may be absent.
    engine::Ref<engine::GameObject> postProcessing;
    engine::Ref<GraphicScriptable> graphicSettings;

    engine::Ref<engine::GameObject> DuplicateInputGo;
    engine::Ref<engine::Button> ApplyButton;
    engine::Ref<engine::Button> BackButton;

    // The sliders have no level field, changed flag or handler in this class, so their current
    // value lives in the widget alone.
    engine::Ref<engine::Slider> VolumeSlider;
    engine::Ref<engine::Slider> SensitivitySlider;
    engine::Ref<engine::Slider> ShadowDistanceSlider;
    engine::Ref<engine::Text> shadowDistanceText;

    engine::Ref<engine::Toggle> GrainToggle;
    engine::Ref<engine::Toggle> BloomToggle;
    engine::Ref<engine::Toggle> MotionBlurToggle;
    engine::Ref<engine::Toggle> AmbientOccToggle;
    engine::Ref<engine::Toggle> FullscreenToggle;

    // From here to ShadowProjecionDropdown the members come in threes: the widget, its level and
    // its changed flag. A new dropdown needs all three and a handler of its own.
    engine::Ref<engine::Dropdown> ResolutionDropdown;
    int ResolutionLevel = 0;
    bool resChanged = false;
    engine::Ref<engine::Dropdown> QualityDropdown;
    int QualityLevel = 0;
    bool qChanged = false;
    engine::Ref<engine::Dropdown> AntialiasingDropdown;
    int AntialiasingLevel = 0;
    bool antiaChanged = false;
    engine::Ref<engine::Dropdown> AnisotropicDropdown;
    int AnisotropicLevel = 0;
    bool anisoChanged = false;
    engine::Ref<engine::Dropdown> TextureQualityDropdown;
    int TextureQualityLevel = 0;
    bool tqChanged = false;
    engine::Ref<engine::Dropdown> BlendWeightsDropdown;
    int BlendWeightsLevel = 0;
    bool bwChanged = false;
    engine::Ref<engine::Dropdown> VSyncDropdown;
    int VSyncLevel = 0;
    bool vsyncChanged = false;
    engine::Ref<engine::Dropdown> ShadowResolutionDropdown;
    int ShadowResolutionLevel = 0;
    bool swResChanged = false;
    engine::Ref<engine::Dropdown> ShadowQualityDropdown;
    int ShadowQualityLevel = 0;
    bool swQChanged = false;
    engine::Ref<engine::Dropdown> ShadowCascadesDropdown;
    int ShadowCascadesLevel = 0;
    bool swCasChanged = false;
    engine::Ref<engine::Dropdown> ShadowProjecionDropdown;
    int ShadowProjecionLevel = 0;
    bool swProjChanged = false;

    bool fullscreenChanged = false;
    bool fullscreen = false;
    std::string RewriteKeycode;
    bool custom = false;
    bool isLoaded = false;
    std::vector<engine::Resolution> Resolutions;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Buttons.
    void ApplyAllSettings();
    void ApplyGeneral();
    void ApplyGraphic(bool Serialize);
    void ApplyControls();
    void Rewrite();
    void BackRewrite();

    // Dropdown and toggle handlers.
    void OnResolutionDropdownChange(engine::Dropdown* dropdown);
    void OnQualityDropdownChange(engine::Dropdown* dropdown);
    void OnAntialiasingDropdownChange(engine::Dropdown* dropdown);
    void OnAnisotropicDropdownChange(engine::Dropdown* dropdown);
    void OnTextureQualityDropdownChange(engine::Dropdown* dropdown);
    void OnBlendWeightsDropdownChange(engine::Dropdown* dropdown);
    void OnVSyncDropdownChange(engine::Dropdown* dropdown);
    void OnShadowResolutionDropdownChange(engine::Dropdown* dropdown);
    void OnShadowQualityDropdownChange(engine::Dropdown* dropdown);
    void OnShadowCascadesDropdownChange(engine::Dropdown* dropdown);
    void OnShadowProjecionDropdownChange(engine::Dropdown* dropdown);
    // The only handler that takes a Toggle. The four effect toggles have neither a handler nor a
    // changed flag here, so their state has to be read from the widgets.
    void OnFullscreenChange(engine::Toggle* toggle);

    void SetResolutions();
    int GetCurrentResolution() const;
    void SetQualities();
    // Being const, it can work out a level from the current state but cannot store it in
    // QualityLevel; that is left to the caller.
    int GetCustomQuality() const;
    void UpdateOptions(bool Apply);
    void SetDropdownListeners();
    void SetGraphicSettings(int GraphicLevel);
    void SerializeGraphic();
    void DeserializeSettings(bool Apply);

    // Dropdown index → platform value, and back (the options menu's conversion table).
    static int ConvertAALevel(int index);
    // Each of these four conversions has a reverse among the DD functions below. Change both
    // directions together, or a stored value would come back as a different list entry.
    static int ConvertTQLevel(int index);
    static int ConvertBWLevel(int index);
    static int ConvertSCLevel(int index);
    static int DDAntialiasingLevel(int samples);
    static int DDTextureQuality(int limit);
    static int DDBlendWeightsLevel(int bones);
    static int DDSCascadesLevel(int cascades);

private:
    // False as soon as either reference is unset. It does not look at graphicSettings or
    // postProcessing, so those need their own check before use.
    bool ready() const { return configHandler && inputController; }
    bool inPlayScene() const;
    // Keeps the id together with its dropdown, because the number alone does not tell which widget
    // it belongs to.
    struct Listener {
        engine::Ref<engine::Dropdown> dropdown;
        int id;
    };
    std::vector<Listener> listeners_;
    // Separate from listeners_ because a Listener can refer only to a Dropdown, while full screen
    // is a Toggle. It is -1 until an id is stored.
    int fullscreenListener_ = -1;
};

} // namespace Corvane::Configuration
