#pragma once
// On each translatable text: holds a key and shows its translation in the
// current language, re-translating at every language change and every time
// it is enabled.
#include <any>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

class LanguageChild : public engine::Component {
    SR_COMPONENT(LanguageChild)
public:
    // Scene data.
    std::string _key;
    engine::Ref<engine::Text> _text;          // a plain text; found on this object when unset
    engine::Ref<engine::RichText> _textMesh;  // a rich text; looked for only beside a plain text

    // The language listener (the argument is ignored).
    void changeLan(const std::any& param);

    void awake() override;
    void onEnable() override;
    void onDestroy() override;

private:
    void findTexts();
};
