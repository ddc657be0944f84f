#pragma once
// The decoration mode's manager. For now only what the screens reach: its
// first-visit tutorial flag and the set-up run each time MyWorld opens; the
// catalogue, its save and the purchases arrive with MyWorld itself.
#include "game/framework/Singleton.h"

class MyWorldManager : public KORM::NewestSingleton<MyWorldManager> {
    SR_COMPONENT(MyWorldManager)
public:
    bool IsTutorial() const { return isTutorial; }
    void SetIsTutorial(bool on) { isTutorial = on; }

    // Applies the stored choice and unlock state to the catalogue's buttons.
    void SetUpItemsOnFirst();

    void awake() override;

private:
    bool isTutorial = false;
};
