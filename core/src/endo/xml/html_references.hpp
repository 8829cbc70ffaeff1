// The named character references of HTML ("&eacute;", "&copy;"), from the
// HTML standard's table, which the build generates from a copy of it.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace ilvex {

struct HtmlNamedReference {
    std::string_view name;  // without the "&"; with the ";" where the name has one
    std::string_view text;  // what it stands for, UTF-8: one or two characters
};

struct HtmlReferenceTable {
    std::span<const HtmlNamedReference> references;  // sorted by name, in byte order
    std::size_t longest_name;                        // bytes, ";" included
    std::size_t longest_legacy_name;                 // of the names without ";"
};

// The generated table.
HtmlReferenceTable html_reference_table();

// The reference named at the start of `text` (the text after an "&"), or
// null. A name is read with its ";"; without one, only a legacy name, one
// that HTML also reads without it, and then the longest that starts the
// text ("&copy2020" is "©" and "2020"), as HTML reads running text. In an
// attribute value, as HTML reads it there, a legacy name followed by "=" or
// an ASCII letter or digit is no reference ("?a=1&copy=2" stays).
const HtmlNamedReference* html_named_reference_at(std::string_view text, bool in_attribute);

}  // namespace ilvex
