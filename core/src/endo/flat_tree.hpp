// An importer's flat list of inlines made a tree, for the paragraphs that
// the writer must write itself.
#pragma once

#include <string_view>
#include <vector>

#include "dendron/document.hpp"
#include "dendron/flat_inlines.hpp"
#include "endo/item_parts.hpp"

namespace ilvex {

// The items of a literal text (a code span's) appended to `out`: one
// enlexis, or the pieces literal_inlines cuts when the text holds the
// enlexis closer.
void append_literal(std::string_view text, std::vector<Inline>& out);

// The tree of a flat list whose items are well nested: texts joined as their
// flags say, each literal text as literal_inlines gives it, and the
// backslashes that end a text before another item isolated in every list.
std::vector<Inline> inline_tree(const FlatInlines& inlines);

// The items of a flat list added to `parts` as inline_tree builds them, for
// a paragraph read a flat list at a time: an Open opens an endo-simmere
// there that a Close of a later list may end, and a Close ends the
// innermost item open, the backslashes that end a text before markup
// isolated in the rest of its content. A part's lists are left to the
// ItemParts' EachPart to settle so, the paragraph's rest to the importer.
void append_flat_items(const FlatInlines& inlines, ItemParts& parts);

}  // namespace ilvex
