"""Helpers for writing scene and template files as data (format: docs/scene-format.md).

Objects are plain dicts in the file's key order; a module builds its objects with these helpers
and the build script writes them. Paths name objects from the scene root ("Canvas/Pause").
"""

import json

# Canvas units: every screen is laid out for this size and scaled to the window.
REFERENCE_RESOLUTION = [1280, 720]


def obj(name, components=(), children=(), *, tag=None, layer=None, active=None, static=None,
        walkable=None, position=None, rotation=None, scale=None, template=None, comment=None):
    """A scene object; unset keys keep the loader's defaults."""
    o = {}
    if comment:
        o["comment"] = comment
    if template:
        o["template"] = template
    o["name"] = name
    for key, value in (("tag", tag), ("layer", layer), ("active", active), ("static", static),
                       ("walkable", walkable), ("position", position), ("rotation", rotation),
                       ("scale", scale)):
        if value is not None:
            o[key] = list(value) if isinstance(value, tuple) else value
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def comp(type_name, enabled=None, **fields):
    """A component entry: its registered class and scene-set fields."""
    c = {"type": type_name}
    if enabled is not None:
        c["enabled"] = enabled
    for key, value in fields.items():
        c[key] = list(value) if isinstance(value, tuple) else value
    return c


def ref(path, type_name=None):
    """A reference to an object, or to a component of it when a type is given."""
    return f"{path}#{type_name}" if type_name else path


def asset(path):
    return "asset:" + path


def template_ref(name):
    return "template:" + name


def call(target, method, arg=None):
    """One persistent call of a scene event (a button's onClick)."""
    c = {"target": target, "method": method}
    if arg is not None:
        c["arg"] = arg
    return c


# --- UI -------------------------------------------------------------------------------------

def rect(pos=(0, 0), size=(160, 48), anchor=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5)):
    """A RectTransform; anchor_max different from anchor stretches the element."""
    r = comp("RectTransform", anchorMin=list(anchor), anchorMax=list(anchor_max or anchor),
             pivot=list(pivot), anchoredPosition=list(pos), sizeDelta=list(size))
    return r


def stretch(margin=0):
    """Fills the parent, less a margin on each side."""
    return rect(pos=(0, 0), size=(-2 * margin, -2 * margin), anchor=(0, 0), anchor_max=(1, 1))


def canvas(children=(), name="Canvas", order=0, fit=False):
    """A screen canvas laid out at the reference resolution. `fit` scales it so the whole
    reference area stays on screen at any aspect (a 4:3 window shows every panel whole)."""
    fields = dict(sortingOrder=order, uiScaleMode="ScaleWithScreenSize",
                  referenceResolution=REFERENCE_RESOLUTION)
    if fit:
        fields["screenMatchMode"] = "Expand"
    fields["matchWidthOrHeight"] = 0.5
    return obj(name, [comp("RectTransform"), comp("Canvas", **fields)], children)


# The rim of HUD texts over the lit shop, so they read on the bright walls and the dark floor.
OUTLINE = "#000000D0"


def text(name, value, layout=None, size=28, color="#FFFFFFFF", align="MiddleCenter", active=None,
         outline=None):
    fields = dict(text=value, fontSize=size, color=color, alignment=align)
    if outline:
        fields["outlineColor"] = outline
    return obj(name, [layout or rect(), comp("Text", **fields)], active=active)


def image(name, color, layout=None, children=(), fill=None, active=None, raycast=None):
    """A coloured rectangle; `fill` makes it a horizontal bar filled to that amount.

    The image's kind is the field "imageType" in scene files ("type" names the component)."""
    fields = {"color": color}
    if raycast is not None:
        fields["raycastTarget"] = raycast
    if fill is not None:
        fields.update(imageType="Filled", fillMethod="Horizontal", fillAmount=fill)
    return obj(name, [layout or stretch(), comp("Image", **fields)], children, active=active)


def panel(name, children=(), layout=None, color="#000000C0", active=None):
    """A backdrop that holds other elements and catches the pointer."""
    return image(name, color, layout or stretch(), children, active=active)


def button(name, label, layout=None, on_click=(), color="#2E7D32FF", label_size=26,
           active=None, children=()):
    """A button with its label as the child "Label"; on_click lists persistent calls."""
    fields = {}
    if on_click:
        fields["onClick"] = list(on_click)
    return obj(name, [layout or rect(), comp("Image", color=color), comp("Button", **fields)],
               [text("Label", label, stretch(), size=label_size)] + list(children), active=active)


# Key names as a button's face shows them.
KEY_FACE = {"Mouse0": "Click", "Escape": "Esc", "Return": "Enter", "Comma": ",", "Period": "."}


def shortcut(element, key, blocked_by=(), face=True):
    """Lets `key` press a button (see ButtonShortcut) and, with `face`, shows the key on the
    button's label: "Place milk  [F]"."""
    element["components"].append(comp("ButtonShortcut", key=key, blockedBy=list(blocked_by)))
    if face:
        key_hint(element, KEY_FACE.get(key, key))
    return element


def key_hint(element, face):
    """Writes the key on the element's label ("Pick up  [E]"); KeyHint takes it off while the
    touch controls are shown."""
    label = next(c for c in element["children"] if c["name"] == "Label")
    t = next(c for c in label["components"] if c["type"] == "Text")
    t["text"] = f'{t["text"]}  [{face}]'
    element["components"].append(comp("KeyHint", face=face))
    return element


# --- geometry -------------------------------------------------------------------------------

def box(name, position, size, color, collider=True, static=True, walkable=None, layer=None,
        active=None, extra=()):
    """A cube primitive scaled to `size`, with a box collider that fits it."""
    comps = [comp("MeshRenderer", mesh="Cube", color=color)]
    if collider:
        comps.append(comp("BoxCollider", size=[1, 1, 1]))
    comps.extend(extra)
    return obj(name, comps, position=position, scale=size, static=static or None,
               walkable=walkable, layer=layer, active=active)


def look(model, parent_scale=(1, 1, 1), at=(0, 0, 0), size=1.0, yaw=0, name="Look",
         shadows=True, static=None, layer=None):
    """A child object that shows a model of assets/models (no collider: what the player and
    the customers touch stays the parent's). The model is drawn `size` times its modelled
    size with its origin at `at` in the parent's frame, whatever the parent's own scale. Its
    parts take this object's layer and static flag (static for what never moves)."""
    sx, sy, sz = parent_scale
    fields = {"model": asset("models/%s.gltf" % model)}
    if not shadows:
        fields["castShadows"] = False
    return obj(name, [comp("ModelRenderer", **fields)], static=static, layer=layer,
               position=tuple(round(a / s, 4) for a, s in zip(at, parent_scale))
               if any(at) else None,
               rotation=(0, yaw, 0) if yaw else None,
               scale=tuple(round(size / s, 4) for s in (sx, sy, sz))
               if (sx, sy, sz) != (1, 1, 1) or size != 1 else None)


# --- files ----------------------------------------------------------------------------------

def _dump(value, indent):
    """JSON with lists of plain values on one line, so poses and colours read at a glance."""
    pad = "  " * indent
    if isinstance(value, dict):
        if not value:
            return "{}"
        items = [f'{pad}  {json.dumps(k, ensure_ascii=False)}: {_dump(v, indent + 1)}'
                 for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list):
        if all(not isinstance(v, (dict, list)) for v in value):
            return "[" + ", ".join(json.dumps(v, ensure_ascii=False) for v in value) + "]"
        items = [pad + "  " + _dump(v, indent + 1) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    return json.dumps(value, ensure_ascii=False)


def scene_file(name, objects, comment=None):
    doc = {"scene": name}
    if comment:
        doc["comment"] = comment
    doc["objects"] = list(objects)
    return _dump(doc, 0) + "\n"


def template_file(name, root):
    return _dump({"template": name, "object": root}, 0) + "\n"
