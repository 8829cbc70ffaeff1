// Block pieces that the Markdown and djot importers share: blank lines,
// fence openers, ATX headings, paragraphs and the Para of a quote or item,
// built so that what they hold is written and read back unchanged.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "dendron/document.hpp"
#include "dialektos/result.hpp"
#include "endo/import_sink.hpp"
#include "endo/item_parts.hpp"

namespace ilvex {

inline constexpr std::string_view code_fence = "```";

// Empty once trimmed of white space.
bool is_blank(std::string_view line);

// "```" at the very start of the line.
bool opens_fence(std::string_view line);

// The suffix of a fenced code block whose opening line is `line`: the info
// string after the backticks, trimmed, as its genos when it can be one.
Suffix fence_suffix(std::string_view line);

// 1 to 6 for "#" to "######" followed by a space at the start of `line`,
// else 0.
std::size_t heading_level(std::string_view line);

// Whether the opener of a heading of `level` needs a space before the
// heading's text, which is empty or begins with `first_text` (its first
// item's text, "" for an item of another kind): an opener directly followed
// by more "#" would be read as a longer heading symbol ("@#" and "#x" give
// "@##x"), and an empty heading's opener runs into its closer. The space
// changes nothing, since the heading's text was trimmed. "######" is the
// longest heading symbol and runs on into nothing.
bool heading_needs_space(std::size_t level, bool empty, std::string_view first_text);

// The endo-simmere of the heading symbol of `level`, holding nothing yet:
// a heading paragraph's one item, which holds the inlines of its text.
Inline heading_sim(std::size_t level);
// The heading paragraph of `level` from `items`, read through
// paragraph_parts(&sink, level): its endo-simmere, whose opener is then
// kept apart from its text (see heading_needs_space), or the rest after
// parts, the first of which kept it apart.
Block heading_paragraph(std::vector<Inline> items, std::size_t level, const ImportSink& sink);

// The heading paragraph of `level` holding the inlines `read` reads into
// items.items() (the content of the heading's endo-simmere), given to
// `sink`, in parts when its text holds many; or the error `read` fails with.
Status try_give_heading(ImportSink& sink, std::size_t level, const std::function<Status(ItemParts& items)>& read);
// The same for a text whose reading cannot fail.
void give_heading(ImportSink& sink, std::size_t level, const std::function<void(ItemParts& items)>& read);

// A paragraph of `inlines`, cut to what a paragraph line reads back: no
// leading white space, no trailing carriage returns; nothing when no inline
// is left. `after_parts`: the inlines are the rest of a paragraph whose
// first items went to the sink in parts, cut at their start already; the
// rest, even of no inline, ends that paragraph.
std::optional<Block> paragraph_block(std::vector<Inline> inlines, bool after_parts = false);
// The paragraph of `inlines` given to `sink`, if any is left (see
// paragraph_block): the rest of a paragraph whose first items went there
// in parts, when the sink has had them.
void give_paragraph(ImportSink& sink, std::vector<Inline> inlines);
// The ItemParts that read a paragraph's items into parts for `sink` (none
// when null): cut at the start as paragraph_block cuts a paragraph, and the
// backslashes that end a text before markup isolated in each part's lists,
// as the writer needs them in every list. A heading's (`heading_level` 1
// to 6) keeps its opener apart from its text in the first part.
ItemParts paragraph_parts(ImportSink* sink, std::size_t heading_level = 0);
// Each list of a part (see ItemParts::EachPart) made complete as it stands:
// its texts ending in a backslash before markup split off there, as the
// writer needs them in every list.
void isolate_part_backslashes(std::vector<Inline>& part, std::size_t opens);
// What paragraph_block cuts from the start of a paragraph, cut from its
// first items, which are not the whole paragraph.
void trim_paragraph_start(std::vector<Inline>& inlines);

// A Para with no lemma, hypograph or children yet.
Block::Para light_para(std::string_view symbol, bool mirrored, Suffix suffix, Taxis taxis);

}  // namespace ilvex
