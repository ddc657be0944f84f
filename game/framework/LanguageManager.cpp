/*
 * Loads the translation table at creation, keeps the current language and passes each change on to
 * listeners, the stored preference and the picker's buttons. awake fills the table and wires the
 * buttons before start applies the stored language, so lookups made from that first change already
 * have their texts. ChangeLanguage is the one path for a change, whether it comes from start or
 * from a button. Buttons are matched to languages by sibling index alone, both when clicked and
 * when recoloured.
 */
#include "game/framework/LanguageManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/json/Tree.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/ContentRoot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdManager.h"
#include "game/framework/Constant.h"
#include "game/framework/Debug.h"

namespace KORM {

SR_REGISTER(LanguageManager, engine::Component, "KORM.LanguageManager") {
    t.field("_languageBtnManager", &LanguageManager::_languageBtnManager)
        .field("_selectedLan", &LanguageManager::_selectedLan)
        .field("_normalLan", &LanguageManager::_normalLan)
        .field("_currentLanguage", &LanguageManager::_currentLanguage)
        .method("ChangeLanguage", &LanguageManager::ChangeLanguage)
        .method("ClosePopUp", &LanguageManager::ClosePopUp);
}

namespace {
constexpr const char* kTable = "Languages/EN";

// Other singletons this file reaches.
AdManager* adManager() { return AdManager::Instance(); }
}  // namespace

bool LanguageManager::LoadTable(std::string_view json) {
    // Cleared before parsing, so a second load replaces the old table instead of merging into it.
    _languageDict.clear();
    std::string why;
    auto root = engine::tryParseOrdered(json, &why);
    // The parser's reason is used only when parsing failed; text that parses to an array, say,
    // gets its own message.
    if (!root || !root->is_object()) {
        Debug::LogError(std::string("[3rdLib]==> Language table ") + kTable + " is malformed (" +
                        (root ? std::string("the root is not an object") : why) +
                        "); texts show their keys <==");
        return false;
    }
    int skipped = 0;
    for (auto& [key, entry] : root->items()) {
        if (!entry.is_object()) {
            ++skipped;
            continue;
        }
        // The key is created even if none of its texts is usable; Translator then finds the key
        // but no language and returns the key.
        auto& texts = _languageDict[key];
        for (auto& [code, value] : entry.items()) {
            // Strings are stored without their quotes, and other scalars as their JSON text, so 12
            // becomes "12". Null, arrays and nested objects are left out, and that language falls
            // back to the key.
            if (value.is_string()) texts[code] = value.get<std::string>();
            else if (value.is_primitive() && !value.is_null()) texts[code] = value.dump();
        }
    }
    if (skipped > 0)
        Debug::LogWarning("[3rdLib]==> Language table " + std::string(kTable) + ": " + std::to_string(skipped) +
                          " entries are not objects and were skipped <==");
    return true;
}

void LanguageManager::awake() {
    Singleton::awake();
    if (auto text = engine::scene::loadTextResource(kTable)) LoadTable(*text);
    else Debug::LogWarning(std::string("[3rdLib]==> Language table ") + kTable + " not found; texts show their keys <==");
    wireButtons();
}

void LanguageManager::wireButtons() {
    _languageBtns.clear();
    if (!_languageBtnManager) return;
    for (engine::Button* button : _languageBtnManager->getComponentsInChildren<engine::Button>()) {
        _languageBtns.emplace_back(button);
        engine::Ref<engine::Button> ref(button);
        // The sibling index is read at click time: the third child, index 2, picks the language
        // whose value is 2. Reordering the buttons in the scene therefore changes what they
        // select.
        button->onClick.addListener(this, [this, ref] {
            if (auto* b = ref.get()) ChangeLanguage(static_cast<LanguageName>(b->gameObject().siblingIndex()));
        });
    }
}

void LanguageManager::start() {
    // Must be asked before ChangeLanguage below, which stores a language itself and would make a
    // first launch look like a later one.
    if (isLanguageSeted()) ClosePopUp();
    ChangeLanguage(static_cast<LanguageName>(engine::prefs().getInt(CONSTANT::LANGUAGE_ID, 0)));
}

// -1 serves as "nothing stored", so a stored 0 still counts as a chosen language.
bool LanguageManager::isLanguageSeted() const { return engine::prefs().getInt(CONSTANT::LANGUAGE_ID, -1) != -1; }

void LanguageManager::ChangeLanguage(LanguageName language) {
    // Set before the listeners run, so one that calls Translator gets the new language.
    _currentLanguage = language;
    // A listener may add or remove listeners (a text being created or
    // destroyed): go over a copy.
    const std::vector<Listener> listeners = _observerLanguage;
    const std::any none;
    for (const auto& listener : listeners)
        if (listener) listener(none);
    // A value without a name still applies for this run but is not stored, so the next start uses
    // the earlier preference.
    if (!toString(language).empty()) engine::prefs().setInt(CONSTANT::LANGUAGE_ID, static_cast<int>(language));
    restyleButtons();
}

void LanguageManager::restyleButtons() {
    const engine::Color white{1, 1, 1, 1}, black{0, 0, 0, 1};
    for (auto& ref : _languageBtns) {
        engine::Button* button = ref.get();
        if (!button) continue;
        const bool selected = button->gameObject().siblingIndex() == static_cast<int>(_currentLanguage);
        engine::Image* picture = dynamic_cast<engine::Image*>(button->targetGraphic.get());
        if (!picture) picture = button->getComponent<engine::Image>();
        if (picture) picture->setSprite(selected ? _selectedLan : _normalLan);
        // Inactive included: the picker may already be closed.
        if (auto* label = button->getComponentInChildren<engine::Text>(true)) label->setColor(selected ? white : black);
    }
}

void LanguageManager::ClosePopUp() {
    gameObject().setActive(false);
    if (AdManager* ads = adManager()) ads->ShowBanner();
}

std::string LanguageManager::Translator(std::string_view key) const {
    auto entry = _languageDict.find(key);
    if (entry == _languageDict.end()) return std::string(key);
    auto text = entry->second.find(toString(_currentLanguage));
    if (text == entry->second.end()) return std::string(key);
    return text->second;
}

void LanguageManager::AddListener(Listener callback) { _observerLanguage.push_back(std::move(callback)); }

void LanguageManager::RemoveListener(const Listener& callback) {
    // A callback added twice runs twice per change and needs two removals; removing an unknown one
    // does nothing.
    auto it = std::find(_observerLanguage.begin(), _observerLanguage.end(), callback);
    if (it != _observerLanguage.end()) _observerLanguage.erase(it);
}

}  // namespace KORM
