#pragma once
// A dropdown: a caption showing the chosen option; a click opens a list of the options on top
// of every canvas, and choosing one sets value and raises onValueChanged(int). A click outside
// the list closes it. The list is built from plain UI objects (a root object named
// "Dropdown List" with a full-screen "Blocker" and one "Item N: text" button per option), so
// the drawer and the event system treat it like any other UI.
#include <string>
#include <vector>

#include "platform/object/SceneEvent.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace engine {

template <class S> class RecordBuilder;

struct OptionData {
    std::string text;
    Ref<Sprite> image;
    static void Reflect(RecordBuilder<OptionData>& b);
};

class Dropdown : public Selectable, public IPointerClickHandler {
    CORNER_COMPONENT(Dropdown, Selectable)
public:
    std::vector<OptionData> options;
    Ref<Text> captionText;
    Ref<Image> captionImage;
    SceneEvent onValueChanged;
    // The opened list, in the dropdown canvas's units.
    float itemHeight = 30.0f;
    int itemFontSize = 14;
    Color listColor = Color::white();
    Color itemTextColor{0.196f, 0.196f, 0.196f, 1.0f};

    // The chosen index, within 0..options.size()-1 (0 with no options).
    int value() const;
    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& more);
    void ClearOptions();
    // Shows the chosen option's text and image on the caption.
    void RefreshShownValue();

    void Show();
    void Hide();
    bool expanded() const;
    // The opened list's root object, or null.
    GameObject* list() const { return list_.get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnPointerClick(PointerEventData& e) override;

    int value_ = 0; // the scene field "value"; read through value()

private:
    int Clamp(int v) const;
    void Set(int v, bool notify);
    Ref<GameObject> list_;
};

} // namespace engine
