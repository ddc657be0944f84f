#pragma once
// Named colours of the game. Four are in use (White, Gray, TimeRun,
// TimeFreeze); the others are kept for the palette.
#include <cstdint>

#include "engine/core/Math.h"

struct ColorDefine {
    // A colour in 8-bit channels, for the three medal colours.
    struct Color32 {
        uint8_t r = 255, g = 255, b = 255, a = 255;
        constexpr bool operator==(const Color32&) const = default;
    };

    static constexpr engine::Color White{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr engine::Color Gray{0.5f, 0.5f, 0.5f, 1.0f};
    static constexpr engine::Color TimeRun{0.93f, 0.4f, 0.11f, 1.0f};
    static constexpr engine::Color TimeFreeze{0.22f, 0.71f, 0.99f, 1.0f};

    static constexpr engine::Color OrangeRed{0.961f, 0.098f, 0.118f, 1.0f};
    static constexpr engine::Color PlumRed{0.333f, 0.0f, 0.008f, 1.0f};
    static constexpr engine::Color MintGreen{0.722f, 0.929f, 0.718f, 1.0f};
    static constexpr engine::Color PeaceBlue{0.745f, 0.894f, 0.929f, 1.0f};
    static constexpr engine::Color ButterYellow{1.0f, 0.882f, 0.729f, 1.0f};
    static constexpr engine::Color SakuraPink{0.98f, 0.773f, 0.78f, 1.0f};
    static constexpr engine::Color Cyan{0.0f, 1.0f, 1.0f, 1.0f};
    static constexpr engine::Color LemonYellow{0.95f, 1.0f, 0.18f, 1.0f};
    static constexpr engine::Color WhiteTransparent{1.0f, 1.0f, 1.0f, 0.0f};

    static constexpr Color32 Gold{255, 215, 0, 255};
    static constexpr Color32 Silver{192, 192, 192, 255};
    static constexpr Color32 Bronze{205, 127, 0, 255};
};
