/*
 * Parses the text after a tag's name into attributes, written over the slots of a caller's vector
 * so that their strings keep their buffers. Each pass of the loop reads a name, then an optional
 * "=" and quoted value. It decodes the value only when it holds "&", and keeps a count of slots
 * filled so far.
 */
#include "endo/xml/xml_attributes.hpp"

#include <string>

#include "dialektos/unicode.hpp"
#include "endo/import_errors.hpp"

namespace ilvex {
namespace {

// Byte length of the leading run of `text` that holds neither white space
// nor "=".
std::size_t name_length(std::string_view text) {
    // Stops at "=" or at the first white-space character, decoded whole: "id =x" gives 2.
    std::size_t i = 0;
    while (i < text.size() && text[i] != '=') {
        std::size_t next = i;
        if (unicode::is_whitespace(unicode::next_char(text, next))) break;
        i = next;
    }
    return i;
}

// `name` ASCII-lower-cased into `to`, whose buffer is kept.
void assign_lowercase(std::string& to, std::string_view name) {
    to.assign(name);
    for (char& b : to) {
        if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
    }
}

std::string in_backticks(std::string_view name) {
    std::string out = "`";
    out += name;
    out += '`';
    return out;
}

}  // namespace

Status parse_tag_attributes_into(std::string_view text, std::string (*decode)(std::string_view),
                                 std::vector<XmlAttribute>& attrs) {
    // Index of the next slot of `attrs` to overwrite; slots from an earlier tag are reused before
    // any is added.
    std::size_t count = 0;
    std::string_view rest = unicode::trim(text);
    while (!rest.empty()) {
        const std::size_t length = name_length(rest);
        const std::string_view name = rest.substr(0, length);
        rest = unicode::trim_start(rest.substr(length));
        std::string_view raw;
        if (rest.starts_with('=')) {
            rest = unicode::trim_start(rest.substr(1));
            if (rest.empty() || (rest[0] != '"' && rest[0] != '\'')) {
                return html_import_error("unquoted attribute value after " + in_backticks(unicode::ascii_lowercase(name)));
            }
            // Searching from 1 skips the opening quote itself, so a value may hold the other quote
            // kind: 'a"b' gives a"b.
            const std::size_t close = rest.find(rest[0], 1);
            if (close == std::string_view::npos) {
                return html_import_error("unterminated attribute " + in_backticks(unicode::ascii_lowercase(name)));
            }
            raw = rest.substr(1, close - 1);
            rest = unicode::trim_start(rest.substr(close + 1));
        }
        // The "=" and value have already been consumed, so the loop still moves on past a nameless
        // pair.
        if (name.empty()) continue;
        if (count == attrs.size()) attrs.emplace_back();
        XmlAttribute& attribute = attrs[count++];
        assign_lowercase(attribute.name, name);
        if (raw.find('&') == std::string_view::npos) {
            attribute.value.assign(raw);
        } else {
            attribute.value = decode(raw);
        }
    }
    // Drops the slots left over from a longer earlier list.
    attrs.resize(count);
    return {};
}

Result<std::vector<XmlAttribute>> parse_tag_attributes(std::string_view text,
                                                       std::string (*decode)(std::string_view)) {
    std::vector<XmlAttribute> attrs;
    if (Status parsed = parse_tag_attributes_into(text, decode, attrs); !parsed) return std::move(parsed).error();
    return attrs;
}

}  // namespace ilvex
