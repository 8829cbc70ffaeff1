/*
 * Helpers over the TEI token window: finding blank texts, stepping past them or past a whole
 * element, and turning a raw text into decoded text with its white space collapsed.
 */
#include "endo/tei/tei_tokens.hpp"

#include "dialektos/unicode.hpp"
#include "endo/whitespace.hpp"
#include "endo/xml/xml_entities.hpp"

namespace ilvex {

bool is_blank_text(const XmlToken& token) {
    const auto* piece = std::get_if<XmlText>(&token);
    return piece != nullptr && unicode::trim(piece->text).empty();
}

// Gives the first non-blank index, or the first index past the tokens.
std::size_t skip_blank_texts(TeiTokens& tokens, std::size_t index) {
    while (tokens.has(index) && is_blank_text(tokens[index])) ++index;
    return index;
}

std::size_t after_own_close(TeiTokens& tokens, std::size_t open) {
    const XmlOpen& tag = std::get<XmlOpen>(tokens[open]);
    // A self-closing tag, the last token, or a start tag not directly followed by its own end tag
    // moves on by one; `<pb></pb>` moves on by two.
    if (tag.self_closing || !tokens.has(open + 1)) return open + 1;
    const auto* close = std::get_if<XmlClose>(&tokens[open + 1]);
    return close != nullptr && close->name == tag.name ? open + 2 : open + 1;
}

Result<std::size_t> after_element(TeiTokens& tokens, std::size_t open) {
    const XmlOpen& tag = std::get<XmlOpen>(tokens[open]);
    if (tag.self_closing) return open + 1;
    // Reads from after the start tag through the end tag of the same name.
    return tokens.skip(open + 1, tag.name);
}

// Most texts hold no reference: they are collapsed as they stand, not
// copied by the decoder first.
std::string tei_text(std::string_view raw) {
    if (raw.find('&') == std::string_view::npos) return collapse_whitespace(raw);
    return collapse_whitespace(decode_xml_entities(raw));
}

}  // namespace ilvex
