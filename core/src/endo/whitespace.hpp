// White space handling shared by the importers: collapsing runs in a text,
// trimming the edges of an inline run, and keeping apart the words on
// either side of an element whose content was trimmed. White space is the
// Unicode White_Space set throughout.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dendron/document.hpp"

namespace ilvex {

// `text` with every maximal run of white space replaced by one space;
// nothing is trimmed, so a run at either end stays as one space.
std::string collapse_whitespace(std::string_view text);

// Which ends of a run held white space that trimming removed. A run of
// white space only held it at its start.
struct TrimmedEdges {
    bool start = false;
    bool end = false;
};

// A run as a converter hands it back: trimmed, and what the trimming took.
struct TrimmedInlines {
    std::vector<Inline> inlines;
    TrimmedEdges edges;
};

// Both trimmers first settle the separators of `inlines` (settle_separators).

// Removes the white-space-only `Text` items at both ends of `inlines`, then
// the leading white space of the first item and the trailing white space of
// the last one when they are `Text`. Items of other kinds stop the removal
// and are never changed.
TrimmedEdges trim_inlines(std::vector<Inline>& inlines);
// Each end alone as trim_inlines trims it, for a run read in parts: whether
// it held white space. Neither settles separators.
bool trim_blank_start(std::vector<Inline>& inlines);
bool trim_blank_end(std::vector<Inline>& inlines);

// Trims the first item when it is a `Text` (dropping it when nothing is
// left), then the new last item likewise: at most one item goes at each
// end, so [" ", " a"] becomes [" a"] where trim_inlines gives ["a"].
TrimmedEdges trim_run_edges(std::vector<Inline>& inlines);
// Each edge alone, for a run read in parts: whether it held white space.
// Neither settles separators.
bool trim_run_start(std::vector<Inline>& inlines);
bool trim_run_end(std::vector<Inline>& inlines);

// The content of an element trimmed at its edges loses the white space that
// kept it apart from its neighbours ("a <em>word </em>next"). These append
// `item` (the element built of its trimmed content) or `items` (content that
// stands unwrapped) to `run` with a separator at each edge that held white
// space: a placeholder that becomes one space outside the element where the
// text beside it has none, and nothing where it has ("a @/word/@ next", not
// "a @/word/@next", nor two spaces before " next"). Whatever follows the
// element is not known yet: the run's separators are settled once it is
// whole.
void push_separated(std::vector<Inline>& run, Inline item, TrimmedEdges edges);
void append_separated(std::vector<Inline>& run, std::vector<Inline> items, TrimmedEdges edges);

// Turns each separator of `run` into a `Text` " ", or drops it where the
// item before it is a `Text` ending in white space, the item after it one
// beginning with white space, or another separator: side by side, two
// separators are one space. The trimmers settle the run they trim; a
// converter that hands back a run it does not trim settles it itself.
void settle_separators(std::vector<Inline>& run);
// Settles the separators of `run` and joins its texts side by side, from
// item `from` on but for its first item, its last, and any separators at
// its end with the item before them, all of which its reader may still
// trim or take back: a long run of texts read one at a time (lines of plain
// text, words kept apart by line breaks) is then held as a few texts. The
// run settled whole later is the same, since a separator is settled by its
// neighbours alone, and texts side by side are written as one. Gives the
// item to go on from next time.
std::size_t settle_inner_texts(std::vector<Inline>& run, std::size_t from);
// Whether `item` is such a separator, not yet settled.
bool is_separator(const Inline& item);

}  // namespace ilvex
