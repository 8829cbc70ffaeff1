/*
 * Finds the HTML named character reference that begins the text after an "&". It runs a binary
 * search over the generated table, trying the name with its ";" first. Failing that, it tries
 * legacy names from the longest prefix down.
 */
#include "endo/xml/html_references.hpp"

#include <algorithm>

namespace ilvex {
namespace {

bool is_ascii_alphanumeric(char b) {
    return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9');
}

// A binary search: the table must be sorted in the byte order that string_view's < uses, or names
// are missed. Gives null unless an entry equals `name` exactly.
const HtmlNamedReference* find_name(std::span<const HtmlNamedReference> references, std::string_view name) {
    const auto found = std::lower_bound(references.begin(), references.end(), name,
                                        [](const HtmlNamedReference& entry, std::string_view key) {
                                            return entry.name < key;
                                        });
    return found != references.end() && found->name == name ? &*found : nullptr;
}

}  // namespace

const HtmlNamedReference* html_named_reference_at(std::string_view text, bool in_attribute) {
    const HtmlReferenceTable table = html_reference_table();
    // Every name is ASCII letters and digits, then perhaps ";": no name is
    // longer than the table's longest, so the run is never read further.
    std::size_t run = 0;
    while (run < text.size() && run < table.longest_name && is_ascii_alphanumeric(text[run])) ++run;
    // If a run followed by ";" is not in the table, its prefixes are still tried as legacy names
    // below.
    if (run < text.size() && text[run] == ';') {
        if (const HtmlNamedReference* named = find_name(table.references, text.substr(0, run + 1))) return named;
    }
    // Longest first: for "copy2020" the lengths fall until "copy" matches at 4, and "2020" stays
    // text.
    for (std::size_t length = std::min(run, table.longest_legacy_name); length > 0; --length) {
        const HtmlNamedReference* legacy = find_name(table.references, text.substr(0, length));
        if (legacy == nullptr) continue;
        const bool followed = length < text.size() && (text[length] == '=' || is_ascii_alphanumeric(text[length]));
        // The first legacy match ends the search even when it is refused, so in an attribute
        // "copy=2" gives null, not a shorter name.
        return in_attribute && followed ? nullptr : legacy;
    }
    return nullptr;
}

}  // namespace ilvex
