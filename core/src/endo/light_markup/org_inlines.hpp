// The inline converter of the Org importer.
#pragma once

#include <string_view>
#include <vector>

#include "dendron/document.hpp"
#include "endo/import_sink.hpp"
#include "endo/item_parts.hpp"

namespace ilvex {

// The inlines of one text: "*" bold, "/" italic, "_" underline and "+"
// strike spans and "=" verbatim and "~" code literals under the flanking
// rules, links "[[target]]" and "[[target][description]]", and footnote
// references "[fn:label]". Everything else, an unclosed construct included,
// is text; there are no escapes.
// With `paragraph`, the text is a paragraph's, read through it (see
// LightInlineConverter::convert); what is given is the rest.
std::vector<Inline> org_inlines(std::string_view text, ItemParts* paragraph = nullptr);
// The same read into items.items() (see LightInlineConverter::convert_into).
void read_org_inlines(std::string_view text, ItemParts& items);

}  // namespace ilvex
