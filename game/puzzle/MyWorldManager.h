#pragma once
// The decoration mode's manager. For now only what the screens reach and the
// first visit needs: the tutorial flag, the set-up run each time MyWorld
// opens, and the first-visit tutorial that leads the player to the free room
// (option 3) and so lets MyWorld be left again. The catalogue, its save, the
// prices and the purchases arrive with MyWorld itself; until then the room
// options are plain objects and choosing one only moves its tick.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/tween/TweenHandle.h"
#include "game/framework/Singleton.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class MyWorldManager : public KORM::NewestSingleton<MyWorldManager> {
    SR_COMPONENT(MyWorldManager)
public:
    // Scene data.
    std::vector<engine::Ref<engine::GameObject>> roomButtons;  // room options, in identifier order
    std::vector<engine::Ref<engine::GameObject>> roomTicks;    // the tick on each room option
    engine::Ref<engine::GameObject> handTutorial;              // the tutorial's pointing hand
    engine::Ref<engine::GameObject> tutorial;                  // the tutorial's text panel
    engine::Ref<engine::Text> tutorialText;

    bool IsTutorial() const { return isTutorial; }
    void SetIsTutorial(bool on) { isTutorial = on; }

    // Applies the stored choice to the options; starts the tutorial when it is due.
    void SetUpItemsOnFirst();
    // Chooses room option `index`; the free room 3 ends the first-visit tutorial.
    void ChangeRoom(int index);
    // What the tutorial's hand points at: the purchase button of room option 3.
    engine::GameObject* TutorialTarget() const;

    void awake() override;
    void update() override;

private:
    engine::Routine HandRoutine();

    bool isTutorial = false;
    engine::TweenHandle scaleTutorTween;
    engine::RoutineHandle handRoutine_;
    engine::Vec3 handScale_{1, 1, 1};  // the hand's own scale, so a pulse restarts from it
};
