#pragma once
// A developer test panel: five buttons switch the main managers' objects on
// and off, each label showing the state it last set.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

class TestHideObject : public engine::Component {
    SR_COMPONENT(TestHideObject)
public:
    engine::Ref<engine::GameObject> gameManager;
    engine::Ref<engine::GameObject> uiController;
    engine::Ref<engine::GameObject> dailyManager;
    engine::Ref<engine::GameObject> bigMapManager;
    engine::Ref<engine::GameObject> nativeAdsManager;
    std::vector<engine::Ref<engine::Text>> btnText;  // five labels, same order

    void OnClickBtnHide(int index);
};
