"""The kit's main menu "KitMenu": Play, Options and Back to the store's menu. The options screen has
the General (volume, look sensitivity), Graphics (preset, quality dropdowns, shadow distance,
resolution, full screen, effects) and Controls (key rows built by the input controller) pages.
The menu object carries the configuration handler, the input controller and the options menu."""

from scenelib import asset, button, call, canvas, comp, image, obj, panel, rect, ref, stretch, text

NAME = "KitMenu"
MENU = "KitMenuManager"
OPTIONS = "Canvas/Options"
PAGES = ("General", "Graphics", "Controls")

# The options of each quality dropdown, in the order of its enumeration's values.
DROPDOWNS = [
    ("AntialiasingDropdown", "Anti-aliasing", ["Disabled", "2x", "4x", "8x"]),
    ("AnisotropicDropdown", "Anisotropic filtering", ["Disable", "Enable", "Force enable"]),
    ("TextureQualityDropdown", "Texture quality", ["Eighth", "Quarter", "Half", "Full"]),
    ("BlendWeightsDropdown", "Blend weights", ["One bone", "Two bones", "Four bones"]),
    ("VSyncDropdown", "Vertical sync", ["Don't sync", "Every frame", "Every second frame"]),
    ("ShadowResolutionDropdown", "Shadow resolution", ["Low", "Medium", "High", "Very high"]),
    ("ShadowQualityDropdown", "Shadow quality", ["Disable", "Hard only", "All"]),
    ("ShadowCascadesDropdown", "Shadow cascades", ["No cascades", "Two", "Four"]),
    ("ShadowProjecionDropdown", "Shadow projection", ["Close fit", "Stable fit"]),
]
TOGGLES = [("GrainToggle", "Grain"), ("BloomToggle", "Bloom"), ("MotionBlurToggle", "Motion blur"),
           ("AmbientOccToggle", "Ambient occlusion"), ("FullscreenToggle", "Full screen")]
ROW_H = 40


def page_area():
    """A page fills the options panel but for a band at the top (the tabs) and at the bottom
    (Apply and Back)."""
    return rect((0, 0), (0, -160), anchor=(0, 0), anchor_max=(1, 1))


def page_path(page):
    return f"{OPTIONS}/{page}"


def label(name, value, x, y, w=300):
    return text(name, value, rect((x, y), (w, ROW_H), anchor=(0, 1), pivot=(0, 1)), size=22,
                align="MiddleLeft")


def dropdown(name, options, x, y, page):
    """A dropdown whose top left corner is at (x, y) of its page; its label is a sibling."""
    path = f"{page_path(page)}/{name}"
    return obj(name, [rect((x, y), (240, ROW_H - 6), anchor=(0, 1), pivot=(0, 1)),
                      comp("Image", color="#37474FFF"),
                      comp("Dropdown", options=[{"text": o} for o in options],
                           captionText=ref(path + "/Caption", "Text"), itemHeight=32, itemFontSize=18)],
               [text("Caption", options[0], stretch(6), size=20, align="MiddleLeft")])


def slider(name, x, y, page, lo, hi, value, whole=False):
    path = f"{page_path(page)}/{name}"
    return obj(name, [rect((x, y), (300, ROW_H - 12), anchor=(0, 1), pivot=(0, 1)),
                      comp("Image", color="#263238FF"),
                      comp("Slider", fillRect=ref(path + "/Fill", "RectTransform"), minValue=lo,
                           maxValue=hi, wholeNumbers=whole, value=value)],
               [image("Fill", "#F2B33DFF", rect((0, 0), (0, 0), anchor=(0, 0), anchor_max=(1, 1)),
                      raycast=False)])


def toggle(name, title, x, y, page, on=False):
    path = f"{page_path(page)}/{name}"
    return obj(name, [rect((x, y), (240, ROW_H - 6), anchor=(0, 1), pivot=(0, 1)),
                      comp("Image", color="#00000000"),
                      comp("Toggle", isOn=on, graphic=ref(path + "/Box/Check", "Image"))],
               [image("Box", "#37474FFF", rect((14, 0), (26, 26), anchor=(0, 0.5)), [
                   image("Check", "#F2B33DFF", rect((0, 0), (16, 16)), raycast=False)]),
                text("Label", title, rect((40, 0), (-40, 0), anchor=(0, 0), anchor_max=(1, 1)),
                     size=22, align="MiddleLeft")])


def general_page():
    page = "General"
    return obj(page, [page_area()], [
        label("VolumeLabel", "Master volume", 60, -40),
        slider("VolumeSlider", 380, -46, page, 0, 1, 1),
        label("SensitivityLabel", "Look sensitivity", 60, -100),
        slider("SensitivitySlider", 380, -106, page, 0.1, 10, 2),
    ])


def graphics_page():
    page = "Graphics"
    # The quality and resolution options are filled in by the options menu when it starts.
    children = [label("QualityLabel", "Quality", 40, -20, 250),
                dropdown("QualityDropdown", ["Custom"], 300, -20, page)]
    y = -20 - ROW_H
    for name, title, options in DROPDOWNS:
        children.append(label(name + "Label", title, 40, y, 250))
        children.append(dropdown(name, options, 300, y, page))
        y -= ROW_H
    children += [
        label("ShadowDistanceLabel", "Shadow distance", 40, y, 250),
        slider("ShadowDistanceSlider", 300, y - 6, page, 0, 150, 40, whole=True),
        text("ShadowDistanceText", "40", rect((610, y), (80, ROW_H), anchor=(0, 1), pivot=(0, 1)),
             size=22, align="MiddleLeft"),
        label("ResolutionLabel", "Resolution", 640, -20, 150),
        dropdown("ResolutionDropdown", ["1280x720"], 800, -20, page),
    ]
    ty = -20 - ROW_H
    for name, title in TOGGLES:
        children.append(toggle(name, title, 800, ty, page))
        ty -= ROW_H
    return obj(page, [page_area()], children, active=False)


def controls_page(menu=MENU):
    page = "Controls"
    return obj(page, [page_area()], [
        obj("Content", [rect((0, -10), (1000, 470), anchor=(0.5, 1), pivot=(0.5, 1)),
                        comp("GridLayoutGroup", cellSize=[480, 48], spacing=[20, 4],
                             constraint="FixedColumnCount", constraintCount=2)]),
        # The template of one key row: the label, then the button with the key's text.
        obj("InputRow", [rect((0, 0), (480, 48))], [
            text("Label", "INPUT", rect((0, 0), (260, 44), anchor=(0, 0.5), pivot=(0, 0.5)), size=20,
                 align="MiddleLeft"),
            button("Key", "None", rect((-4, 0), (200, 40), anchor=(1, 0.5), pivot=(1, 0.5)),
                   color="#37474FFF", label_size=20),
        ], active=False),
        panel("DuplicatePrompt", [
            text("Message", "", rect((0, 50), (700, 60)), size=26),
            button("Yes", "Rewrite", rect((-110, -40), (180, 52)), [call(ref(menu, "UICustomOptions"), "Rewrite")]),
            button("No", "Cancel", rect((110, -40), (180, 52)), [call(ref(menu, "UICustomOptions"), "BackRewrite")],
                   color="#455A64FF"),
        ], layout=rect((0, -120), (800, 240)), color="#101418F4", active=False),
    ], active=False)


def show_page(page):
    return [call(ref(page_path(p)), "SetActive", p == page) for p in PAGES]


def options_panel(menu=MENU, back_to="Canvas/Main"):
    """The options screen; its buttons call the options menu on `menu`, Back shows `back_to`
    (nothing else when it is None)."""
    tabs = [button(p + "Tab", p, rect((-250 + 250 * i, 300), (220, 48)), show_page(p), color="#455A64FF")
            for i, p in enumerate(PAGES)]
    return panel("Options", tabs + [
        general_page(), graphics_page(), controls_page(menu),
        button("Apply", "Apply", rect((-130, -310), (220, 56)), [call(ref(menu, "UICustomOptions"), "ApplyAllSettings")]),
        button("Back", "Back", rect((130, -310), (220, 56)), [call(ref(OPTIONS), "SetActive", False)] +
               ([call(ref(back_to), "SetActive", True)] if back_to else []),
               color="#455A64FF"),
        image("Spinner", "#F2B33DFF", rect((-40, 40), (48, 48), anchor=(1, 0), pivot=(1, 0)), active=False),
    ], color="#101418F8", active=False)


def option_managers(camera):
    """The configuration handler, the input controller and the options menu that drive the options
    screen, for the object that carries them; `camera` carries the post effects the menu switches."""
    return [
        comp("ConfigHandler", Spinner=ref(OPTIONS + "/Spinner")),
        comp("InputController", inputMapper=asset("data/InputMap.json"),
             inputsContent=ref(page_path("Controls") + "/Content", "Transform"),
             inputObject=ref(page_path("Controls") + "/InputRow")),
        comp("UICustomOptions", postProcessing=ref(camera),
             graphicSettings=asset("data/GraphicPresets.json"),
             DuplicateInputGo=ref(page_path("Controls") + "/DuplicatePrompt"),
             ApplyButton=ref(OPTIONS + "/Apply", "Button"), BackButton=ref(OPTIONS + "/Back", "Button"),
             VolumeSlider=ref(page_path("General") + "/VolumeSlider", "Slider"),
             SensitivitySlider=ref(page_path("General") + "/SensitivitySlider", "Slider"),
             ShadowDistanceSlider=ref(page_path("Graphics") + "/ShadowDistanceSlider", "Slider"),
             shadowDistanceText=ref(page_path("Graphics") + "/ShadowDistanceText", "Text"),
             QualityDropdown=ref(page_path("Graphics") + "/QualityDropdown", "Dropdown"),
             ResolutionDropdown=ref(page_path("Graphics") + "/ResolutionDropdown", "Dropdown"),
             **{name: ref(page_path("Graphics") + "/" + name, "Dropdown") for name, _, _ in DROPDOWNS},
             **{name: ref(page_path("Graphics") + "/" + name, "Toggle") for name, _ in TOGGLES}),
    ]


def objects():
    link = ref(MENU, "SceneLink")
    return [
        obj("Main Camera", [comp("Camera", clearFlags="SolidColor", backgroundColor="#0A0C10FF"),
                            comp("Grain", enabled=False), comp("Bloom", enabled=False),
                            comp("MotionBlur", enabled=False), comp("AmbientOcclusion", enabled=False)],
            tag="MainCamera", position=(0, 1, -10)),
        obj("EventSystem", [comp("EventSystem")]),
        canvas([
            image("Background", "#14161CFF"),
            panel("Main", [
                text("Title", "Night shift", rect((0, 220), (800, 100)), size=72, color="#C62828FF"),
                button("Play", "Play", rect((0, 60), (360, 64)), [call(link, "LoadScene", "Demo_House")]),
                button("OptionsButton", "Options", rect((0, -20), (360, 64)),
                       [call(ref("Canvas/Options"), "SetActive", True), call(ref("Canvas/Main"), "SetActive", False)],
                       color="#1565C0FF"),
                button("Back", "Back to the store", rect((0, -100), (360, 64)), [call(link, "LoadScene", "Main")],
                       color="#455A64FF"),
            ], color="#00000000"),
            options_panel(),
        ]),
        obj(MENU, option_managers("Main Camera") + [
            comp("SceneLink"),
        ]),
    ]
