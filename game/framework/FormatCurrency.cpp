/*
 * Turns a float into short money text. KFormat scales the value, rounds it to two decimals with
 * numberN2, splits that text at the point and rejoins it with a comma once Format has grouped the
 * whole part. Format works on the characters of DefaultText and cuts the fraction off without
 * rounding.
 */
#include "game/framework/FormatCurrency.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace {

// "N2": two decimals with "," between groups of three integer digits.
std::string numberN2(double v) {
    std::string plain = fmt::format("{:.2f}", std::fabs(v));
    auto dot = plain.find('.');
    std::string digits = plain.substr(0, dot), grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // Commas depend on the digits still to come, so "1234567" gets them before indexes 1 and
        // 4: "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    // The sign is left out when the value rounds to zero, so -0.004 reads "0.00" rather than
    // "-0.00".
    return (v < 0 && std::fabs(v) >= 0.005 ? "-" : "") + grouped + plain.substr(dot);
}

// Reads a number that may carry "," group separators.
float readBack(std::string_view text) {
    std::string s;
    for (char c : text)
        if (c != ',') s += c;
    return std::strtof(s.c_str(), nullptr);
}

}  // namespace

std::string FormatCurrency::DefaultText(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    const float mag = std::fabs(value);
    if (mag != 0 && (mag >= 1e15f || mag < 1e-5f)) {
        // Shortest digits, written as d.dddE+XX.
        char buf[64];
        // to_chars writes a lower-case exponent; the parts are split at the "e" and rebuilt with
        // at least two exponent digits, so 1e-6 becomes "1E-06".
        auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
        std::string s(buf, res.ptr);
        auto e = s.find('e');
        std::string mant = s.substr(0, e), exp = s.substr(e + 1);
        int n = std::atoi(exp.c_str());
        return mant + (n < 0 ? "E-" : "E+") + fmt::format("{:02}", std::abs(n));
    }
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    return std::string(buf, res.ptr);
}

std::string FormatCurrency::Format(float value) {
    std::string text = DefaultText(value);
    // With no point, find returns npos and substr keeps the whole text.
    text = text.substr(0, text.find('.'));
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i > 0 && i % 3 == 0) out += ',';
        out += text[i];
    }
    return out;
}

// Negative values take the first return as well, so -5000 stays "-5000" with no suffix. For
// 1234567 the quotient 1.234567 becomes "1.23", and the result is "1,23M".
std::string FormatCurrency::KFormat(float value) {
    // NaN and infinity have no digits to split: their plain text.
    if (value < 1000 || !std::isfinite(value)) return DefaultText(value);
    double quotient;
    const char* suffix;
    if (value < 1000000) {
        quotient = double(value) / 1000;
        suffix = "K";
    } else if (value < 1000000000) {
        quotient = double(value) / 1000000;
        suffix = "M";
    } else {
        quotient = double(value) / 1000000000;
        suffix = "B";
    }
    const std::string n2 = numberN2(quotient);
    const char sep = n2.find('.') != std::string::npos ? '.' : ',';
    const auto at = n2.find(sep);
    const std::string first = n2.substr(0, at);
    const std::string second = at == std::string::npos ? std::string() : n2.substr(at + 1);
    // The whole part can itself hold a comma, as with 1e12, whose quotient rounds to "1,000.00".
    // readBack strips it because strtof would stop there and read 1.
    return Format(readBack(first)) + "," + second + suffix;
}
