#include "endo/scripture/usfm_importer.hpp"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dialektos/unicode.hpp"
#include "endo/import_context.hpp"
#include "endo/import_errors.hpp"
#include "endo/poem.hpp"
#include "endo/scripture/scripture_blocks.hpp"
#include "endo/scripture/usfm_inlines.hpp"
#include "endo/scripture/usfm_lines.hpp"
#include "endo/trimmed_item_parts.hpp"

namespace ilvex {
namespace {

using Inlines = std::vector<Inline>;

// Marker lines that are read and ignored, with their text: what they hold
// is about the file (its encoding, status, remarks, USFM version), not the
// book's text.
bool is_dropped_line(std::string_view marker) {
    return marker == "ide" || marker == "sts" || marker == "rem" || marker == "usfm";
}

// Markers that end the introduction or stand for a blank line there: they
// hold no text, and leave nothing.
bool is_introduction_break(std::string_view marker) { return marker == "ie" || marker == "ib"; }

// Introduction paragraphs that carry text: typed paragraphs of their own
// name, like the paragraph styles.
bool is_introduction_paragraph(std::string_view marker) { return marker == "im" || marker == "iex"; }

bool is_poetry_marker(std::string_view marker) {
    if (marker == "q" || marker == "qr" || marker == "qc" || marker == "qm" || marker == "qm1" ||
        marker == "qm2" || marker == "qm3") {
        return true;
    }
    return marker.size() == 2 && marker[0] == 'q' && marker[1] >= '0' && marker[1] <= '9';
}

std::string_view poetry_level(std::string_view marker) {
    if (marker == "q") return "q1";
    if (marker == "qm") return "qm1";
    return marker;
}

// The text up to the first white-space character, and the text after that
// character (not trimmed).
std::pair<std::string_view, std::string_view> split_word(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t next = i;
        if (unicode::is_whitespace(unicode::next_char(text, next))) return {text.substr(0, i), text.substr(next)};
        i = next;
    }
    return {text, {}};
}

// The first white-space-separated word.
std::string_view first_word(std::string_view text) { return split_word(unicode::trim_start(text)).first; }

void drop_trailing_blank_texts(Inlines& inlines) {
    while (!inlines.empty()) {
        const auto* text = std::get_if<Inline::Text>(&inlines.back().node);
        if (text == nullptr || !unicode::trim(text->text).empty()) return;
        inlines.pop_back();
    }
}

void append(Inlines& out, Inlines&& more) {
    out.insert(out.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

// A poetry line that is one "," phrase with no children yet (a marker
// alone on its line, which the next text fills).
Inline::EndoSimmere* empty_line_phrase(Inlines& line) {
    if (line.size() != 1) return nullptr;
    auto* phrase = std::get_if<Inline::EndoSimmere>(&line.front().node);
    if (phrase == nullptr || phrase->symbol != phrase_symbol || !phrase->children.empty()) return nullptr;
    return phrase;
}

class UsfmImporter {
public:
    explicit UsfmImporter(ImportSink& sink) : sink_(sink), poem_(sink) {}

    Status line(std::string_view line);
    Status finish();

private:
    // What a marker that takes nothing, or only a number, leaves of its
    // line: read as the next line would be.
    using Unread = Result<std::string_view>;

    Unread marker_line(std::string_view marker, std::string_view rest);
    Unread chapter(std::string_view rest);
    Status text_line(std::string_view text);
    Status verse(std::string_view rest);
    Status book(std::string_view rest);
    Status paragraph(std::optional<std::string> style, std::string_view rest);
    Status poetry_line(std::string_view marker, std::string_view rest);
    Status heading(std::string_view style, std::string_view rest);
    void strophe_break();

    // Starts a paragraph, typed when `style` is given: its items are then
    // the content of its one sim. While the paragraph is the sink's next
    // block its items go to the sink in parts as they are read.
    void begin_paragraph(const std::optional<std::string>& style);
    // The paragraph's list the items read next go to.
    Inlines& paragraph_items() { return paragraph_->items(); }
    // Reads a piece of the line on into the paragraph; `joined` puts a
    // space between it and what the paragraph holds.
    Status read_into_paragraph(std::string_view piece, bool joined);
    // Ends the paragraph; an empty one leaves nothing unless `keep_empty`.
    void flush_paragraph(bool keep_empty = false);

    // The inlines of a piece of the logical line being read.
    Result<Inlines> inlines(std::string_view piece);
    // The level of a verse that starts a poetry line of its own.
    std::string inherited_level();
    // Whether the paragraph being read holds anything yet.
    bool paragraph_begun() { return !paragraph_items().empty() || paragraph_->items_handed(); }
    // Whether what is read now is the sink's next block.
    bool next_block() const { return book_open_ && blocks_.empty(); }
    void close_poetry() { poem_.close(blocks_); }
    bool in_poetry() const { return poem_.open(); }
    // Hands the finished blocks to the open book, as its children; before
    // the first book they wait for it.
    void hand_over();
    void close_book();

    ImportSink& sink_;
    ImportContext context_{usfm_import_error};
    std::optional<UsfmInlineReader> reader_;  // over the logical line being read

    bool book_open_ = false;
    std::vector<Block> blocks_;  // finished, not yet handed over
    std::optional<TrimmedItemParts> paragraph_;  // the paragraph being read, if any
    Poem poem_;
};

Result<Inlines> UsfmImporter::inlines(std::string_view piece) {
    if (piece.find('\\') == std::string_view::npos) {
        Inlines plain;
        if (!piece.empty()) plain.emplace_back(Inline::Text{std::string(piece)});
        return plain;
    }
    return reader_->inlines(piece);
}

// A marker that takes no text may have some after it on its line ("\\c 1
// \\p In the beginning", "\\b Prose"): it is read in turn as a line of its
// own, kept or refused as it would be there, never dropped.
Status UsfmImporter::line(std::string_view line) {
    std::string_view text = unicode::trim_end(line);
    reader_.emplace(text, context_);
    while (!unicode::trim_start(text).empty()) {
        if (!text.starts_with('\\')) return text_line(text);
        const auto [marker, rest] = split_word(text.substr(1));
        Unread unread = marker_line(marker, unicode::trim(rest));
        hand_over();
        if (!unread) return std::move(unread).error();
        text = *unread;
    }
    return {};
}

UsfmImporter::Unread UsfmImporter::marker_line(std::string_view marker, std::string_view rest) {
    const auto read = [](Status status) -> Unread {
        if (!status) return std::move(status).error();
        return std::string_view();
    };
    const std::string_view canonical = canonical_usfm_marker(marker);
    if (marker == "v") return read(verse(rest));
    if (marker == "p") return read(paragraph(std::nullopt, rest));
    if (marker == "c") return chapter(rest);
    if (marker == "id") return read(book(rest));
    if (is_dropped_line(marker)) return std::string_view();
    if (is_usfm_paragraph_style(canonical) || is_introduction_paragraph(marker)) {
        return read(paragraph(std::string(canonical), rest));
    }
    if (marker == "b") {
        strophe_break();
        return rest;
    }
    if (is_introduction_break(marker)) return rest;
    if (is_poetry_marker(marker)) return read(poetry_line(marker, rest));
    if (is_usfm_heading_style(canonical)) return read(heading(canonical, rest));
    std::string message = "unsupported marker \\";
    message += marker;
    return usfm_import_error(message);
}

// The number is the first word after the marker, unless that is a marker
// itself ("\\c \\v 1 ..."): then the chapter has none.
UsfmImporter::Unread UsfmImporter::chapter(std::string_view rest) {
    close_poetry();
    flush_paragraph();
    const auto [word, after] = rest.starts_with('\\') ? std::pair<std::string_view, std::string_view>({}, rest)
                                                      : split_word(rest);
    blocks_.push_back(chapter_block(std::string(word)));
    return unicode::trim(after);
}

Status UsfmImporter::text_line(std::string_view text) {
    TrimmedItemParts* const line = poem_.line_to_extend(next_block());
    if (line == nullptr) {
        if (!paragraph_) {
            std::string message = "stray text outside a paragraph: ";
            message += text;
            return usfm_import_error(message);
        }
        return read_into_paragraph(unicode::trim(text), paragraph_begun());
    }
    Result<Inlines> more = inlines(unicode::trim(text));
    if (!more) return std::move(more).error();
    Inlines& last = line->items();
    if (Inline::EndoSimmere* empty = empty_line_phrase(last)) {
        empty->children = std::move(more).value();
    } else {
        last.emplace_back(Inline::Text{" "});
        append(last, std::move(more).value());
        line->hand_on_if_ready();
    }
    return {};
}

std::string UsfmImporter::inherited_level() {
    if (const Inline* lone = poem_.lone_item_of_last_line()) {
        const auto* phrase = std::get_if<Inline::EndoSimmere>(&lone->node);
        if (phrase != nullptr && phrase->symbol == phrase_symbol && phrase->suffix.genoses.size() == 1 &&
            phrase->suffix.genoses[0].starts_with('q')) {
            return phrase->suffix.genoses[0];
        }
    }
    return "q1";
}

Status UsfmImporter::verse(std::string_view rest) {
    const auto [number, after] = split_word(rest);
    const std::string_view remainder = unicode::trim(after);
    if (!in_poetry()) {
        if (!paragraph_) begin_paragraph(std::nullopt);
        if (paragraph_begun()) paragraph_items().emplace_back(Inline::Text{" "});
        paragraph_items().push_back(verse_milestone(std::string(number)));
        paragraph_->hand_on_if_ready();
        return remainder.empty() ? Status{} : read_into_paragraph(remainder, true);
    }
    // The verse fills a poetry marker's empty line, or begins a line at the
    // level it inherits; it is read through the poem's line, so that a long
    // one goes to the sink in parts.
    Inline opened = phrase(inherited_level(), {});
    if (Inlines* line = poem_.current_line(); line != nullptr && empty_line_phrase(*line) != nullptr) {
        opened = std::move(line->front());
        poem_.drop_last_line();
    }
    TrimmedItemParts& line = poem_.begin_line(std::move(opened), TrimmedItemParts::Edges::Kept, next_block());
    line.items().push_back(verse_milestone(std::string(number)));
    if (!remainder.empty()) {
        line.items().emplace_back(Inline::Text{" "});
        if (Status read = reader_->read(remainder, line); !read) return read;
    }
    poem_.end_line(next_block());
    return {};
}

Status UsfmImporter::book(std::string_view rest) {
    const std::string_view word = first_word(rest);
    if (word.empty()) return usfm_import_error("\\id without a book code");
    std::string code = unicode::lowercase(word);
    if (book_open_) close_book();
    sink_.open(book_division_block(std::move(code), {}));
    book_open_ = true;
    return {};
}

Status UsfmImporter::paragraph(std::optional<std::string> style, std::string_view rest) {
    close_poetry();
    flush_paragraph();
    begin_paragraph(style);
    return read_into_paragraph(rest, false);
}

void UsfmImporter::begin_paragraph(const std::optional<std::string>& style) {
    // What waits goes first, so that the paragraph may be the next block.
    hand_over();
    paragraph_.emplace(next_block() ? &sink_ : nullptr, TrimmedItemParts::Trim::BlankTexts,
                       TrimmedItemParts::Edges::Kept);
    if (style) paragraph_->open(typed_sim(*style, {}), TrimmedItemParts::Edges::Kept);
}

Status UsfmImporter::read_into_paragraph(std::string_view piece, bool joined) {
    if (joined) paragraph_items().emplace_back(Inline::Text{" "});
    return reader_->read(piece, *paragraph_);
}

void UsfmImporter::strophe_break() {
    if (!poem_.break_strophe() && !poem_.open()) flush_paragraph();
}

Status UsfmImporter::poetry_line(std::string_view marker, std::string_view rest) {
    flush_paragraph();
    TrimmedItemParts& line = poem_.begin_line(phrase(poetry_level(marker), {}), TrimmedItemParts::Edges::Kept,
                                              next_block());
    if (Status read = reader_->read(rest, line); !read) return read;
    drop_trailing_blank_texts(line.items());
    poem_.end_line(next_block());
    return {};
}

Status UsfmImporter::heading(std::string_view style, std::string_view rest) {
    close_poetry();
    flush_paragraph();
    begin_paragraph(std::string(style));
    if (Status read = read_into_paragraph(rest, false); !read) return read;
    flush_paragraph(true);
    return {};
}

// The rest of a paragraph in parts ends it, even when it holds nothing.
void UsfmImporter::flush_paragraph(bool keep_empty) {
    if (!paragraph_) return;
    TrimmedItemParts& parts = *paragraph_;
    drop_trailing_blank_texts(parts.items());
    const bool empty = parts.items().empty() && !parts.in_parts();
    // A typed paragraph's sim ends with its rest, in the sink when open there.
    if (parts.depth() > 0) parts.close();
    Inlines rest = parts.take().inlines;
    paragraph_.reset();
    if (empty && !keep_empty) return;
    blocks_.emplace_back(Block::Paragraph{std::move(rest)});
}

void UsfmImporter::hand_over() {
    if (!book_open_) return;
    for (Block& block : blocks_) sink_.block(std::move(block));
    blocks_.clear();
}

void UsfmImporter::close_book() {
    close_poetry();
    flush_paragraph();
    hand_over();
    sink_.close();
}

Status UsfmImporter::finish() {
    if (!book_open_) return usfm_import_error("missing \\id");
    close_book();
    return {};
}

}  // namespace

Status import_usfm(std::string_view text, ImportSink& sink) {
    if (Status declared = sink.declaration(usfm_dialektos, std::nullopt); !declared) return declared;
    UsfmImporter importer(sink);
    UsfmLogicalLines lines(text);
    while (const std::optional<std::string_view> line = lines.next()) {
        if (Status read = importer.line(*line); !read) return read;
    }
    return importer.finish();
}

Result<Document> import_usfm(std::string_view text) {
    DocumentCollector collector;
    if (Status imported = import_usfm(text, collector); !imported) return std::move(imported).error();
    return std::move(collector).document();
}

}  // namespace ilvex
