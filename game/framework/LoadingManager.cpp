/*
 * Moves a slider forward in update and treats its value-changed event as the signal that loading
 * is over. Init prepares the flags, the slider and the listener; DoneCondition sets flags and,
 * once all are set, calls StopLoading, which speeds up the rest of the bar instead of jumping to
 * the end. The done callbacks therefore still run from the slider event, and they receive the
 * condition flags.
 */
#include "game/framework/LoadingManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "game/framework/Debug.h"

namespace KORM {

SR_REGISTER(LoadingManager, engine::Component, "KORM.LoadingManager") {
    t.field("_isUseLoading", &LoadingManager::_isUseLoading)
        .field("_isLoadingAutoStart", &LoadingManager::_isLoadingAutoStart)
        .field("_maxTimeLoading", &LoadingManager::_maxTimeLoading)
        .field("_numberCondition", &LoadingManager::_numberCondition)
        .field("_loadingPopUp", &LoadingManager::_loadingPopUp)
        .field("_loading", &LoadingManager::_loading)
        .field("_loadingText", &LoadingManager::_loadingText)
        .method("DoneCondition", &LoadingManager::DoneCondition)
        .method("StopLoading", &LoadingManager::StopLoading);
}

namespace {
constexpr float kForcedTime = 0.2f;
}

void LoadingManager::start() {
    if (_isLoadingAutoStart) Init(nullptr);
}

LoadingManager& LoadingManager::Init(DoneCallback onDone) {
    // The flags are reset before the slider check, so DoneCondition has valid ids even without a
    // slider. A negative count is treated as zero.
    _conditionDone.assign(std::size_t(std::max(0, _numberCondition)), false);
    if (!_loading) {
        Debug::LogError("[3rdLib]==> Loading slider is not set <==");
        return *this;
    }
    _loadingMaxvalue = _loading->maxValue();
    _loading->setValue(0);
    // Code listeners go (scene-bound ones stay); the done listener runs once per Init.
    _loading->onValueChanged.removeAllListeners();
    _onDone.clear();
    if (onDone) _onDone.push_back(std::move(onDone));
    _loading->onValueChanged.addListener(this, [this](float v) { onValueChanged(v); });
    return *this;
}

void LoadingManager::update() {
    if (!_loading) return;
    // Game time: the bar stands still while the game is frozen. A fill time
    // of zero fills at the first step of game time; without a gain nothing
    // moves (0 / 0 would leave the bar stuck at NaN for good).
    const float gain = _loadingMaxvalue * engine::Time::deltaTime();
    // With a maximum of 100, a fill time of 5 seconds and a frame of 0.02 seconds, gain is 2 and
    // the bar moves by 0.4.
    if (gain != 0) _loading->setValue(_loading->value() + gain / _maxTimeLoading);
    if (_loadingText) _loadingText->setText(fmt::format("{:.1f}%", _loading->value()));
}

void LoadingManager::onValueChanged(float value) {
    // The comparison is exact, so completion depends on the slider reporting 100 itself; a value
    // such as 99.9 does not count.
    if (value != 100.0f) return;
    Debug::Log("[3rdLib]==> Loading Done! <==");
    if (_loadingPopUp) _loadingPopUp->setActive(false);
    if (!_onDone.empty()) {
        try {
            // A callback may change _onDone, so the loop goes over a copy. The try surrounds the
            // whole loop: the first callback that throws ends the run.
            const auto callbacks = _onDone;
            for (const auto& cb : callbacks)
                if (cb) cb(_conditionDone);
        } catch (const std::exception& ex) {
            Debug::LogError("[3rdLib]==> Callback ondone loading error: " + std::string(ex.what()) + " <==");
        } catch (...) {
            Debug::LogError("[3rdLib]==> Callback ondone loading error: unknown exception <==");
        }
    }
    if (_loading) _loading->onValueChanged.removeAllListeners();
}

LoadingManager& LoadingManager::AddOnDoneLoading(DoneCallback callback) {
    // From 99 on the callback runs at once with the flags as they stand, not waiting for the bar
    // to reach 100. Below that it is queued.
    if (_loading && _loading->value() >= 99) {
        if (callback) callback(_conditionDone);
    } else if (callback) {
        _onDone.push_back(std::move(callback));
    }
    return *this;
}

LoadingManager& LoadingManager::DoneCondition(int id) {
    // With _numberCondition 3 the valid ids are 0 to 2. With 0 no id is valid, and the bar ends by
    // time or by StopLoading.
    if (id < 0 || std::size_t(id) >= _conditionDone.size()) {
        Debug::LogError("[3rdLib]==> ID condition not exist, check number of conditon on inspector! <==");
        return *this;
    }
    if (_loading && _loading->value() >= 99) {
        Debug::LogWarning("[3rdLib]==> Loading already stop, maybe check your game flow! <==");
        return *this;
    }
    _conditionDone[std::size_t(id)] = true;
    // The order of the reports does not matter, and repeating an id just sets the same flag again.
    if (std::find(_conditionDone.begin(), _conditionDone.end(), false) == _conditionDone.end()) {
        Debug::Log("[3rdLib]==> All condition is done! Stop loading! <==");
        StopLoading();
    }
    return *this;
}

LoadingManager& LoadingManager::StopLoading() {
    // A second call must not recompute the remainder: stopped at 40, the bar gains 60 over 0.2
    // seconds, but a new call at 70 would slow it to 30 over another 0.2.
    if (_maxTimeLoading == kForcedTime) return *this;
    Debug::Log("[3rdLib]==> Force stop loading! <==");
    if (_loading) _loadingMaxvalue = _loading->maxValue() - _loading->value();
    _maxTimeLoading = kForcedTime;
    return *this;
}

}  // namespace KORM
