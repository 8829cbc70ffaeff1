/*
 * Reads the markup inside byte ranges of one USFM text into a TrimmedItemParts list, which can
 * pass items on to a sink as they are ready. read() walks a range, gathering plain text in a
 * buffer until a backslash. A "\v" becomes a verse milestone set between spaces; "f", "fe" and "x"
 * open a note, whose content read_note cuts at its part markers; word markers shrink to their
 * word; "va", "ca" and "vp" vanish; any other marker opens a phrase read one level deeper. Every
 * closer is looked up in one index of the whole text, built at the first search, and context_
 * counts the nesting depth.
 */
#include "endo/scripture/usfm_inlines.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "dialektos/unicode.hpp"
#include "endo/import_errors.hpp"
#include "endo/scripture/scripture_blocks.hpp"
#include "endo/scripture/scripture_xml.hpp"
#include "endo/whitespace.hpp"

namespace ilvex {
namespace {

// The markers that cut a note's text into parts. read_note makes "fr" and "xo" phrases and reads
// the others as plain text.
constexpr std::array<std::string_view, 11> note_part_markers = {"fr", "ft", "fk", "fq", "fqa", "fl",
                                                                "xo", "xt", "xta", "xk", "xq"};

bool is_note_marker(std::string_view name) { return name == "f" || name == "fe" || name == "x"; }
bool is_word_marker(std::string_view name) {
    return name == "w" || name == "wh" || name == "wg" || name == "wa" || name == "rb";
}
// A dropped marker leaves nothing: its content goes up to its closer, or, with no closer, only its
// first word goes.
bool is_dropped_marker(std::string_view name) { return name == "va" || name == "ca" || name == "vp"; }
bool is_note_part(std::string_view name) {
    return std::find(note_part_markers.begin(), note_part_markers.end(), name) != note_part_markers.end();
}

// The first white-space character at or after `from`, or `end`.
std::size_t find_whitespace(std::string_view text, std::size_t from, std::size_t end) {
    std::size_t i = from;
    while (i < end) {
        std::size_t next = i;
        if (unicode::is_whitespace(unicode::next_char(text, next))) return i;
        i = next;
    }
    return end;
}

// The first `c` at or after `from` and before `end`, or npos; the search
// never runs past the piece being read.
std::size_t find_in(std::string_view text, char c, std::size_t from, std::size_t end) {
    // Searching a substring keeps a match from falling at or past `end`. For example, with from 2
    // and end 6, a hit at offset 1 of the substring is returned as 3.
    const std::size_t at = text.substr(from, end - from).find(c);
    return at == std::string_view::npos ? at : from + at;
}

std::size_t skip_whitespace(std::string_view text, std::size_t from, std::size_t end) {
    // The trimmed length counts back from `end`. For example, from 3, end 8 and "  xyz" there give
    // 8 - 3 = 5, the first non-space.
    return end - unicode::trim_start(text.substr(from, end - from)).size();
}

Error marker_error(std::string_view message, std::string_view name, std::string_view tail = {}) {
    std::string text(message);
    text += '\\';
    text += name;
    text += tail;
    return usfm_import_error(text);
}

// A piece's list read alone, as inlines() reads it, settles a separator at
// either of its ends into a space: nothing beside it there holds white
// space. Read on into a longer list, the piece's ends are settled so as it
// goes in, so that what it is joined to changes nothing.
void settle_edge_separator(std::vector<Inline>& list, std::size_t at) {
    if (at < list.size() && is_separator(list[at])) list[at] = Inline::Text{" "};
}

}  // namespace

struct UsfmInlineReader::Marker {
    bool nested;
    std::string_view name;
    std::size_t after;  // the position after the name
};

UsfmInlineReader::Span UsfmInlineReader::trimmed(Span span) const {
    const std::string_view kept = unicode::trim(text_.substr(span.begin, span.end - span.begin));
    // unicode::trim returns a view into text_, so the pointer difference is the offset in the
    // text.
    const auto begin = static_cast<std::size_t>(kept.data() - text_.data());
    return {begin, begin + kept.size()};
}

UsfmInlineReader::Marker UsfmInlineReader::read_marker(std::size_t at, std::size_t end) const {
    std::size_t p = at + 1;
    // A "+" right after the backslash marks a style nested in another, as in "\+nd".
    const bool nested = p < end && text_[p] == '+';
    if (nested) ++p;
    // The length is capped so that the name never runs past the piece.
    const std::size_t length = std::min(usfm_name_length(text_, p), end - p);
    return {nested, text_.substr(p, length), p + length};
}

std::size_t UsfmInlineReader::find_closer(const Marker& marker, std::size_t from, std::size_t end,
                                          std::size_t& closer_size) {
    // A single index serves every piece, so nested and later pieces share it.
    if (!closers_) closers_.emplace(text_);
    if (marker.nested) {
        // The nested key "+name" is the marker's own text after the backslash.
        const std::string_view key(marker.name.data() - 1, marker.name.size() + 1);
        if (const std::size_t at = closers_->find(key, from, end); at != UsfmCloserIndex::npos) {
            // The closer is the backslash, the key and "*". For "+nd" that is "\+nd*", 3 + 2 = 5
            // bytes.
            closer_size = key.size() + 2;
            return at;
        }
    }
    // A nested marker without a "\+name*" closer falls back to the plain one.
    closer_size = marker.name.size() + 2;
    return closers_->find(marker.name, from, end);
}

Result<std::vector<Inline>> UsfmInlineReader::inlines(std::size_t begin, std::size_t end) {
    // With no sink, every item stays in the list, and take() returns all of them.
    TrimmedItemParts whole(nullptr, TrimmedItemParts::Trim::BlankTexts, TrimmedItemParts::Edges::Kept);
    if (Status read = this->read(begin, end, whole); !read) return std::move(read).error();
    return whole.take().inlines;
}

Result<std::vector<Inline>> UsfmInlineReader::note(std::size_t begin, std::size_t end) {
    TrimmedItemParts whole(nullptr, TrimmedItemParts::Trim::BlankTexts, TrimmedItemParts::Edges::Kept);
    if (Status read = read_note(begin, end, whole); !read) return std::move(read).error();
    return whole.take().inlines;
}

Status UsfmInlineReader::read_nested(Span span, bool note, TrimmedItemParts& into) {
    Result<NestingDepth::Level> level = context_.enter();
    if (!level) return std::move(level).error();
    Status read = note ? read_note(span.begin, span.end, into) : this->read(span.begin, span.end, into);
    // The item the caller opened is closed only when the content read without error.
    if (read) into.close();
    return read;
}

Status UsfmInlineReader::read(std::size_t begin, std::size_t end, TrimmedItemParts& into) {
    bool added = false;
    return read(begin, end, into, added);
}

Status UsfmInlineReader::read(std::size_t begin, std::size_t end, TrimmedItemParts& into, bool& added) {
    // The size before this piece, so that a later step can tell whether the piece's first item
    // follows earlier ones.
    const std::size_t start = into.items().size();
    added = false;
    const auto push = [&](Inline&& item) {
        into.items().push_back(std::move(item));
        added = true;
        into.hand_on_if_ready();
    };
    std::string buffer;
    const auto push_buffer = [&] {
        if (buffer.empty()) return;
        drop_separators_before(into, buffer);
        push(Inline::Text{std::move(buffer)});
        buffer.clear();
    };
    std::size_t pos = begin;
    while (pos < end) {
        const std::size_t at = find_in(text_, '\\', pos, end);
        if (at == std::string_view::npos) {
            buffer.append(text_.substr(pos, end - pos));
            break;
        }
        buffer.append(text_.substr(pos, at - pos));
        const Marker marker = read_marker(at, end);
        // A closer where an opener should be has no marker left to match it, because a closer is
        // always consumed together with its opener.
        if (marker.name.empty() || (marker.after < end && text_[marker.after] == '*')) {
            return marker_error("unexpected inline marker ", marker.name);
        }
        std::size_t content = marker.after;
        // Only one space after the name ends the marker; more white space belongs to the content.
        if (content < end && text_[content] == ' ') ++content;

        if (marker.name == "v") {
            const std::size_t number_end = find_whitespace(text_, content, end);
            // For "a \v 2 b" this gives "a", " ", the milestone 2, " ", then "b". A space goes
            // before the milestone only when this piece has already added something.
            buffer.resize(unicode::trim_end(buffer).size());
            push_buffer();
            if (added) push(Inline::Text{" "});
            push(verse_milestone(std::string(text_.substr(content, number_end - content))));
            push(Inline::Text{" "});
            // The white space after the number is skipped, so that the single pushed space stands
            // for all of it.
            pos = skip_whitespace(text_, number_end, end);
            continue;
        }

        std::size_t closer_size = 0;
        const std::size_t closer = find_closer(marker, content, end, closer_size);
        Span span{content, end};
        // With no closer, the marker takes the rest of the piece.
        pos = end;
        if (closer != UsfmCloserIndex::npos) {
            span.end = closer;
            pos = closer + closer_size;
        } else if (is_note_marker(marker.name)) {
            return marker_error("unterminated ", marker.name);
        } else if (is_dropped_marker(marker.name)) {
            // Without a closer only the marker's own word goes, not the
            // rest of the text.
            pos = find_whitespace(text_, content, end);
        }
        push_buffer();

        if (is_note_marker(marker.name)) {
            span = trimmed(span);
            // A caller ("+", "-" or a letter) and the white space after it.
            std::size_t second = span.begin;
            // A caller needs at least two bytes and no backslash first. In "+ \ft text" the begin
            // moves past "+ ", but only when white space follows the first character.
            if (span.end - span.begin >= 2 && text_[span.begin] != '\\') {
                unicode::next_char(text_, second);
                std::size_t third = second;
                if (second < span.end && unicode::is_whitespace(unicode::next_char(text_, third))) {
                    span.begin = third;
                }
            }
            // The note is opened before its content is read; read_nested closes it when the read
            // succeeds.
            into.open(ilvex::note(marker.name, {}), TrimmedItemParts::Edges::Kept);
            if (Status read = read_nested(span, true, into); !read) return read;
            added = true;
            into.hand_on_if_ready();
        } else if (is_word_marker(marker.name)) {
            if (const std::size_t bar = find_in(text_, '|', span.begin, span.end); bar != std::string_view::npos) {
                // Without a closer the attributes end at the first white
                // space after the bar, and the text goes on after them.
                if (closer == UsfmCloserIndex::npos) pos = find_whitespace(text_, bar, end);
                span.end = bar;
            }
            const std::string_view word = text_.substr(span.begin, span.end - span.begin);
            // A plain word stays in the buffer and joins the text after the closer. For example,
            // "\w grace|x\w*ful" becomes a single text, "graceful".
            if (word.find('\\') == std::string_view::npos) {
                buffer.assign(word);  // runs on into the text after the marker
            } else {
                // The word's own markup, as a piece of its own.
                Result<NestingDepth::Level> level = context_.enter();
                if (!level) return std::move(level).error();
                bool word_added = false;
                if (Status read = this->read(span.begin, span.end, into, word_added); !read) return read;
                added = added || word_added;
            }
        } else if (!is_dropped_marker(marker.name)) {
            into.open(phrase(marker.name, {}));
            if (Status read = read_nested(span, false, into); !read) return read;
            // When the phrase is this piece's first item and comes after earlier items, the
            // separator at that joint is settled.
            if (!added && start > 0) settle_edge_separator(into.items(), start);
            added = true;
            into.hand_on_if_ready();
        }
    }
    push_buffer();
    // The piece's last item is settled too, so that what follows it changes nothing.
    if (added && !into.items().empty()) settle_edge_separator(into.items(), into.items().size() - 1);
    return {};
}

Status UsfmInlineReader::read_note(std::size_t begin, std::size_t end, TrimmedItemParts& into) {
    struct Part {
        std::string_view name;  // empty for the text before the first part marker
        Span span;
    };
    std::vector<Part> parts;
    // The text before the first part marker forms an unnamed part.
    Part current{{}, {begin, end}};
    std::size_t pos = begin;
    while (true) {
        const std::size_t at = find_in(text_, '\\', pos, end);
        if (at == std::string_view::npos) {
            current.span.end = end;
            parts.push_back(current);
            break;
        }
        const Marker marker = read_marker(at, end);
        if (is_note_part(marker.name)) {
            current.span.end = at;
            parts.push_back(current);
            std::size_t start = marker.after;
            // In "\fr*", the star closes the part at once.
            if (start < end && text_[start] == '*') {
                // A part closed by its own closer ends there; what follows
                // belongs to no part.
                current = Part{{}, {start + 1, end}};
            } else {
                if (start < end && text_[start] == ' ') ++start;
                current = Part{marker.name, {start, end}};
            }
            pos = current.span.begin;
            continue;
        }
        std::size_t closer_size = 0;
        // Other markers in a note, such as character styles, are jumped over to their closers, so
        // that a part marker inside them cannot cut the note. Their content is read later by
        // read().
        const std::size_t closer = find_closer(marker, marker.after, end, closer_size);
        if (closer == UsfmCloserIndex::npos) return marker_error("unterminated ", marker.name, " in a note");
        pos = closer + closer_size;
    }

    for (const Part& part : parts) {
        const Span text = trimmed(part.span);
        // A part holding only white space leaves nothing.
        if (text.begin == text.end) continue;
        if (part.name == "fr" || part.name == "xo") {
            into.open(phrase(part.name, {}), TrimmedItemParts::Edges::Kept);
            if (Status read = this->read(text.begin, text.end, into); !read) return read;
            into.close();
            into.hand_on_if_ready();
        } else {
            // Each plain part is joined to what comes before it by one space.
            if (!into.items().empty() || into.items_handed()) into.items().emplace_back(Inline::Text{" "});
            if (Status read = this->read(text.begin, text.end, into); !read) return read;
        }
    }
    return {};
}

Result<std::vector<Inline>> import_usfm_inlines(std::string_view text) {
    ImportContext context(usfm_import_error);
    // Each call gets its own context, so the nesting count starts from zero.
    return UsfmInlineReader(text, context).inlines(0, text.size());
}

Result<std::vector<Inline>> import_usfm_note(std::string_view text) {
    ImportContext context(usfm_import_error);
    return UsfmInlineReader(text, context).note(0, text.size());
}

}  // namespace ilvex
