// The inline converter of the djot importer.
#pragma once

#include "endo/import_sink.hpp"
#include "endo/item_parts.hpp"

#include <string_view>
#include <vector>

#include "dendron/document.hpp"

namespace ilvex {

// The inlines of one text (a heading, an item, or a paragraph's trimmed
// lines joined by spaces): "*" strong and "_" emphasis spans under the
// flanking rules, backslash escapes of ASCII punctuation, code spans,
// autolinks and links "[text](url)". Images "![", footnote references "[^"
// and everything unclosed are text.
// With `paragraph`, the text is a paragraph's, read through it (see
// LightInlineConverter::convert); what is given is the rest.
std::vector<Inline> djot_inlines(std::string_view text, ItemParts* paragraph = nullptr);
// The same read into items.items() (see LightInlineConverter::convert_into).
void read_djot_inlines(std::string_view text, ItemParts& items);

}  // namespace ilvex
