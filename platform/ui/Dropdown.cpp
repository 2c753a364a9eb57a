/*
 * Keeps a chosen index into a list of options and builds a temporary canvas of buttons to pick
 * from. Changes of value go through Set, which clamps, refreshes the caption and then notifies.
 * Show creates the list and stores its root in list_; Hide destroys it, whether called by an item,
 * the blocker, or the dropdown being disabled or destroyed.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/object/Reflect.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"

namespace engine {

void OptionData::Reflect(RecordBuilder<OptionData>& b) {
    b.Field("text", &OptionData::text);
    b.Field("image", &OptionData::image);
}

CORNER_REGISTER(Dropdown) {
    t.Field("options", &Dropdown::options);
    // Binds the raw index, which may lie out of range until Awake clamps it; value() clamps on
    // every read as well.
    t.Field("value", &Dropdown::value_);
    t.Field("captionText", &Dropdown::captionText);
    t.Field("captionImage", &Dropdown::captionImage);
    t.Field("onValueChanged", &Dropdown::onValueChanged);
    t.Field("itemHeight", &Dropdown::itemHeight);
    t.Field("itemFontSize", &Dropdown::itemFontSize);
    t.Field("listColor", &Dropdown::listColor);
    t.Field("itemTextColor", &Dropdown::itemTextColor);
    t.Method("SetValue", &Dropdown::SetValue);
    t.Method("Show", &Dropdown::Show);
    t.Method("Hide", &Dropdown::Hide);
    t.Method("RefreshShownValue", &Dropdown::RefreshShownValue);
}

int Dropdown::Clamp(int v) const {
    if (options.empty()) return 0;
    return std::clamp(v, 0, static_cast<int>(options.size()) - 1);
}

int Dropdown::value() const { return Clamp(value_); }

void Dropdown::Set(int v, bool notify) {
    // Compares clamped values, so a request that ends on the same option raises nothing: with
    // three options and index 2 chosen, asking for 7 stays at 2. The caption is refreshed before
    // the event, so listeners see it up to date.
    const int before = value();
    value_ = Clamp(v);
    RefreshShownValue();
    if (notify && value_ != before) onValueChanged.Invoke(Variant(value_));
}

void Dropdown::SetValue(int v) { Set(v, true); }
void Dropdown::SetValueWithoutNotify(int v) { Set(v, false); }

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (auto& t : texts)
        options.push_back(OptionData{t, {}});
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& more) {
    options.insert(options.end(), more.begin(), more.end());
    RefreshShownValue();
}

// Resets the index without raising onValueChanged.
void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    const OptionData* o = options.empty() ? nullptr : &options[static_cast<size_t>(value())];
    if (Text* t = captionText.get()) t->text = o ? o->text : "";
    if (Image* i = captionImage.get()) {
        i->sprite = o ? o->image : Ref<Sprite>();
        // An image without a sprite is disabled, so an option without a picture leaves no empty
        // box on the caption.
        i->SetEnabled(i->sprite.get() != nullptr);
    }
}

void Dropdown::Awake() {
    Selectable::Awake();
    value_ = value();
}

void Dropdown::OnEnable() { RefreshShownValue(); }

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

void Dropdown::OnDestroy() { Hide(); }

bool Dropdown::expanded() const { return list_ && list_->activeSelf(); }

void Dropdown::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Left || !IsInteractable()) return;
    Show();
}

namespace {

// The transform is parented with false so that it keeps its local values, and RectTransform::Of
// gives the new object the rect that callers fetch next.
GameObject* child(GameObject& parent, const std::string& name) {
    GameObject* go = GameObject::Create(name, parent.scene());
    go->transform().SetParent(&parent.transform(), false);
    RectTransform::Of(*go);
    return go;
}

} // namespace

void Dropdown::Show() {
    // An open list is left as it is, so a second Show cannot build another one and lose the first.
    if (expanded() || !isActiveAndEnabled() || !IsInteractable()) return;
    auto* rt = GetComponent<RectTransform>();
    Canvas* source = rt ? rt->canvas() : nullptr;
    if (!rt || !source) return;

    GameObject* root = GameObject::Create("Dropdown List", gameObject().scene());
    list_ = Ref<GameObject>(root);
    auto* canvas = root->AddComponent<Canvas>();
    // Same scaling as the dropdown's canvas, above every other canvas.
    canvas->uiScaleMode = source->uiScaleMode;
    canvas->constantScaleFactor = source->constantScaleFactor;
    canvas->referenceResolution = source->referenceResolution;
    canvas->matchWidthOrHeight = source->matchWidthOrHeight;
    canvas->sortingOrder = source->sortingOrder + 30000;
    const float scale = canvas->scaleFactor();

    GameObject* blocker = child(*root, "Blocker");
    blocker->GetComponent<RectTransform>()->Stretch();
    // Invisible but stretched over the whole canvas, so that a click beside the list reaches the
    // button added next and closes it.
    blocker->AddComponent<Image>()->color = Color::clear();
    blocker->AddComponent<Button>()->onClick.AddListener([this] { Hide(); }, this);

    // screenRect is in pixels, so its values are divided by the scale to get the new canvas's
    // units.
    const Rect own = rt->screenRect();
    const float width = own.width / scale;
    const float height = itemHeight * static_cast<float>(options.size());
    GameObject* panel = child(*root, "List");
    auto* prt = panel->GetComponent<RectTransform>();
    // Both anchors sit at the canvas's bottom-left corner, which makes anchoredPosition a plain
    // offset from there.
    prt->anchorMin = prt->anchorMax = Vector2(0, 0);
    prt->sizeDelta = Vector2(width, height);
    // Below the dropdown, or above it when there is no room below.
    if (own.yMin() / scale >= height) {
        prt->pivot = Vector2(0, 1);
        prt->anchoredPosition = Vector2(own.xMin() / scale, own.yMin() / scale);
    } else {
        prt->pivot = Vector2(0, 0);
        prt->anchoredPosition = Vector2(own.xMin() / scale, own.yMax() / scale);
    }
    panel->AddComponent<Image>()->color = listColor;

    for (size_t i = 0; i < options.size(); ++i) {
        GameObject* item = child(*panel, "Item " + std::to_string(i) + ": " + options[i].text);
        auto* irt = item->GetComponent<RectTransform>();
        // Anchored along the panel's top edge, so a width delta of 0 means full width. Items stack
        // downwards: at height 30 the third one sits at -60.
        irt->anchorMin = Vector2(0, 1);
        irt->anchorMax = Vector2(1, 1);
        irt->pivot = Vector2(0.5f, 1);
        irt->sizeDelta = Vector2(0, itemHeight);
        irt->anchoredPosition = Vector2(0, -itemHeight * static_cast<float>(i));
        item->AddComponent<Image>()->color = listColor;
        // Copied into the lambda by value, because the listener runs long after the loop has
        // ended.
        const int index = static_cast<int>(i);
        item->AddComponent<Button>()->onClick.AddListener(
            [this, index] {
                SetValue(index);
                Hide();
            },
            this);
        GameObject* label = child(*item, "Item Label");
        label->GetComponent<RectTransform>()->Stretch();
        auto* text = label->AddComponent<Text>();
        text->text = options[i].text;
        text->fontSize = itemFontSize;
        text->color = itemTextColor;
        text->alignment = TextAnchor::MiddleLeft;
        // Leaves the pointer to the item's own image behind the label.
        text->raycastTarget = false;
    }
}

void Dropdown::Hide() {
    // Hide can be called repeatedly, for instance by a listener during SetValue and then by the
    // item itself; a missing or already doomed list is skipped. Deactivating first takes the list
    // out of use without depending on when the destruction happens.
    if (GameObject* l = list_.get(); l && !l->pendingDestroy()) {
        l->SetActive(false);
        Destroy(l);
    }
    list_.Reset();
}

} // namespace engine
