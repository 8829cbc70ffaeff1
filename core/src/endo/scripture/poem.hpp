// The poetry a scripture importer is reading: its lines, gathered into
// strophes, until something that is no poetry ends the poem as one "~" line
// block. A long poem goes to the sink in parts of a few hundred lines (see
// ImportSink::verse_part) while it is the sink's next block, so that a
// document of poetry is never held whole. Another line block read a line at
// a time (an Org verse or table) is gathered the same way under its own
// symbol.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "dendron/document.hpp"
#include "endo/import_sink.hpp"
#include "endo/scripture/scripture_blocks.hpp"

namespace ilvex {

class Poem {
public:
    // The line block is a Stichoi of `symbol` (see stichoi_block).
    explicit Poem(ImportSink& sink, std::string_view symbol = poetry_symbol) : sink_(sink), symbol_(symbol) {}

    // Whether a line was read since the poem last ended.
    bool open() const { return !strophe_.empty() || !strophes_.empty(); }
    // The last line read, which the importer may still add to; null when
    // there is none, or a strophe break came after it.
    std::vector<Inline>* current_line() { return strophe_.empty() ? nullptr : &strophe_.back(); }
    // The last line read, a strophe break after it or not; null when none.
    std::vector<Inline>* last_line();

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

    ImportSink& sink_;
    std::string symbol_;
    Strophe strophe_;
    std::vector<Strophe> strophes_;
    std::size_t lines_ = 0;  // the lines read and not handed on
    bool handed_ = false;     // lines of the poem went to the sink
    bool continues_ = false;  // the first strophe held goes on from the last one handed on
};

}  // namespace ilvex
