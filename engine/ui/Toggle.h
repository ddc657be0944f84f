#pragma once
// An on/off control: a click flips isOn; its graphic (the check mark) is
// shown while on. onValueChanged fires on every real change.
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
    SR_COMPONENT(Toggle)
public:
    // Scene-bindable: "isOn", "graphic", "onValueChanged".
    Ref<Graphic> graphic;
    UIEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);

    void onPointerClick(PointerEventData& e) override;
    void onEnable() override;
    static void describe(TypeBuilder<Toggle>& t);

private:
    void set(bool on, bool notify);
    void updateGraphic();
    bool isOn_ = true;
};

}  // namespace engine
