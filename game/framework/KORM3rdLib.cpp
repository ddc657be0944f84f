/*
 * Applies the sleep and frame-rate settings once in start, then watches the touches in update for
 * a hidden gesture that switches on the debug object. The progress of the gesture lives in
 * _devTapCount between frames. The popup, market and quit calls stand apart from that loop and are
 * registered by name beside the scene fields.
 */
#include "game/framework/KORM3rdLib.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/core/TypeBuilder.h"
#include "engine/prefs/Prefs.h"
#include "game/framework/Constant.h"
#include "game/framework/MasterLib.h"

namespace KORM {

SR_REGISTER(KORM3rdLib, engine::Component, "KORM.KORM3rdLib") {
    t.field("_isShowDebug", &KORM3rdLib::_isShowDebug)
        .field("_isDontDestroyOnLoad", &KORM3rdLib::_isDontDestroyOnLoad)
        .field("_notiDebug", &KORM3rdLib::_notiDebug)
        .field("_devTapCount", &KORM3rdLib::_devTapCount)
        .field("_popupRate", &KORM3rdLib::_popupRate)
        .field("_childLibs", &KORM3rdLib::_childLibs)
        .field("_isAutoInit", &KORM3rdLib::_isAutoInit)
        .field("_isInitByOrder", &KORM3rdLib::_isInitByOrder)
        .field("_masterLib", &KORM3rdLib::_masterLib)
        .field("_noInternetDebug", &KORM3rdLib::_noInternetDebug)
        .field("_popupForceUpdate", &KORM3rdLib::_popupForceUpdate)
        .field("_forceUpdateBlackPanel", &KORM3rdLib::_forceUpdateBlackPanel)
        .field("_forceUpdateNo", &KORM3rdLib::_forceUpdateNo)
        .field("is_check_internet", &KORM3rdLib::is_check_internet)
        .method("ShowPopUpRate", &KORM3rdLib::ShowPopUpRate)
        .method("GotoMarket", &KORM3rdLib::GotoMarket)
        .method("CloseApplication", &KORM3rdLib::CloseApplication);
}

void KORM3rdLib::start() {
    engine::Application::setSleepTimeout(-1);
    engine::Application::setTargetFrameRate(120);
    if (_isDontDestroyOnLoad) engine::dontDestroyOnLoad(&gameObject());
}

void KORM3rdLib::update() {
    if (!_isShowDebug || !_notiDebug) return;
    const int touches = engine::Input::touchCount();
    // Lifting down to two fingers starts the count again. Three held fingers keep it, so the
    // fourth can tap repeatedly.
    if (touches <= 2) {
        _devTapCount = 0;
        return;
    }
    auto distance = [](int a, int b) {
        return (engine::Input::getTouch(a).position - engine::Input::getTouch(b).position).length();
    };
    // Two fingers across three quarters of the width, the third three
    // quarters of the height from the second.
    const int w = engine::Screen::width();
    // The distance is a straight line in pixels. At a width of 1080, w / 4 is 270, so touches 0
    // and 1 must be at least 810 apart.
    if (float(w) - distance(0, 1) > float(w / 4)) return;
    const int h = engine::Screen::height();
    if (float(h) - distance(2, 1) > float(h / 4)) return;
    // Counts the frame in which the fourth finger lifts, not the frames it is held. The fifth such
    // lift shows the object.
    if (touches == 4 && engine::Input::getTouch(3).phase == engine::TouchPhase::Ended) ++_devTapCount;
    if (_devTapCount >= 5 && !_notiDebug->activeSelf()) _notiDebug->setActive(true);
}

void KORM3rdLib::ShowPopUpRate(bool isShow) {
    // Only showing is refused by the stored key; hiding goes through. The key is read here, not
    // written.
    if (isShow && engine::prefs().hasKey(CONSTANT::RATE_CHECK)) return;
    if (!_popupRate) {
        Debug::LogError("[3rdLib]==> Rate popup is not set on the root object <==");
        return;
    }
    _popupRate->setActive(isShow);
}

void KORM3rdLib::GotoMarket() { engine::Application::openURL("market://details?id=" + engine::Application::identifier()); }

void KORM3rdLib::CloseApplication() { engine::Application::quit(); }

}  // namespace KORM
