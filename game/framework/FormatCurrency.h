#pragma once
// Short money text: commas every three characters counted from the left
// (1234567 -> 123,456,7) and K/M/B suffixes (1500 -> 1,50K).
#include <string>

class FormatCurrency {
public:
    FormatCurrency() = delete;
    static std::string Format(float value);
    static std::string KFormat(float value);
    // A float's default text form: the shortest text that reads back as the
    // same float, plain digits below 1e15, an exponent ("1E+15") above.
    static std::string DefaultText(float value);
};
