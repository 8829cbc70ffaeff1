// The poetry an importer is reading (scripture's, an Org verse): its lines,
// gathered into strophes, until something that is no poetry ends the poem
// as one "~" line block. A long poem goes to the sink in parts of a few hundred lines (see
// ImportSink::verse_part) while it is the sink's next block, so that a
// document of poetry is never held whole; a long line goes in parts itself
// (see ImportSink::verse_line_start). Another line block read a line at a
// time (an Org verse or table) is gathered the same way under its own
// symbol.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dendron/document.hpp"
#include "endo/import_sink.hpp"
#include "endo/item_parts.hpp"
#include "endo/trimmed_item_parts.hpp"

namespace ilvex {

inline constexpr std::string_view poetry_symbol = "~";  // the line block of poetry lines

// The "~" line block of these strophes (or one of another symbol, mirrored
// and with no taxis as well).
Block stichoi_block(std::vector<Strophe> strophes, std::string_view symbol = poetry_symbol);

// Closes the poetry collected so far: moves a non-empty current strophe to
// the strophe list, then, when that list is not empty, appends one "~"
// block of it to `blocks` and empties it. With nothing collected it does
// nothing, so callers call it before anything that ends poetry. The block
// is one of `symbol` when given.
void poetry_block(Strophe& current_strophe, std::vector<Strophe>& strophes, std::vector<Block>& blocks,
                  std::string_view symbol = poetry_symbol);

class Poem {
public:
    // The line block is a Stichoi of `symbol` (see stichoi_block).
    explicit Poem(ImportSink& sink, std::string_view symbol = poetry_symbol) : sink_(sink), symbol_(symbol) {}

    // Whether a line was read since the poem last ended.
    bool open() const { return !strophe_.empty() || !strophes_.empty() || handed_ || line_; }
    // The last line read, which the importer may still add to; null when
    // there is none, or a strophe break came after it. Of a line that went
    // to the sink in parts, the items after them.
    std::vector<Inline>* current_line();
    // The same line, for the importer to add items to and then call its
    // hand_on_if_ready(): with `next_block`, a line that grows long goes to
    // the sink in parts as it grows.
    TrimmedItemParts* line_to_extend(bool next_block);
    // The one item the last line read holds, a strophe break after it or
    // not (of a line in parts, as it opened, without its content); null
    // when there is no line or it holds more than one item.
    const Inline* lone_item_of_last_line();

    // Begins a line whose items the importer reads into the list given,
    // `opened` (a phrase, say, with no content yet) open in it with its
    // edges treated as `edges` says; end_line then closes it. With
    // `next_block`, a long line goes to the sink in parts as it is read,
    // after the lines before it.
    TrimmedItemParts& begin_line(Inline&& opened, TrimmedItemParts::Edges edges, bool next_block);
    void end_line(bool next_block);
    // Reads a line whose items an importer reads into an ItemParts of its
    // own kind: `read` reads them into the ItemParts given and returns the
    // rest of them (see ItemParts::take), `each_part` treats each part as
    // it goes. With `next_block`, a long line goes to the sink in parts as
    // it is read, after the lines before it; otherwise, or while it is
    // short, the line is added as add_line adds it.
    void read_line(const std::function<std::vector<Inline>(ItemParts& items)>& read, ItemParts::EachPart each_part,
                   bool next_block);

    // Drops the last line read, which is not in parts: for an importer that
    // reads it again through begin_line, its item opened anew.
    void drop_last_line();
    // Adds a line to the current strophe. With `next_block`, the poem is the
    // sink's next block (nothing waits before it), and the lines read before
    // this one may go to the sink.
    void add_line(std::vector<Inline> line, bool next_block);
    // Ends the current strophe, if it holds a line: false when it holds none.
    bool break_strophe();
    // Ends the poem: its block (holding the lines not yet handed on) goes to
    // `blocks`. Nothing when no line was read.
    void close(std::vector<Block>& blocks);

private:
    void hand_on();
    // Hands on the lines read before the line that begins to go in parts.
    void start_line_parts();
    // Ends the line that went in parts with the items read after them.
    void finish_line();
    // Ends a line that went in parts, given the rest of its items.
    void end_line_parts(std::vector<Inline>& rest);

    ImportSink& sink_;
    std::string symbol_;
    Strophe strophe_;
    std::vector<Strophe> strophes_;
    std::size_t lines_ = 0;  // the lines read and not handed on
    bool handed_ = false;     // lines of the poem went to the sink
    bool continues_ = false;  // the first strophe held goes on from the last one handed on
    // The line being read through begin_line, and after end_line one that
    // went in parts, or the last line taken up again by line_to_extend,
    // until the next line; `line_item_` is what begin_line opened, while
    // nothing was added after it.
    std::optional<TrimmedItemParts> line_;
    std::optional<Inline> line_item_;
};

}  // namespace ilvex
