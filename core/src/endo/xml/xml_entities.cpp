#include "endo/xml/xml_entities.hpp"

#include <array>
#include <optional>
#include <utility>

#include "dialektos/unicode.hpp"
#include "endo/xml/html_references.hpp"

namespace ilvex {
namespace {

enum class Syntax { Xml, HtmlText, HtmlAttribute };

constexpr std::array<std::pair<std::string_view, char32_t>, 5> predefined = {{
    {"&lt;", '<'},
    {"&gt;", '>'},
    {"&amp;", '&'},
    {"&quot;", '"'},
    {"&apos;", '\''},
}};

int digit_value(char b, bool hex) {
    if (b >= '0' && b <= '9') return b - '0';
    if (!hex) return -1;
    if (b >= 'a' && b <= 'f') return b - 'a' + 10;
    if (b >= 'A' && b <= 'F') return b - 'A' + 10;
    return -1;
}

bool is_scalar_value(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

// "&#" digits ";" or "&#x" hex digits ";" at the start of `text` (also
// "&#X" where `upper_x`) appended to `out`: the bytes it took, or 0.
std::size_t character_reference(std::string_view text, bool upper_x, std::string& out) {
    if (text.size() < 3 || text[1] != '#') return 0;
    const bool hex = text[2] == 'x' || (upper_x && text[2] == 'X');
    const std::size_t base = hex ? 16 : 10;
    std::size_t i = hex ? 3 : 2;
    const std::size_t first_digit = i;
    char32_t value = 0;
    bool in_range = true;
    for (; i < text.size(); ++i) {
        const int digit = digit_value(text[i], hex);
        if (digit < 0) break;
        // Stop accumulating past the last code point, so that a long run of
        // digits cannot wrap back into range.
        if (in_range) value = static_cast<char32_t>(value * base + static_cast<char32_t>(digit));
        if (value > 0x10FFFF) in_range = false;
    }
    if (i == first_digit || i == text.size() || text[i] != ';') return 0;
    if (!in_range || value == 0 || !is_scalar_value(value)) return 0;
    unicode::append_utf8(out, value);
    return i + 1;
}

// The reference at the start of `text` (at its "&") appended to `out`: the
// bytes it took, or 0 when there is none.
std::size_t reference_at(std::string_view text, Syntax syntax, std::string& out) {
    if (syntax == Syntax::Xml) {
        for (const auto& [name, c] : predefined) {
            if (!text.starts_with(name)) continue;
            out += static_cast<char>(c);
            return name.size();
        }
        return character_reference(text, false, out);
    }
    if (const std::size_t length = character_reference(text, true, out)) return length;
    const HtmlNamedReference* named = html_named_reference_at(text.substr(1), syntax == Syntax::HtmlAttribute);
    if (named == nullptr) return 0;
    out += named->text;
    return 1 + named->name.size();
}

std::string decode(std::string_view text, Syntax syntax) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t amp = text.find('&', i);
        if (amp == std::string_view::npos) break;
        out.append(text, i, amp - i);
        if (const std::size_t length = reference_at(text.substr(amp), syntax, out)) {
            i = amp + length;
        } else {
            out += '&';
            i = amp + 1;
        }
    }
    if (i < text.size()) out.append(text, i);
    return out;
}

}  // namespace

std::string decode_xml_entities(std::string_view text) { return decode(text, Syntax::Xml); }

std::string decode_html_text(std::string_view text) { return decode(text, Syntax::HtmlText); }

std::string decode_html_attribute(std::string_view text) { return decode(text, Syntax::HtmlAttribute); }

}  // namespace ilvex
