#include "game/framework/LanguageChild.h"

#include "engine/core/Routine.h"
#include "engine/core/TypeBuilder.h"
#include "game/framework/LanguageManager.h"

SR_REGISTER(LanguageChild, engine::Component, "LanguageChild") {
    t.field("_key", &LanguageChild::_key).field("_text", &LanguageChild::_text).field("_textMesh", &LanguageChild::_textMesh);
}

namespace {
// Polls through the singleton access (which logs its missing line while no
// manager can be found), then registers the text's listener.
engine::Routine registerWhenManagerExists(LanguageChild* child) {
    auto managerExists = [] { return KORM::LanguageManager::Instance() != nullptr; };
    co_await engine::wait::until(managerExists);
    KORM::LanguageManager::Instance()->AddListener({child, &LanguageChild::changeLan});
}
}  // namespace

void LanguageChild::findTexts() {
    if (!_text) {
        // A plain text: a rich text is a Text too, but it is the other slot.
        for (engine::Text* t : getComponents<engine::Text>()) {
            if (!dynamic_cast<engine::RichText*>(t)) {
                _text.reset(t);
                break;
            }
        }
        if (_text && !_textMesh) _textMesh.reset(getComponent<engine::RichText>());
    }
}

void LanguageChild::awake() {
    findTexts();
    startRoutine(registerWhenManagerExists(this));
}

void LanguageChild::onEnable() { changeLan({}); }

void LanguageChild::changeLan(const std::any&) {
    findTexts();
    auto* manager = KORM::LanguageManager::Instance();
    if (!manager) return;
    if (_text) _text->setText(manager->Translator(_key));
    if (_textMesh) _textMesh->setText(manager->Translator(_key));
}

void LanguageChild::onDestroy() {
    if (auto* manager = KORM::LanguageManager::Existing()) manager->RemoveListener({this, &LanguageChild::changeLan});
}
