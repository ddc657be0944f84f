#pragma once
// The game's texts in four languages from one table (resource
// "Languages/EN"). The manager keeps the current language, tells every
// registered text when it changes and answers translation requests. Its own
// object is the language picker: left on screen on the first launch, closed
// at start on every later one.
#include <any>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/framework/Callback.h"
#include "game/framework/Singleton.h"
#include "game/state/Enums.h"

namespace KORM {

class LanguageManager : public Singleton<LanguageManager> {
    SR_COMPONENT(LanguageManager)
public:
    using Listener = Callback<const std::any&>;

    // Scene data.
    engine::Ref<engine::GameObject> _languageBtnManager;  // parent of the buttons, in LanguageName order
    engine::Sprite _selectedLan;
    engine::Sprite _normalLan;

    LanguageName _currentLanguage = LanguageName::EN;
    std::vector<engine::Ref<engine::Button>> _languageBtns;
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> _languageDict;
    std::vector<Listener> _observerLanguage;

    // True when a language is stored under "LAN".
    bool isLanguageSeted() const;
    LanguageName CurrentLanguage() const { return _currentLanguage; }

    void ChangeLanguage(LanguageName language);
    // Hides the picker (the manager keeps answering) and asks for the banner
    // when a mediation ad manager exists.
    void ClosePopUp();
    // The key's text in the current language; the key itself when the table
    // has no such key or no text in that language.
    std::string Translator(std::string_view key) const;

    void AddListener(Listener callback);
    // Removes the first equal callback (same method on the same object).
    void RemoveListener(const Listener& callback);

    // Fills the table from JSON text; malformed text logs one error and
    // leaves the table empty. Returns whether the text was a usable table.
    bool LoadTable(std::string_view json);

    void awake() override;
    void start() override;

private:
    void wireButtons();
    void restyleButtons();
};

}  // namespace KORM
