#include "engine/json/Tree.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace engine {

namespace {

// The nesting limit is checked by one pass over the text before parsing: the
// parser's per-value callback would cost more than the parse itself on our
// larger scenes. Brackets inside strings and comments do not count.
void checkDepth(std::string_view text, bool allowComments) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        switch (c) {
            case '"': inString = true; break;
            case '[':
            case '{':
                if (++depth > kMaxJsonDepth)
                    throw JsonError("nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
                break;
            case ']':
            case '}': --depth; break;
            case '/':
                if (!allowComments || i + 1 >= text.size()) break;
                if (text[i + 1] == '/') {
                    const std::size_t end = text.find('\n', i);
                    i = end == std::string_view::npos ? text.size() : end;
                } else if (text[i + 1] == '*') {
                    const std::size_t end = text.find("*/", i + 2);
                    i = end == std::string_view::npos ? text.size() : end + 1;
                }
                break;
            default: break;
        }
    }
}

// A strict reader for the text our own tools and the game write. It builds
// exactly the document the library's parser builds, at a fraction of the
// cost (the library's lexer copies every character into a diagnostics buffer,
// which was most of the start-up's scene loading). On anything it is not sure
// of — malformed text, nesting past the limit, an integer that does not fit
// 64 bits, a byte-order mark — it gives up and the library reads the text
// again, so every error and edge case keeps the library's answer and message.
template <class Json>
class StrictReader {
public:
    StrictReader(std::string_view text, bool allowComments)
        : p_(text.data()), end_(text.data() + text.size()), comments_(allowComments) {}

    // False: the library must decide.
    bool read(Json& out) {
        if (p_ != end_ && static_cast<unsigned char>(*p_) == 0xEF) return false;  // a BOM, or garbage
        return skipSpace() && value(out) && skipSpace() && p_ == end_;
    }

private:
    const char* p_;
    const char* end_;
    bool comments_;
    int depth_ = 0;

    bool skipSpace() {
        for (;;) {
            while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
            if (p_ == end_ || *p_ != '/') return true;
            if (!comments_ || end_ - p_ < 2) return false;
            if (p_[1] == '/') {
                p_ += 2;
                while (p_ != end_ && *p_ != '\n' && *p_ != '\r') {
                    if (*p_ == '\0') return false;  // the library ends a comment there
                    ++p_;
                }
            } else if (p_[1] == '*') {
                const std::string_view rest(p_ + 2, static_cast<std::size_t>(end_ - p_ - 2));
                const std::size_t close = rest.find("*/");
                if (close == std::string_view::npos || rest.substr(0, close).find('\0') != std::string_view::npos)
                    return false;
                p_ += 2 + close + 2;
            } else {
                return false;
            }
        }
    }

    bool literal(std::string_view word) {
        if (static_cast<std::size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word)
            return false;
        p_ += word.size();
        return true;
    }

    bool value(Json& out) {
        if (p_ == end_) return false;
        switch (*p_) {
            case '{': return object(out);
            case '[': return array(out);
            case '"': {
                std::string s;
                if (!string(s)) return false;
                out = std::move(s);
                return true;
            }
            case 't': out = true; return literal("true");
            case 'f': out = false; return literal("false");
            case 'n': out = nullptr; return literal("null");
            default: return number(out);
        }
    }

    bool object(Json& out) {
        if (++depth_ > kMaxJsonDepth) return false;
        ++p_;
        out = Json::object();
        auto& members = out.template get_ref<typename Json::object_t&>();
        if (!skipSpace()) return false;
        if (p_ != end_ && *p_ == '}') {
            ++p_;
            --depth_;
            return true;
        }
        for (;;) {
            std::string key;
            if (p_ == end_ || *p_ != '"' || !string(key) || !skipSpace()) return false;
            if (p_ == end_ || *p_ != ':') return false;
            ++p_;
            // A repeated key keeps the last value, as the library does.
            if (!skipSpace() || !value(members[std::move(key)]) || !skipSpace() || p_ == end_) return false;
            if (*p_ == ',') {
                ++p_;
                if (!skipSpace()) return false;
                continue;
            }
            if (*p_ != '}') return false;
            ++p_;
            --depth_;
            return true;
        }
    }

    bool array(Json& out) {
        if (++depth_ > kMaxJsonDepth) return false;
        ++p_;
        out = Json::array();
        auto& items = out.template get_ref<typename Json::array_t&>();
        if (!skipSpace()) return false;
        if (p_ != end_ && *p_ == ']') {
            ++p_;
            --depth_;
            return true;
        }
        for (;;) {
            items.emplace_back();
            if (!value(items.back()) || !skipSpace() || p_ == end_) return false;
            if (*p_ == ',') {
                ++p_;
                if (!skipSpace()) return false;
                continue;
            }
            if (*p_ != ']') return false;
            ++p_;
            --depth_;
            return true;
        }
    }

    static int hexDigit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    bool hex4(unsigned& out) {
        if (end_ - p_ < 4) return false;
        out = 0;
        for (int i = 0; i < 4; ++i) {
            const int d = hexDigit(p_[i]);
            if (d < 0) return false;
            out = out * 16 + static_cast<unsigned>(d);
        }
        p_ += 4;
        return true;
    }

    static void appendUtf8(std::string& s, unsigned cp) {
        if (cp < 0x80) {
            s += static_cast<char>(cp);
        } else if (cp < 0x800) {
            s += static_cast<char>(0xC0 | (cp >> 6));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            s += static_cast<char>(0xE0 | (cp >> 12));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            s += static_cast<char>(0xF0 | (cp >> 18));
            s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // One well-formed UTF-8 sequence (RFC 3629, as the library checks it).
    bool utf8() {
        const auto b = [&](std::ptrdiff_t i) { return static_cast<unsigned char>(p_[i]); };
        const auto in = [](unsigned char c, unsigned lo, unsigned hi) { return c >= lo && c <= hi; };
        const unsigned char c = b(0);
        const std::ptrdiff_t left = end_ - p_;
        std::ptrdiff_t n = 0;
        if (in(c, 0xC2, 0xDF)) n = left >= 2 && in(b(1), 0x80, 0xBF) ? 2 : 0;
        else if (c == 0xE0) n = left >= 3 && in(b(1), 0xA0, 0xBF) && in(b(2), 0x80, 0xBF) ? 3 : 0;
        else if (in(c, 0xE1, 0xEC) || in(c, 0xEE, 0xEF))
            n = left >= 3 && in(b(1), 0x80, 0xBF) && in(b(2), 0x80, 0xBF) ? 3 : 0;
        else if (c == 0xED) n = left >= 3 && in(b(1), 0x80, 0x9F) && in(b(2), 0x80, 0xBF) ? 3 : 0;
        else if (c == 0xF0)
            n = left >= 4 && in(b(1), 0x90, 0xBF) && in(b(2), 0x80, 0xBF) && in(b(3), 0x80, 0xBF) ? 4 : 0;
        else if (in(c, 0xF1, 0xF3))
            n = left >= 4 && in(b(1), 0x80, 0xBF) && in(b(2), 0x80, 0xBF) && in(b(3), 0x80, 0xBF) ? 4 : 0;
        else if (c == 0xF4)
            n = left >= 4 && in(b(1), 0x80, 0x8F) && in(b(2), 0x80, 0xBF) && in(b(3), 0x80, 0xBF) ? 4 : 0;
        p_ += n;
        return n != 0;
    }

    bool string(std::string& out) {
        ++p_;  // the opening quote
        for (;;) {
            const char* run = p_;
            while (p_ != end_) {
                const auto c = static_cast<unsigned char>(*p_);
                if (c == '"' || c == '\\' || c < 0x20) break;
                if (c >= 0x80) {
                    if (!utf8()) return false;
                } else {
                    ++p_;
                }
            }
            out.append(run, p_);
            if (p_ == end_ || static_cast<unsigned char>(*p_) < 0x20) return false;
            if (*p_ == '"') {
                ++p_;
                return true;
            }
            if (++p_ == end_) return false;  // past the backslash
            switch (*p_++) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    unsigned cp = 0;
                    if (!hex4(cp)) return false;
                    if (cp >= 0xDC00 && cp <= 0xDFFF) return false;  // a lone low surrogate
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        unsigned low = 0;
                        if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
                        p_ += 2;
                        if (!hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    }
                    appendUtf8(out, cp);
                    break;
                }
                default: return false;
            }
        }
    }

    bool number(Json& out) {
        const char* start = p_;
        const bool negative = *p_ == '-';
        if (negative) ++p_;
        const auto digit = [&] { return p_ != end_ && *p_ >= '0' && *p_ <= '9'; };
        if (!digit()) return false;
        std::uint64_t magnitude = 0;
        bool fits = true;
        if (*p_ == '0') {
            ++p_;
        } else {
            for (; digit(); ++p_) {
                const auto d = static_cast<std::uint64_t>(*p_ - '0');
                if (magnitude > (UINT64_MAX - d) / 10) fits = false;
                magnitude = magnitude * 10 + d;
            }
        }
        bool integral = true;
        if (p_ != end_ && *p_ == '.') {
            integral = false;
            ++p_;
            if (!digit()) return false;
            while (digit()) ++p_;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            integral = false;
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (!digit()) return false;
            while (digit()) ++p_;
        }
        if (integral) {
            // Past 64 bits the library reads a float: let it.
            if (!fits) return false;
            if (!negative) {
                out = static_cast<typename Json::number_unsigned_t>(magnitude);
                return true;
            }
            if (magnitude > std::uint64_t(INT64_MAX) + 1) return false;
            out = magnitude == std::uint64_t(INT64_MAX) + 1
                      ? INT64_MIN
                      : -static_cast<typename Json::number_integer_t>(magnitude);
            return true;
        }
        // The library's own conversion, on the same characters.
        char buffer[64];
        const auto length = static_cast<std::size_t>(p_ - start);
        if (length >= sizeof buffer) return false;
        std::memcpy(buffer, start, length);
        buffer[length] = '\0';
        const double x = std::strtod(buffer, nullptr);
        if (!std::isfinite(x)) return false;
        out = static_cast<typename Json::number_float_t>(x);
        return true;
    }
};

template <class Json>
Json parseLimited(std::string_view text, bool allowComments) {
    Json out;
    if (StrictReader<Json>(text, allowComments).read(out)) return out;
    checkDepth(text, allowComments);
    try {
        return Json::parse(text, nullptr, true, allowComments);
    } catch (const nlohmann::json::exception& e) {
        throw JsonError(e.what());
    }
}

}  // namespace

nlohmann::json parseJson(std::string_view text, bool allowComments) {
    return parseLimited<nlohmann::json>(text, allowComments);
}

nlohmann::ordered_json parseOrdered(std::string_view text) {
    return parseLimited<nlohmann::ordered_json>(text, false);
}

std::optional<nlohmann::ordered_json> tryParseOrdered(std::string_view text, std::string* error) {
    try {
        return parseOrdered(text);
    } catch (const JsonError& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

}  // namespace engine
