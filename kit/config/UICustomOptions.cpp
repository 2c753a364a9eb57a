/*
 * Runs the options menu: it fills the widgets from the configuration, or from the engine's quality
 * settings when the needed sections are absent, and on apply passes the player's choices to the
 * engine and the configuration. Start loads the values first and attaches the change listeners
 * afterwards, so loading does not count as a change. From then on a dropdown's listener records
 * the new level and raises a flag, and ApplyGraphic applies the flagged options and clears their
 * flags. Levels are dropdown indices; the Convert and DD functions translate between them and
 * engine values.
 */
#include "kit/config/UICustomOptions.h"

#include <algorithm>
#include <cmath>

#include "kit/config/ConfigHandler.h"
#include "kit/config/InputController.h"
#include "platform/app/QualitySettings.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "platform/render/AmbientOcclusion.h"
#include "platform/render/Bloom.h"
#include "platform/render/Grain.h"
#include "platform/render/MotionBlur.h"
#include "platform/object/Reflect.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace Corvane::Configuration {

using namespace engine;

CORNER_REGISTER(UICustomOptions) {
    t.Field("postProcessing", &UICustomOptions::postProcessing);
    t.Field("graphicSettings", &UICustomOptions::graphicSettings);
    t.Field("DuplicateInputGo", &UICustomOptions::DuplicateInputGo);
    t.Field("ApplyButton", &UICustomOptions::ApplyButton);
    t.Field("BackButton", &UICustomOptions::BackButton);
    t.Field("VolumeSlider", &UICustomOptions::VolumeSlider);
    t.Field("SensitivitySlider", &UICustomOptions::SensitivitySlider);
    t.Field("ShadowDistanceSlider", &UICustomOptions::ShadowDistanceSlider);
    t.Field("shadowDistanceText", &UICustomOptions::shadowDistanceText);
    t.Field("GrainToggle", &UICustomOptions::GrainToggle);
    t.Field("BloomToggle", &UICustomOptions::BloomToggle);
    t.Field("MotionBlurToggle", &UICustomOptions::MotionBlurToggle);
    t.Field("AmbientOccToggle", &UICustomOptions::AmbientOccToggle);
    t.Field("FullscreenToggle", &UICustomOptions::FullscreenToggle);
    t.Field("ResolutionDropdown", &UICustomOptions::ResolutionDropdown);
    t.Field("QualityDropdown", &UICustomOptions::QualityDropdown);
    t.Field("AntialiasingDropdown", &UICustomOptions::AntialiasingDropdown);
    t.Field("AnisotropicDropdown", &UICustomOptions::AnisotropicDropdown);
    t.Field("TextureQualityDropdown", &UICustomOptions::TextureQualityDropdown);
    t.Field("BlendWeightsDropdown", &UICustomOptions::BlendWeightsDropdown);
    t.Field("VSyncDropdown", &UICustomOptions::VSyncDropdown);
    t.Field("ShadowResolutionDropdown", &UICustomOptions::ShadowResolutionDropdown);
    t.Field("ShadowQualityDropdown", &UICustomOptions::ShadowQualityDropdown);
    t.Field("ShadowCascadesDropdown", &UICustomOptions::ShadowCascadesDropdown);
    t.Field("ShadowProjecionDropdown", &UICustomOptions::ShadowProjecionDropdown);
    t.Method("ApplyAllSettings", &UICustomOptions::ApplyAllSettings);
    t.Method("ApplyGeneral", &UICustomOptions::ApplyGeneral);
    t.Method("ApplyGraphic", &UICustomOptions::ApplyGraphic);
    t.Method("ApplyControls", &UICustomOptions::ApplyControls);
    t.Method("Rewrite", &UICustomOptions::Rewrite);
    t.Method("BackRewrite", &UICustomOptions::BackRewrite);
    // Later than the InputController's -50, so the key rows exist by the time this Start runs.
    t.ExecutionOrder(-40);
}

namespace {

// The keys of the "Graphic" section in the order they are written.
constexpr const char* kPostKeys[] = {"PostP_Grain", "PostP_Bloom", "PostP_MotionBlur", "PostP_AmbientOcclusion"};

// Uses the notifying setter on purpose: once listeners are attached, setting a dropdown also
// records its level and raises its flag, which SetGraphicSettings depends on.
void setDropdown(const Ref<Dropdown>& d, int value) {
    if (d) d->SetValue(value);
}
// The fallback stands in for a dropdown the scene does not assign.
int dropdownValue(const Ref<Dropdown>& d, int fallback) { return d ? d->value() : fallback; }

// Returns the effect as a plain Behaviour, because callers just read or switch its enabled state.
// Null when the object or the effect is absent.
template <class E> Behaviour* effectOn(GameObject* go) { return go ? go->GetComponent<E>() : nullptr; }

} // namespace

// Finds the component by its name, so this code needs no header for it. The answer decides how
// Start treats stored settings.
bool UICustomOptions::inPlayScene() const { return gameObject().GetComponent("Drevik_GameManager") != nullptr; }

void UICustomOptions::Awake() {
    Resolutions.clear();
    for (const Resolution& r : Screen::resolutions()) {
        // The third value is set to 0 so that modes differing only there compare equal: 1920x1080
        // reported twice is listed once.
        Resolution wh{r.width, r.height, 0};
        if (std::find(Resolutions.begin(), Resolutions.end(), wh) == Resolutions.end()) Resolutions.push_back(wh);
    }
    // The last size reported becomes index 0. The order must stay fixed from here on, since the
    // dropdown entries and ResolutionLevel both index this list.
    std::reverse(Resolutions.begin(), Resolutions.end());
    auto* handler = gameObject().GetComponent<ConfigHandler>();
    auto* input = gameObject().GetComponent<InputController>();
    if (!handler || !input) {
        Log::Error("Options Error: UICustomOptions does not work without ConfigHandler and InputController script!");
        return;
    }
    configHandler = handler;
    inputController = input;
}

// The order matters: the dropdowns need their entries before a value can be chosen, and the values
// must be in place before the listeners are attached.
void UICustomOptions::Start() {
    if (!ready()) return;
    SetResolutions();
    SetQualities();
    // With stored settings, the menu passes true: the levels are shown and written back, but no
    // quality flag is raised. A play scene passes false: all the quality settings are applied and
    // nothing is written.
    UpdateOptions(!inPlayScene());
    // If attached earlier, the listeners would take each value set during loading for a change by
    // the player.
    SetDropdownListeners();
    // Set without notifying, because the listener would raise resChanged for a size that is
    // already in use.
    if (ResolutionDropdown) ResolutionDropdown->SetValueWithoutNotify(GetCurrentResolution());
    fullscreen = Screen::fullScreen();
    if (FullscreenToggle) FullscreenToggle->SetIsOnWithoutNotify(fullscreen);
    GameObject* profile = postProcessing.get();
    if (profile) {
        // Where the profile object has the effect, its actual state decides what the toggle shows.
        if (auto* e = effectOn<Grain>(profile); e && GrainToggle) GrainToggle->SetIsOnWithoutNotify(e->enabled());
        if (auto* e = effectOn<Bloom>(profile); e && BloomToggle) BloomToggle->SetIsOnWithoutNotify(e->enabled());
        if (auto* e = effectOn<MotionBlur>(profile); e && MotionBlurToggle)
            MotionBlurToggle->SetIsOnWithoutNotify(e->enabled());
        if (auto* e = effectOn<AmbientOcclusion>(profile); e && AmbientOccToggle)
            AmbientOccToggle->SetIsOnWithoutNotify(e->enabled());
    }
    // Showing the present screen state is not a request to change it, so the first apply starts
    // with both flags down.
    resChanged = false;
    fullscreenChanged = false;
}

// Keeps the entries in the order of Resolutions, so that a dropdown value can be used directly as
// an index in ApplyGraphic.
void UICustomOptions::SetResolutions() {
    if (!ResolutionDropdown) return;
    std::vector<std::string> texts;
    for (auto& r : Resolutions) texts.push_back(std::to_string(r.width) + "x" + std::to_string(r.height));
    ResolutionDropdown->ClearOptions();
    ResolutionDropdown->AddOptions(texts);
}

// A window size that is not in the list gives 0, so the dropdown then shows the first entry.
int UICustomOptions::GetCurrentResolution() const {
    for (size_t i = 0; i < Resolutions.size(); ++i)
        if (Resolutions[i].width == Screen::width() && Resolutions[i].height == Screen::height())
            return static_cast<int>(i);
    return 0;
}

// "Custom" goes last, so its index equals the number of presets: with three presets at 0 to 2, it
// is 3.
void UICustomOptions::SetQualities() {
    if (!QualityDropdown) return;
    std::vector<std::string> texts;
    if (graphicSettings)
        for (auto& q : graphicSettings->qualityLevels) texts.push_back(q.QualityName);
    texts.push_back("Custom");
    QualityDropdown->ClearOptions();
    QualityDropdown->AddOptions(texts);
}

// Must agree with where SetQualities puts "Custom". Without the preset asset that is the only
// entry, hence 0.
int UICustomOptions::GetCustomQuality() const {
    return graphicSettings ? static_cast<int>(graphicSettings->qualityLevels.size()) : 0;
}

// Loads stored settings only when both sections exist. Otherwise it shows the engine's current
// settings and stores them as the "Graphic" section; the parameter plays no part in that case.
void UICustomOptions::UpdateOptions(bool Apply) {
    if (configHandler->ContainsSection("Graphic") && configHandler->ContainsSection("Game")) {
        DeserializeSettings(Apply);
        return;
    }
    QualityLevel = QualitySettings::GetQualityLevel();
    setDropdown(QualityDropdown, QualityLevel);
    // The level is assigned along with the widget because no listener is attached yet to record
    // it. 4 samples, for example, give index 2.
    setDropdown(AntialiasingDropdown, AntialiasingLevel = DDAntialiasingLevel(QualitySettings::antiAliasing));
    setDropdown(AnisotropicDropdown, AnisotropicLevel = static_cast<int>(QualitySettings::anisotropicFiltering));
    setDropdown(TextureQualityDropdown, TextureQualityLevel = DDTextureQuality(QualitySettings::masterTextureLimit));
    setDropdown(BlendWeightsDropdown, BlendWeightsLevel = DDBlendWeightsLevel(QualitySettings::blendWeights));
    // Needs no conversion, as the count and the dropdown index are the same number.
    setDropdown(VSyncDropdown, VSyncLevel = QualitySettings::vSyncCount);
    setDropdown(ShadowResolutionDropdown,
                ShadowResolutionLevel = static_cast<int>(QualitySettings::shadowResolution));
    setDropdown(ShadowQualityDropdown, ShadowQualityLevel = static_cast<int>(QualitySettings::shadows));
    setDropdown(ShadowCascadesDropdown, ShadowCascadesLevel = DDSCascadesLevel(QualitySettings::shadowCascades));
    setDropdown(ShadowProjecionDropdown,
                ShadowProjecionLevel = static_cast<int>(QualitySettings::shadowProjection));
    if (ShadowDistanceSlider) ShadowDistanceSlider->SetValue(std::round(QualitySettings::shadowDistance));
    SerializeGraphic();
    isLoaded = true;
}

// Fills the widgets and levels from the stored texts, then passes its parameter on as
// ApplyGraphic's Serialize: true writes the section back, false applies everything.
void UICustomOptions::DeserializeSettings(bool Apply) {
    // Each stored value falls back to what the widget shows when it does not parse, so one bad
    // value costs only itself.
    auto stored = [&](const char* section, const char* key) { return configHandler->Deserialize(section, key); };
    auto warn = [](const char* section, const char* key, const std::string& text, const std::string& kept) {
        Log::Warning(std::string("Options Error: \"") + text + "\" stored for " + section + "/" + key +
                     " is not a valid value; using " + kept + ".");
    };
    // A missing key or an unassigned toggle is passed over without a warning; just a text that is
    // not a boolean is reported.
    auto readBool = [&](const char* key, const Ref<Toggle>& toggle) {
        auto text = stored("Graphic", key);
        if (!text || !toggle) return;
        bool v;
        if (TryParseBool(*text, v)) toggle->SetIsOnWithoutNotify(v);
        else warn("Graphic", key, *text, ToString(toggle->isOn()));
    };
    readBool(kPostKeys[0], GrainToggle);
    readBool(kPostKeys[1], BloomToggle);
    readBool(kPostKeys[2], MotionBlurToggle);
    readBool(kPostKeys[3], AmbientOccToggle);

    // Shows a stored index and records it as the level. Without a stored text, v keeps what the
    // dropdown shows, or the present level when there is no dropdown.
    auto readInt = [&](const char* key, const Ref<Dropdown>& dropdown, int& level) {
        auto text = stored("Graphic", key);
        int v = dropdownValue(dropdown, level);
        if (text && !TryParseInt(*text, v)) {
            warn("Graphic", key, *text, std::to_string(dropdownValue(dropdown, level)));
            // The failed parse was given v to write to, so the value is fetched again.
            v = dropdownValue(dropdown, level);
        }
        setDropdown(dropdown, v);
        // Read back from the dropdown, so the level matches what is shown even if the widget
        // settled on another value.
        level = dropdown ? dropdown->value() : v;
    };
    readInt("GraphicQuality", QualityDropdown, QualityLevel);
    readInt("Antialiasing", AntialiasingDropdown, AntialiasingLevel);
    readInt("Anisotropic", AnisotropicDropdown, AnisotropicLevel);
    readInt("TextureQuality", TextureQualityDropdown, TextureQualityLevel);
    readInt("BlendWeight", BlendWeightsDropdown, BlendWeightsLevel);
    readInt("VSync", VSyncDropdown, VSyncLevel);
    readInt("ShadowResolution", ShadowResolutionDropdown, ShadowResolutionLevel);
    readInt("ShadowQuality", ShadowQualityDropdown, ShadowQualityLevel);
    readInt("ShadowCascades", ShadowCascadesDropdown, ShadowCascadesLevel);
    readInt("ShadowProjecion", ShadowProjecionDropdown, ShadowProjecionLevel);

    // With whole set, a stored 49.6 is shown as 50. Infinity and NaN are turned down in the same
    // way as text that is not a number.
    auto readFloat = [&](const char* section, const char* key, const Ref<Slider>& slider, bool whole) {
        auto text = stored(section, key);
        if (!text || !slider) return;
        double v;
        // Older files wrote the shadow distance with a fraction; read it to the nearest whole.
        if (TryParseDouble(*text, v) && std::isfinite(v)) slider->SetValue(static_cast<float>(whole ? std::round(v) : v));
        else warn(section, key, *text, ToString(slider->value()));
    };
    readFloat("Graphic", "ShadowDistance", ShadowDistanceSlider, true);
    readFloat("Game", "Volume", VolumeSlider, false);
    readFloat("Game", "Sensitivity", SensitivitySlider, false);
    // Must come before isLoaded is set: ApplyGraphic uses that flag to tell the menu's start,
    // which leaves the shadow distance alone, from later applies.
    ApplyGraphic(Apply);
    isLoaded = true;
}

// Attaches one handler to each assigned dropdown and keeps the listener ids for OnDestroy.
void UICustomOptions::SetDropdownListeners() {
    auto listen = [&](const Ref<Dropdown>& d, void (UICustomOptions::*handler)(Dropdown*)) {
        if (!d) return;
        // The handlers take their dropdown as an argument, so the listener passes on the one it
        // was attached to.
        Dropdown* dropdown = d.get();
        int id = d->onValueChanged.AddListener([this, dropdown, handler] { (this->*handler)(dropdown); }, this);
        // Stored as a Ref, so OnDestroy can tell whether the widget still exists.
        listeners_.push_back({d, id});
    };
    listen(ResolutionDropdown, &UICustomOptions::OnResolutionDropdownChange);
    listen(QualityDropdown, &UICustomOptions::OnQualityDropdownChange);
    listen(AntialiasingDropdown, &UICustomOptions::OnAntialiasingDropdownChange);
    listen(AnisotropicDropdown, &UICustomOptions::OnAnisotropicDropdownChange);
    listen(TextureQualityDropdown, &UICustomOptions::OnTextureQualityDropdownChange);
    listen(BlendWeightsDropdown, &UICustomOptions::OnBlendWeightsDropdownChange);
    listen(VSyncDropdown, &UICustomOptions::OnVSyncDropdownChange);
    listen(ShadowResolutionDropdown, &UICustomOptions::OnShadowResolutionDropdownChange);
    listen(ShadowQualityDropdown, &UICustomOptions::OnShadowQualityDropdownChange);
    listen(ShadowCascadesDropdown, &UICustomOptions::OnShadowCascadesDropdownChange);
    listen(ShadowProjecionDropdown, &UICustomOptions::OnShadowProjecionDropdownChange);
    // Its id is kept apart because listeners_ holds dropdowns only.
    if (FullscreenToggle) {
        Toggle* toggle = FullscreenToggle.get();
        fullscreenListener_ = toggle->onValueChanged.AddListener([this, toggle] { OnFullscreenChange(toggle); }, this);
    }
}

// The listeners call into this object, so they are taken off before it goes. Widgets that are
// already gone are skipped.
void UICustomOptions::OnDestroy() {
    for (auto& l : listeners_)
        if (l.dropdown) l.dropdown->onValueChanged.RemoveListener(l.id);
    listeners_.clear();
    // A negative id means that no listener was attached.
    if (FullscreenToggle && fullscreenListener_ >= 0) FullscreenToggle->onValueChanged.RemoveListener(fullscreenListener_);
}

void UICustomOptions::Update() {
    if (!ready()) return;
    // Refreshed each frame, since no listener is attached to this slider.
    if (shadowDistanceText && ShadowDistanceSlider) shadowDistanceText->SetText(ToString(ShadowDistanceSlider->value()));
    bool anyChanged = antiaChanged || anisoChanged || tqChanged || bwChanged || vsyncChanged || swResChanged ||
                      swQChanged || swCasChanged || swProjChanged;
    // An option changed by hand turns the quality into "Custom". A chosen preset raises the same
    // flags through the dropdowns, so qChanged keeps it from being taken for a change by hand.
    if (isLoaded && !qChanged && anyChanged) {
        custom = true;
        QualityLevel = GetCustomQuality();
        // Set without notifying, so that OnQualityDropdownChange does not treat this as a choice
        // by the player.
        if (QualityDropdown) QualityDropdown->SetValueWithoutNotify(QualityLevel);
    }
}

// With Serialize true, applies the quality options whose flags are up and then writes the section.
// With false, it raises all the quality flags first, so each level reaches the engine, and writes
// nothing.
void UICustomOptions::ApplyGraphic(bool Serialize) {
    if (!ready()) return;
    if (!Serialize)
        antiaChanged = anisoChanged = tqChanged = bwChanged = vsyncChanged = swResChanged = swQChanged =
            swCasChanged = swProjChanged = true;
    // The effects have no change flags: their toggles are copied over on every call, which costs
    // little.
    if (GameObject* profile = postProcessing.get()) {
        if (auto* e = effectOn<Grain>(profile); e && GrainToggle) e->SetEnabled(GrainToggle->isOn());
        if (auto* e = effectOn<Bloom>(profile); e && BloomToggle) e->SetEnabled(BloomToggle->isOn());
        if (auto* e = effectOn<MotionBlur>(profile); e && MotionBlurToggle) e->SetEnabled(MotionBlurToggle->isOn());
        if (auto* e = effectOn<AmbientOcclusion>(profile); e && AmbientOccToggle)
            e->SetEnabled(AmbientOccToggle->isOn());
    }
    // Done before the resolution, which passes the same fullscreen value again, so a change of
    // both ends in the chosen mode.
    if (fullscreenChanged) {
        Screen::SetFullScreen(fullscreen);
        fullscreenChanged = false;
    }
    if (resChanged) {
        // The level is an index into Resolutions; one outside the list leaves the screen as it is,
        // and the request is dropped.
        if (ResolutionLevel >= 0 && ResolutionLevel < static_cast<int>(Resolutions.size()))
            Screen::SetResolution(Resolutions[static_cast<size_t>(ResolutionLevel)].width,
                                  Resolutions[static_cast<size_t>(ResolutionLevel)].height, fullscreen);
        resChanged = false;
    }
    // Takes the flag by reference and lowers it after the setting is made, so the next apply skips
    // an option that has not changed since.
    auto apply = [](bool& flag, auto set) {
        if (!flag) return;
        set();
        flag = false;
    };
    apply(antiaChanged, [&] { QualitySettings::antiAliasing = ConvertAALevel(AntialiasingLevel); });
    apply(anisoChanged, [&] {
        QualitySettings::anisotropicFiltering = static_cast<AnisotropicFiltering>(std::clamp(AnisotropicLevel, 0, 2));
    });
    apply(tqChanged, [&] { QualitySettings::masterTextureLimit = ConvertTQLevel(TextureQualityLevel); });
    apply(bwChanged, [&] { QualitySettings::blendWeights = ConvertBWLevel(BlendWeightsLevel); });
    // The index is used as the count: 0 for DontSync, 1 for EveryVBank, 2 for EverySecondVBank.
    apply(vsyncChanged, [&] { QualitySettings::vSyncCount = VSyncLevel; });
    // The index is the enumeration's value; one outside it (a hand-edited file) is clamped.
    apply(swResChanged, [&] {
        QualitySettings::shadowResolution = static_cast<ShadowResolution>(std::clamp(ShadowResolutionLevel, 0, 3));
    });
    apply(swQChanged, [&] { QualitySettings::shadows = static_cast<ShadowQuality>(std::clamp(ShadowQualityLevel, 0, 2)); });
    apply(swCasChanged, [&] { QualitySettings::shadowCascades = ConvertSCLevel(ShadowCascadesLevel); });
    apply(swProjChanged, [&] {
        QualitySettings::shadowProjection = static_cast<ShadowProjection>(std::clamp(ShadowProjecionLevel, 0, 1));
    });
    // The shadow distance has no change flag: it is applied with every apply the player makes and
    // with the full apply of a play scene's start, but not by the menu's start.
    if (ShadowDistanceSlider && (!Serialize || isLoaded)) QualitySettings::shadowDistance = ShadowDistanceSlider->value();
    // Comes last, after the engine has its values. A play scene's start skips it, as it has just
    // read these settings from the configuration.
    if (Serialize) SerializeGraphic();
}

// Writes what the widgets show, not what has been applied. An unassigned dropdown is written as
// its recorded level, and an unassigned toggle as false.
void UICustomOptions::SerializeGraphic() {
    auto boolText = [](const Ref<Toggle>& t) { return ToString(t ? t->isOn() : false); };
    auto level = [](const Ref<Dropdown>& d, int fallback) { return std::to_string(dropdownValue(d, fallback)); };
    // Written as a whole number: it is read back as one.
    long long distance = ShadowDistanceSlider ? std::llround(ShadowDistanceSlider->value())
                                              : std::llround(QualitySettings::shadowDistance);
    ConfigSection graphic = {
        {kPostKeys[0], boolText(GrainToggle)},
        {kPostKeys[1], boolText(BloomToggle)},
        {kPostKeys[2], boolText(MotionBlurToggle)},
        {kPostKeys[3], boolText(AmbientOccToggle)},
        {"GraphicQuality", level(QualityDropdown, QualityLevel)},
        {"Antialiasing", level(AntialiasingDropdown, AntialiasingLevel)},
        {"Anisotropic", level(AnisotropicDropdown, AnisotropicLevel)},
        {"TextureQuality", level(TextureQualityDropdown, TextureQualityLevel)},
        {"BlendWeight", level(BlendWeightsDropdown, BlendWeightsLevel)},
        {"VSync", level(VSyncDropdown, VSyncLevel)},
        {"ShadowResolution", level(ShadowResolutionDropdown, ShadowResolutionLevel)},
        {"ShadowQuality", level(ShadowQualityDropdown, ShadowQualityLevel)},
        {"ShadowCascades", level(ShadowCascadesDropdown, ShadowCascadesLevel)},
        {"ShadowProjecion", level(ShadowProjecionDropdown, ShadowProjecionLevel)},
        {"ShadowDistance", ToString(distance)},
    };
    // Handed over as one section instead of key by key. The key names must match the ones
    // DeserializeSettings asks for.
    configHandler->Serialize("Graphic", graphic);
}

// Stores the two slider values and does no more with them. The key of an unassigned slider is not
// written.
void UICustomOptions::ApplyGeneral() {
    if (!ready()) return;
    if (VolumeSlider) configHandler->Serialize("Game", "Volume", ToString(VolumeSlider->value()));
    if (SensitivitySlider) configHandler->Serialize("Game", "Sensitivity", ToString(SensitivitySlider->value()));
}

// Makes the live bindings match the stored keys. It looks the controller up on the object itself,
// so it does not depend on the link made in Awake.
void UICustomOptions::ApplyControls() {
    if (auto* input = gameObject().GetComponent<InputController>()) input->RefreshInputs();
    else Log::Error("Options Error: InputController script does not found!");
}

// Handles the three pages in one go. The spinner is shown once all the values have been handed
// over.
void UICustomOptions::ApplyAllSettings() {
    if (!ready()) return;
    ApplyGeneral();
    ApplyGraphic(true);
    ApplyControls();
    configHandler->ShowSpinner(1.5f);
}

// The prompt's yes: gives the key that InputController::RebindKey left in RewriteKeycode to the
// waiting row, then closes the prompt.
void UICustomOptions::Rewrite() {
    if (inputController) inputController->Rewrite(RewriteKeycode);
    if (DuplicateInputGo) DuplicateInputGo->SetActive(false);
}

// The prompt's no: the waiting row gets its former text back and the buttons are freed.
void UICustomOptions::BackRewrite() {
    if (inputController) inputController->BackRewrite();
    if (DuplicateInputGo) DuplicateInputGo->SetActive(false);
}

// Just notes the choice; the screen changes when ApplyGraphic runs.
void UICustomOptions::OnResolutionDropdownChange(Dropdown* d) {
    ResolutionLevel = d->value();
    resChanged = true;
}

void UICustomOptions::OnQualityDropdownChange(Dropdown* d) {
    if (!custom) {
        // A value past the last entry becomes an empty name instead of an access outside the list.
        const std::string chosen = d->value() < static_cast<int>(d->options.size())
                                       ? d->options[static_cast<size_t>(d->value())].text
                                       : std::string();
        if (graphicSettings) {
            auto& levels = graphicSettings->qualityLevels;
            // Presets are matched by name, and the first match wins. "Custom" finds none unless a
            // preset bears that name, so choosing it leaves the other dropdowns as they are.
            for (size_t i = 0; i < levels.size(); ++i)
                if (levels[i].QualityName == chosen) {
                    SetGraphicSettings(static_cast<int>(i));
                    break;
                }
        }
        // Raised in the same call that sets the option dropdowns, so the next Update does not turn
        // the new preset into "Custom".
        qChanged = true;
    }
    QualityLevel = d->value();
}

// Copies a preset into the widgets; the engine gets the values at the next ApplyGraphic. An index
// outside the list or a missing asset changes nothing.
void UICustomOptions::SetGraphicSettings(int GraphicLevel) {
    if (!graphicSettings || GraphicLevel < 0 ||
        GraphicLevel >= static_cast<int>(graphicSettings->qualityLevels.size()))
        return;
    const QualityLevels& q = graphicSettings->qualityLevels[static_cast<size_t>(GraphicLevel)];
    // Set through the notifying setter, so the attached handlers record each level and raise its
    // flag. Written directly to the engine, the values would bypass the apply step.
    setDropdown(AntialiasingDropdown, static_cast<int>(q.m_Antialiasing));
    setDropdown(AnisotropicDropdown, static_cast<int>(q.m_AnisotropicFiltering));
    setDropdown(TextureQualityDropdown, static_cast<int>(q.m_TextureQuality));
    setDropdown(BlendWeightsDropdown, static_cast<int>(q.m_BlendWeights));
    setDropdown(VSyncDropdown, static_cast<int>(q.m_VSync));
    setDropdown(ShadowResolutionDropdown, static_cast<int>(q.m_ShadowResolution));
    setDropdown(ShadowQualityDropdown, static_cast<int>(q.m_ShadowQuality));
    setDropdown(ShadowCascadesDropdown, static_cast<int>(q.m_ShadowCascades));
    setDropdown(ShadowProjecionDropdown, static_cast<int>(q.m_ShadowProjection));
    if (ShadowDistanceSlider) ShadowDistanceSlider->SetValue(static_cast<float>(q.m_ShadowDistance));
}

// Generates the nine handlers that differ just in the level they record and the flag they raise. A
// new option also needs its flag added in Update and in ApplyGraphic.
#define CORNER_OPTION_HANDLER(Name, Level, Flag)                                                   \
    void UICustomOptions::Name(Dropdown* d) {                                                      \
        Level = d->value();                                                                        \
        Flag = true;                                                                               \
    }
CORNER_OPTION_HANDLER(OnAntialiasingDropdownChange, AntialiasingLevel, antiaChanged)
CORNER_OPTION_HANDLER(OnAnisotropicDropdownChange, AnisotropicLevel, anisoChanged)
CORNER_OPTION_HANDLER(OnTextureQualityDropdownChange, TextureQualityLevel, tqChanged)
CORNER_OPTION_HANDLER(OnBlendWeightsDropdownChange, BlendWeightsLevel, bwChanged)
CORNER_OPTION_HANDLER(OnVSyncDropdownChange, VSyncLevel, vsyncChanged)
CORNER_OPTION_HANDLER(OnShadowResolutionDropdownChange, ShadowResolutionLevel, swResChanged)
CORNER_OPTION_HANDLER(OnShadowQualityDropdownChange, ShadowQualityLevel, swQChanged)
CORNER_OPTION_HANDLER(OnShadowCascadesDropdownChange, ShadowCascadesLevel, swCasChanged)
CORNER_OPTION_HANDLER(OnShadowProjecionDropdownChange, ShadowProjecionLevel, swProjChanged)
#undef CORNER_OPTION_HANDLER

void UICustomOptions::OnFullscreenChange(Toggle* toggle) {
    // Kept in a member because SetResolution needs the mode too, even when just the size changes.
    fullscreen = toggle->isOn();
    fullscreenChanged = true;
}

// Turns a dropdown index into a sample count; 0, and an index outside the list, switch
// antialiasing off.
int UICustomOptions::ConvertAALevel(int index) {
    switch (index) {
    case 1: return 2;
    case 2: return 4;
    case 3: return 8;
    default: return 0;
    }
}

// The two scales run in opposite directions: EightRes, index 0, gives limit 3, and FullRes, index
// 3, gives 0. An index out of range also gives 0, the same as full resolution.
int UICustomOptions::ConvertTQLevel(int index) { return index >= 0 && index <= 3 ? 3 - index : 0; }

// Index to bone count: 2, FourBones, gives 4. Other indices give 0, which DDBlendWeightsLevel
// shows as OneBone.
int UICustomOptions::ConvertBWLevel(int index) {
    switch (index) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 4;
    default: return 0;
    }
}

// Index to cascade count. An index outside the list, such as 5 from an edited file, means no
// cascades.
int UICustomOptions::ConvertSCLevel(int index) {
    switch (index) {
    case 2: return 4;
    case 1: return 2;
    default: return 0;
    }
}

// The inverse of ConvertAALevel: 8 samples give index 3. A count the dropdown does not offer is
// shown as Disabled.
int UICustomOptions::DDAntialiasingLevel(int samples) {
    switch (samples) {
    case 2: return 1;
    case 4: return 2;
    case 8: return 3;
    default: return 0;
    }
}

// The same mirroring as ConvertTQLevel, so going there and back returns the index: 1 becomes 2 and
// then 1 again. A limit above 3 is shown as EightRes.
int UICustomOptions::DDTextureQuality(int limit) { return limit >= 0 && limit <= 3 ? 3 - limit : 0; }

// The inverse of ConvertBWLevel for 1, 2 and 4 bones; another count is shown as OneBone.
int UICustomOptions::DDBlendWeightsLevel(int bones) {
    switch (bones) {
    case 4: return 2;
    case 2: return 1;
    default: return 0;
    }
}

// The inverse of ConvertSCLevel; a count other than 2 or 4 is shown as NoCascades.
int UICustomOptions::DDSCascadesLevel(int cascades) {
    switch (cascades) {
    case 4: return 2;
    case 2: return 1;
    default: return 0;
    }
}

} // namespace Corvane::Configuration
