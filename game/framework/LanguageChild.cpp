#include "game/framework/LanguageChild.h"

#include "engine/core/Routine.h"
#include "engine/core/TypeBuilder.h"
#include "game/framework/LanguageManager.h"

SR_REGISTER(LanguageChild, engine::Component, "LanguageChild") {
    t.field("_key", &LanguageChild::_key).field("_text", &LanguageChild::_text).field("_textMesh", &LanguageChild::_textMesh);
}

namespace {
// Other singletons this file reaches. The first looks the manager up (and
// logs its missing line); the second only takes the registered one.
KORM::LanguageManager* languages() { return KORM::LanguageManager::Instance(); }
KORM::LanguageManager* registeredLanguages() { return KORM::LanguageManager::Existing(); }

// Polls through the singleton access (which logs its missing line while no
// manager can be found), then registers the text's listener.
engine::Routine registerWhenManagerExists(LanguageChild* child) {
    auto managerExists = [] { return languages() != nullptr; };
    co_await engine::wait::until(managerExists);
    languages()->AddListener({child, &LanguageChild::changeLan});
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
    auto* manager = languages();
    if (!manager) return;
    if (_text) _text->setText(manager->Translator(_key));
    if (_textMesh) _textMesh->setText(manager->Translator(_key));
}

void LanguageChild::onDestroy() {
    if (auto* manager = registeredLanguages()) manager->RemoveListener({this, &LanguageChild::changeLan});
}
