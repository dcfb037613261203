/*
 * Parses JSON by recursive descent: one pointer moves forward through the text, the first byte of
 * each value picks the function that reads it, and arrays and objects call back for their members.
 * A function that succeeds leaves the pointer just past what it read and fills its output; one
 * that fails returns false, and every caller passes that straight up. The first failure records
 * its message and position, and the half-built values are dropped on the way out.
 */
#include "platform/foundation/json_reader.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include <utf8.h>

namespace foundation {

namespace {

// The same figure as kJsonMaximumDepth: parseJson retries here what simdjson refused, so a higher
// limit here would let in documents that reader calls too deep.
constexpr int kMaximumDepth = 512;

// Good for one read() only, since the position is never reset. It points into the caller's text,
// which must outlive it; the text needs no terminating zero, because the end is tested before a
// byte is looked at.
class Reader {
public:
    explicit Reader(std::string_view text) : p_(text.data()), begin_(text.data()), end_(text.data() + text.size()) {}

    JsonParseResult read()
    {
        JsonParseResult result;
        skipSpace();
        Value value;
        if (!parseValue(value, 0)) {
            result.error = error_;
            return result;
        }
        skipSpace();
        // The value reaches the result only after this test, so "1 2" gives no value, just an
        // error at column 3.
        if (p_ != end_) {
            fail("unexpected text after the JSON document");
            result.error = error_;
            return result;
        }
        result.value = std::move(value);
        return result;
    }

private:
    bool fail(const char* what)
    {
        // The first failure is the one nearest the fault; later ones must not replace it.
        if (!error_.empty()) return false;
        int line = 1, column = 1;
        for (const char* c = begin_; c < p_ && c < end_; ++c) {
            if (*c == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        error_ = std::string(what) + " at line " + std::to_string(line) + ", column " + std::to_string(column);
        return false;
    }

    void skipSpace()
    {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r')) ++p_;
    }

    bool literal(std::string_view word)
    {
        // The length is compared first so that the view cannot reach past the end. "truex" passes
        // here and fails in the caller, which finds the x where a separator or the end belongs.
        if (static_cast<std::size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word)
            return fail("invalid literal");
        p_ += word.size();
        return true;
    }

    // Expects the space before the value to be skipped already. `depth` is the number of arrays
    // and objects around the value, 0 at the top.
    bool parseValue(Value& out, int depth)
    {
        if (p_ == end_) return fail("unexpected end of input");
        switch (*p_) {
        case '{': return parseObject(out, depth + 1);
        case '[': return parseArray(out, depth + 1);
        case '"': {
            std::string s;
            if (!parseString(s)) return false;
            out = Value(std::move(s));
            return true;
        }
        case 't':
            if (!literal("true")) return false;
            out = Value(true);
            return true;
        case 'f':
            if (!literal("false")) return false;
            out = Value(false);
            return true;
        case 'n':
            if (!literal("null")) return false;
            out = Value();
            return true;
        // Anything else is taken for a number; parseNumber also reports characters that can start
        // no value.
        default: return parseNumber(out);
        }
    }

    bool parseObject(Value& out, int depth)
    {
        // The outermost container has depth 1, so 512 nested levels pass and the 513th is refused.
        // This also bounds the recursion and with it the stack.
        if (depth > kMaximumDepth) return fail("nesting too deep");
        ++p_;
        Dictionary members;
        skipSpace();
        // Only here may '}' come without a member before it. After a comma the loop insists on a
        // quote, so {"a":1,} fails with "expected a member name".
        if (p_ != end_ && *p_ == '}') {
            ++p_;
            out = Value(std::move(members));
            return true;
        }
        while (true) {
            skipSpace();
            if (p_ == end_ || *p_ != '"') return fail("expected a member name");
            std::string name;
            if (!parseString(name)) return false;
            skipSpace();
            if (p_ == end_ || *p_ != ':') return fail("expected ':' after a member name");
            ++p_;
            skipSpace();
            Value value;
            // Depth goes on unchanged because parseValue adds the level when the value is itself a
            // container.
            if (!parseValue(value, depth)) return false;
            members.insert_or_assign(std::move(name), std::move(value));
            skipSpace();
            if (p_ == end_) return fail("unexpected end of input in an object");
            if (*p_ == ',') {
                ++p_;
                continue;
            }
            if (*p_ == '}') {
                ++p_;
                out = Value(std::move(members));
                return true;
            }
            return fail("expected ',' or '}' in an object");
        }
    }

    bool parseArray(Value& out, int depth)
    {
        if (depth > kMaximumDepth) return fail("nesting too deep");
        ++p_;
        Array elements;
        skipSpace();
        // As in parseObject, the empty case is settled before the loop; in "[1,]" the bracket
        // after the comma reaches parseNumber and is an unexpected character.
        if (p_ != end_ && *p_ == ']') {
            ++p_;
            out = Value(std::move(elements));
            return true;
        }
        while (true) {
            skipSpace();
            Value value;
            if (!parseValue(value, depth)) return false;
            elements.push_back(std::move(value));
            skipSpace();
            if (p_ == end_) return fail("unexpected end of input in an array");
            if (*p_ == ',') {
                ++p_;
                continue;
            }
            if (*p_ == ']') {
                ++p_;
                out = Value(std::move(elements));
                return true;
            }
            return fail("expected ',' or ']' in an array");
        }
    }

    static int hex(char c)
    {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // Reads four hex digits, high one first: "00e9" gives 0xE9. The pointer moves only when all
    // four are good, so an error is placed at the first digit.
    bool readHex4(std::uint32_t& unit)
    {
        if (end_ - p_ < 4) return fail("truncated \\u escape");
        unit = 0;
        for (int i = 0; i < 4; ++i) {
            int h = hex(p_[i]);
            if (h < 0) return fail("invalid \\u escape");
            unit = (unit << 4) | static_cast<std::uint32_t>(h);
        }
        p_ += 4;
        return true;
    }

    // The caller has already joined or refused surrogates, so `cp` is a real code point. 0x20AC
    // takes the three-byte branch and becomes E2 82 AC.
    static void appendUtf8(std::string& out, std::uint32_t cp)
    {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // Starts on the opening quote and appends to `out`, which callers pass empty. Plain text is
    // checked and copied a run at a time; escapes are decoded one by one between runs.
    bool parseString(std::string& out)
    {
        ++p_;
        while (true) {
            // Copy the run up to the next quote, escape or control character.
            const char* run = p_;
            while (p_ != end_ && *p_ != '"' && *p_ != '\\' && static_cast<unsigned char>(*p_) >= 0x20) ++p_;
            // A run ends only at ASCII bytes, which never split a valid sequence.
            if (const char* bad = utf8::find_invalid(run, p_); bad != p_) {
                // Moved back so that the error names the bad byte, not the end of the run.
                p_ = bad;
                return fail("invalid UTF-8 in a string");
            }
            out.append(run, p_);
            if (p_ == end_) return fail("unterminated string");
            if (*p_ == '"') {
                ++p_;
                return true;
            }
            // The run stopped at neither the end nor a quote, so a byte that is no backslash must
            // be below 0x20, such as a raw newline.
            if (*p_ != '\\') return fail("control character in a string");
            ++p_;
            if (p_ == end_) return fail("unterminated string");
            char e = *p_++;
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                std::uint32_t unit = 0;
                if (!readHex4(unit)) return false;
                if (unit >= 0xD800 && unit <= 0xDBFF) {
                    std::uint32_t low = 0;
                    if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return fail("unpaired surrogate in a string");
                    p_ += 2;
                    if (!readHex4(low)) return false;
                    if (low < 0xDC00 || low > 0xDFFF) return fail("unpaired surrogate in a string");
                    unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
                    return fail("unpaired surrogate in a string");
                }
                appendUtf8(out, unit);
                break;
            }
            default: return fail("invalid escape in a string");
            }
        }
    }

    // Checks the JSON grammar by hand before converting, because from_chars alone would also take
    // "inf", "1." or "01".
    bool parseNumber(Value& out)
    {
        const char* start = p_;
        if (p_ != end_ && *p_ == '-') ++p_;
        if (p_ == end_) return fail("invalid number");
        // A leading zero stands alone: "01" ends after the 0, and the caller then trips over the
        // 1.
        if (*p_ == '0') {
            ++p_;
        } else if (*p_ >= '1' && *p_ <= '9') {
            while (p_ != end_ && *p_ >= '0' && *p_ <= '9') ++p_;
        } else {
            return fail(start == p_ ? "unexpected character" : "invalid number");
        }
        bool integral = true;
        if (p_ != end_ && *p_ == '.') {
            integral = false;
            ++p_;
            if (p_ == end_ || *p_ < '0' || *p_ > '9') return fail("invalid number");
            while (p_ != end_ && *p_ >= '0' && *p_ <= '9') ++p_;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            integral = false;
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ == end_ || *p_ < '0' || *p_ > '9') return fail("invalid number");
            while (p_ != end_ && *p_ >= '0' && *p_ <= '9') ++p_;
        }
        // An integer too large for 64 bits fails this conversion and goes on as a double, as
        // 9223372036854775808 does. "-0" becomes the Integer 0 and loses its sign, while "-0.0"
        // keeps it as a double.
        if (integral) {
            std::int64_t i = 0;
            auto [ptr, ec] = std::from_chars(start, p_, i);
            if (ec == std::errc() && ptr == p_) {
                out = Value(i);
                return true;
            }
        }
        double d = 0;
        auto [ptr, ec] = std::from_chars(start, p_, d);
        // from_chars reports too large and too small with the same error, so the power of ten
        // decides: 1e-400 gives -400 and reads as zero, 1e400 gives 400 and is refused.
        if (ec == std::errc::result_out_of_range && ptr == p_ && decimalOrder(std::string_view(start, p_)) < 0)
            d = *start == '-' ? -0.0 : 0.0;  // closer to zero than the smallest double
        else if (ptr != p_ || ec != std::errc() || !std::isfinite(d))
            return fail("number out of range");
        out = Value(d);
        return true;
    }

    // The power of ten of a number's first significant digit ("123" is 2,
    // "0.004e-1" is -4); only called for numbers that are not zero.
    static long long decimalOrder(std::string_view number)
    {
        long long order = -1;
        bool point = false, significant = false;
        std::size_t i = number.front() == '-' ? 1 : 0;
        for (; i < number.size() && number[i] != 'e' && number[i] != 'E'; ++i) {
            if (number[i] == '.') {
                point = true;
            } else if (!significant && number[i] == '0') {
                if (point) --order;
            } else {
                if (!significant && point) --order;
                significant = true;
                if (!point) ++order;
            }
        }
        long long exponent = 0;
        if (i < number.size()) {
            std::string_view digits = number.substr(i + 1);
            bool negative = !digits.empty() && digits.front() == '-';
            // The sign is taken off first because from_chars accepts no '+', and so that the limit
            // below applies to the size of the exponent in either direction.
            if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
            // An exponent beyond a million (or beyond what fits) is far beyond either
            // end of a double's range; held there, adding the order cannot overflow.
            if (std::from_chars(digits.data(), digits.data() + digits.size(), exponent).ec != std::errc() ||
                exponent > 1'000'000)
                exponent = 1'000'000;
            if (negative) exponent = -exponent;
        }
        return order + exponent;
    }

    // The next unread byte, never beyond end_.
    const char* p_;
    const char* begin_;
    const char* end_;
    // Empty until something fails; fail() relies on that to recognise the first error.
    std::string error_;
};

}  // namespace

JsonParseResult readJsonDocument(std::string_view text)
{
    // Text of nothing but spaces is not caught here; the Reader reports it as an unexpected end of
    // input, with a position.
    if (text.empty()) {
        JsonParseResult result;
        result.error = "empty input is not JSON";
        return result;
    }
    return Reader(text).read();
}

}  // namespace foundation
