#pragma once
// Value types of the direct ad network stand-in.
#include <cstdint>
#include <map>
#include <string>

namespace sdk::admob {

// An error object of the SDK (load errors, show errors, inspector errors).
struct AdError {
    int code = 0;
    std::string domain = "com.google.android.gms.ads";
    std::string message;
    int GetCode() const { return code; }
    std::string GetDomain() const { return domain; }
    std::string GetMessage() const { return message; }
};
struct LoadAdError : AdError {};
struct AdInspectorError : AdError {};

// A paid-value report: millionths of the currency unit.
struct AdValue {
    enum class PrecisionType { Unknown = 0, Estimated = 1, PublisherProvided = 2, Precise = 3 };
    PrecisionType Precision = PrecisionType::Estimated;
    std::int64_t Value = 0;
    std::string CurrencyCode = "USD";
};

struct Reward {
    std::string Type = "coins";
    double Amount = 1;
};

struct AdapterStatus {
    enum class State { NotReady, Ready };
    State InitializationState = State::Ready;
    std::string Description;
    int Latency = 0;
};
struct InitializationStatus {
    std::map<std::string, AdapterStatus> adapters;
    std::map<std::string, AdapterStatus> getAdapterStatusMap() const { return adapters; }
};

// A fresh request carries no options unless the caller adds some.
struct AdRequest {
    std::map<std::string, std::string> Extras;
    std::string ContentUrl;
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// Ad sizes in density-independent pixels.
struct AdSize {
    enum class Type { Standard, AnchoredAdaptive };
    static constexpr int FullWidth = -1;
    int Width = 320;
    int Height = 50;
    Type AdType = Type::Standard;

    static AdSize Banner() { return {320, 50}; }
    static AdSize MediumRectangle() { return {300, 250}; }
    static AdSize IABBanner() { return {468, 60}; }
    static AdSize Leaderboard() { return {728, 90}; }
    // The anchored adaptive size for the current orientation at a width in dp
    // (FullWidth: the screen's width). Its height follows the width, as the
    // real network's does: 50 dp on phones up to 90 dp on wide screens.
    static AdSize GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int widthDp);
    int GetWidth() const { return Width; }
    int GetHeight() const { return Height; }
};

enum class AppState { Background, Foreground };

}  // namespace sdk::admob
