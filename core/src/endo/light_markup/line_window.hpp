// The lines of a text, split only as a reader reaches them, for importers
// that read a text one top-level block at a time: the lines before the
// block being read are dropped, so the window holds about one block's
// lines, where a split of the whole text up front would hold a view of
// every line at once (16 bytes a line, more than the text itself when its
// lines are short).
#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ilvex {

// Lines are split as split_standard_lines splits them and numbered from the
// start of the text; each is a view into the text that a reader may narrow
// in place (to strip a marker).
class LineWindow {
public:
    explicit LineWindow(std::string_view text) : text_(text) {}

    // Whether the text has a line `i`, splitting up to it when needed. `i`
    // is never before the first line held.
    bool has(std::size_t i) { return i - first_ < held_.size() - dropped_ || split_to(i); }

    // Line `i`, which has(i) found and drop_before has not dropped.
    std::string_view& operator[](std::size_t i) { return held_[dropped_ + i - first_]; }

    // Drops the lines before line `i`, which is at most one past the last
    // line of the text: the reader is done with them. Cheap enough to call
    // at every line of a long block.
    void drop_before(std::size_t i);

private:
    friend class LineLookahead;

    // Splits lines until line `i` is held or the text ends: whether it is.
    bool split_to(std::size_t i);
    // The line that begins at `from`, which is before the end of the text,
    // and where the next one begins.
    std::string_view split_line(std::size_t from, std::size_t& next) const;

    std::string_view text_;
    std::size_t unsplit_ = 0;  // where the first line not yet split begins
    std::size_t first_ = 0;    // the number of the first line held
    // The lines split; the first `dropped_` of them are dropped already,
    // and erased once they are most of the vector.
    std::vector<std::string_view> held_;
    std::size_t dropped_ = 0;
};

class NestedLines;

// The lines one level of a parse reads: those of the window before `end`
// (the top level reads to the end of the text), or those of a nested level
// found as it reaches them. A nested level (a quote, an item) strips its
// markers from its own lines in place and reads them as a range of its
// own: the lines after a nested block are never read again by the
// enclosing level, so nothing is copied per level.
struct LineRange {
    static constexpr std::size_t unbounded = std::numeric_limits<std::size_t>::max();

    LineWindow& window;
    std::size_t end;
    NestedLines* nested = nullptr;

    bool has(std::size_t i) const;
    std::string_view& operator[](std::size_t i) const { return window[i]; }
};

// The lines of a nested level from line `first` of the enclosing range on,
// each taken as the level's reader reaches it (LineRange::has): whether it
// is the level's, `take(parent, k)` tells, stripping its marker in place
// when it is, and the level ends at the first that is not. Its lines are
// so never held all at once, as a level found before it is read would
// hold them: the reader drops each once read.
class NestedLines {
public:
    // Whether line `k` of `parent`, which has it, is the level's, taken.
    using Take = std::function<bool(LineRange parent, std::size_t k)>;

    NestedLines(LineRange parent, std::size_t first, Take take)
        : parent_(parent), taken_(first), take_(std::move(take)) {}
    NestedLines(const NestedLines&) = delete;
    NestedLines& operator=(const NestedLines&) = delete;

    LineRange lines() { return {parent_.window, LineRange::unbounded, this}; }
    bool has(std::size_t i);
    // The index after the level's last line, once a reader found it (has
    // gave false).
    std::size_t end() const { return taken_; }

private:
    LineRange parent_;
    std::size_t taken_;  // the lines before are the level's, taken
    bool ended_ = false;
    Take take_;
};

// Whether line `k` of `parent` is the line of an indented level whose lines
// begin with `prefix`, stripped of it when it is: a line that begins with
// the prefix, or a blank one followed by one that does, emptied.
bool take_indented(LineRange parent, std::size_t k, std::string_view prefix);

inline bool LineRange::has(std::size_t i) const { return nested != nullptr ? nested->has(i) : i < end && window.has(i); }

// The lines of a range from line `i` on, one after another, read without
// being held: a reader that seeks a block's end before reading the block
// (the end line that balances a quote's) passes over its lines without the
// window holding a view of each. A line held already is read as held, any
// other as the text has it: the range is one bounded by its end, not a
// NestedLines level, whose lines are stripped as they are taken.
class LineLookahead {
public:
    LineLookahead(LineRange lines, std::size_t i);

    // The index of the line next() reads.
    std::size_t index() const { return index_; }
    // The next line, or false at the end of the range.
    bool next(std::string_view& line);

private:
    LineRange lines_;
    std::size_t index_;
    std::size_t unsplit_ = 0;  // where the next line not held begins, once past those held
};

// The lines of a paragraph from `begin` (the first always one of them) up
// to the first line `k` for which `ends(k)` holds, each as `take` gives it, joined by spaces
// into `text`: the index after them. Each line is dropped once joined, so
// that a paragraph of very many short lines is held as its text alone, not
// also as a view of every line.
template <class Ends, class Take>
std::size_t join_paragraph(LineRange lines, std::size_t begin, Ends&& ends, Take&& take, std::string& text) {
    text.clear();
    std::size_t k = begin;
    for (; lines.has(k) && (k == begin || !ends(k)); ++k) {
        if (k > begin) text += ' ';
        text += take(lines[k]);
        lines.window.drop_before(k);
    }
    return k;
}

// The lines from `begin` up to the first one for which `ends(line)` holds,
// or to the end of `lines`, as the text of a code block put into `text`:
// each line followed by a line feed, so that a last line that is empty is
// kept (the writer ends a code block's last line itself, and a text whose
// own last line feed were missing would lose that line). The index of that
// line. Each line is dropped once copied, so that a long code block is
// held as its text alone, not also as a view of every line.
template <class Ends>
std::size_t take_literal_lines(LineRange lines, std::size_t begin, Ends&& ends, std::string& text) {
    text.clear();
    std::size_t k = begin;
    for (; lines.has(k) && !ends(lines[k]); ++k) {
        text += lines[k];
        text += '\n';
        lines.window.drop_before(k);
    }
    return k;
}

}  // namespace ilvex
