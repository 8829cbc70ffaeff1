// Entity decoding of XML and HTML text and attribute values.
#pragma once

#include <string>
#include <string_view>

namespace ilvex {

// Replaces, in one left-to-right pass, the predefined entities "&lt;",
// "&gt;", "&amp;", "&quot;", "&apos;" and the character references "&#233;"
// and "&#xE9;" that name a Unicode scalar value other than NUL. Everything
// else (named HTML entities, malformed or out-of-range references) stays as
// written, and replaced text is not scanned again: "&amp;lt;" gives "&lt;".
std::string decode_xml_entities(std::string_view text);

// As HTML reads its running text: every named reference of HTML's table
// (see html_named_reference_at), and the character references above with
// "&#X" too ("&#X41;"). An unknown name stays as written.
std::string decode_html_text(std::string_view text);

// The same for an attribute value, where a name that has no ";" and runs on
// into a letter, a digit or "=" stays as written.
std::string decode_html_attribute(std::string_view text);

}  // namespace ilvex
