// The inline converter of the Markdown importer.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "dendron/document.hpp"
#include "dendron/flat_inlines.hpp"
#include "endo/import_sink.hpp"

namespace ilvex {

// The inlines of one text (a heading, or a paragraph's lines joined by
// spaces) as a flat list put into `out`, whose items view `text`: backslash
// escapes of ASCII punctuation, code spans, "*" and "**" spans, autolinks,
// footnote references "[^label]" whose label is a valid onym, and links
// "[text](url)". Everything else, an unclosed construct included, is text.
// With `parts`, the text is a paragraph's, whose first items go there in
// parts as they are read, as trees (see ItemParts), cut at the start as
// paragraph_block cuts a paragraph: the rest is given as a tree then, and
// `out` holds nothing. Nothing is given when no item went in a part.
std::optional<std::vector<Inline>> read_markdown_inlines(std::string_view text, FlatInlines& out,
                                                         ImportSink* parts = nullptr);

// The heading of `level` (1 to 6) whose text is `text`, trimmed: the
// inlines of its paragraph, one endo-simmere of the heading symbol holding
// those of the text, as a flat list put into `out`; or with `parts`, as
// read_markdown_inlines gives them, the opener not yet kept apart from the
// text when no part went (see heading_paragraph).
std::optional<std::vector<Inline>> read_markdown_heading(std::size_t level, std::string_view text,
                                                         FlatInlines& out, ImportSink* parts);

}  // namespace ilvex
