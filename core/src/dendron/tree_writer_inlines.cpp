/*
 * Writes inline content: texts with the escapes and "|" separators needed for the parser to read
 * back the same items, and markup items with their openers, closers and suffixes. `line_` tracks
 * the output line being written: its kind, the enclosing block's closer, whether visible text has
 * started and where. `begin_text_lines` resets `line_`, and `write_text`, `begin_visible` and the
 * closer checks read and update it. Paragraphs and inline items can also arrive in parts:
 * `opening_part` and `open_item` push `open_inlines_` entries and `close_item` pops them, while
 * `paragraph_` keeps the `After` state between parts. Enlexis items that contain their own closer
 * or line feeds are split into pieces before writing.
 */
#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <variant>

#include "dendron/overloaded.hpp"
#include "dendron/tree_writer.hpp"
#include "dendron/writable_values.hpp"
#include "dialektos/lexical.hpp"
#include "dialektos/unicode.hpp"

namespace ilvex::writing {

// Writes a list as one or more lines of the given kind. A paragraph is ended by `end_paragraph`.
// Any other kind loses its trailing whitespace, and a verse line left empty gets `line_comment`,
// so that it is not written as a blank line.
void TreeWriter::text_lines(const std::vector<Inline>& list, Lines lines, std::string_view block_closer) {
    begin_text_lines(lines, block_closer);
    const std::size_t start = out_.size();
    inlines(list, {});
    if (lines == Lines::Paragraph) return end_paragraph();
    trim_end(start);
    if (lines == Lines::Verse && out_.size() == start) out_ += line_comment;
}

void TreeWriter::begin_text_lines(Lines lines, std::string_view block_closer) {
    // Each call starts a fresh line state at the current output end: at line start, on the first
    // line, with the given block closer.
    line_ = LineState{lines, block_closer, true, true, out_.size()};
}

// The final newline ends the paragraph's last line.
void TreeWriter::end_paragraph() {
    // A paragraph whose text ends in a line break would end in a blank
    // line, which the parser does not take into the paragraph.
    if (line_.at_line_start) out_ += line_comment;
    out_ += '\n';
}

// A paragraph part that leaves no inline item open.
void TreeWriter::paragraph_part(const std::vector<Inline>& part) { opening_part(part, 0); }

// The first part of a streamed paragraph separates it and starts paragraph text state; later parts
// only continue the items. `opens` counts the trailing items to leave open: with 2, the last item
// and its own last child stay open for `close_item`.
void TreeWriter::opening_part(const std::vector<Inline>& part, std::size_t opens) {
    if (!paragraph_ && !phrase_) {
        // Its last item is markup, so the paragraph writes something.
        separate_next(BlockKind::Paragraph);
        begin_text_lines(Lines::Paragraph, enclosing_closer());
        paragraph_.emplace();
    }
    items_after(part, part_closer(), part_previous(), opens);
}

// Precondition: an item is open. The rest of the innermost open item is written after its earlier
// children, a "|" is added where the last child would otherwise take the closer, and then the
// closer and the ending are written.
void TreeWriter::close_item(const Inline& item) {
    OpenInline& open = open_inlines_.back();
    items_after(*enclosed_items(item), open.closer, open.previous);
    if (closer_joins_suffix(open.previous, open.closer)) out_ += '|';
    write_ending(item, open.closer);
    open_inlines_.pop_back();
    // This runs after the pop, so `part_previous()` refers to the enclosing list, where the closed
    // item is now the last one written.
    part_previous() = after(item);
}

// The entry is pushed before the children are written, so items opened inside it stack above it.
void TreeWriter::open_item(const Inline& item, std::size_t opens) {
    begin_visible();
    EndoSpelling uncommon;
    const std::string_view closer = write_opener(item, uncommon);
    OpenInline& open = open_inlines_.emplace_back(OpenInline{std::string(closer), {}});
    items_after(*enclosed_items(item), open.closer, open.previous, opens);
}

// Completes the pending paragraph with this block's inlines, then ends it.
void TreeWriter::finish_paragraph(const Block& block) {
    After& previous_item = *paragraph_;
    items_after(std::get<Block::Paragraph>(block.node).inlines, {}, previous_item);
    if (closer_joins_suffix(previous_item, {})) out_ += '|';
    paragraph_.reset();
    end_paragraph();
    previous() = BlockKind::Paragraph;
}

// Walks back one UTF-8 character at a time, dropping whitespace but never going before `start`:
// with `start` at "a", "ab \t" becomes "ab".
void TreeWriter::trim_end(std::size_t start) {
    std::size_t end = out_.size();
    while (end > start) {
        std::size_t before = end;
        if (!unicode::is_whitespace(unicode::prev_char(out_, before))) break;
        end = before;
    }
    out_.resize(end);
}

// Writes a complete list with a fresh `After` state and closes it off with a "|" when the last
// item would otherwise run into `closer`.
void TreeWriter::inlines(const std::vector<Inline>& list, std::string_view closer) {
    After previous;
    items_after(list, closer, previous);
    if (closer_joins_suffix(previous, closer)) out_ += '|';
}

void TreeWriter::items_after(const std::vector<Inline>& list, std::string_view closer, After& previous,
                             std::size_t opens) {
    // Most lists hold no enlexis at all, which is told at a glance.
    const bool enlexis = std::any_of(list.begin(), list.end(),
                                     [](const Inline& item) { return item.kind() == InlineKind::Enlexis; });
    if (enlexis) {
        // `in_pieces` returns nothing when no enlexis needs splitting, and then the list is
        // written as it stands.
        if (const auto pieces = in_pieces(list)) return items(*pieces, closer, previous, opens);
    }
    items(list, closer, previous, opens);
}

void TreeWriter::items(const std::vector<Inline>& list, std::string_view closer, After& previous,
                       std::size_t opens) {
    std::size_t i = 0;
    while (i < list.size()) {
        // With items still to open, the last item of the list is opened rather than written whole.
        if (opens > 0 && i + 1 == list.size()) return open_item(list[i], opens - 1);
        if (!std::holds_alternative<Inline::Text>(list[i].node)) {
            write(list[i], closer);
            previous = after(list[i]);
            ++i;
            continue;
        }
        // Consecutive texts read back as one, and an empty one is
        // nothing: write them as one text.
        std::string joined;
        std::string_view text;
        for (; i < list.size(); ++i) {
            const auto* item = std::get_if<Inline::Text>(&list[i].node);
            if (!item) break;
            if (item->text.empty()) continue;
            if (text.empty()) {
                text = item->text;
            } else {
                // `joined` is allocated only when a second non-empty text follows: "a", "", "b"
                // are written as the single text "ab".
                if (joined.empty()) joined = text;
                joined += item->text;
                text = joined;
            }
        }
        // `next` is the non-text item that follows, or null at the end of the list; it decides the
        // escapes and separators at the text's end.
        if (!text.empty()) text_with_backslashes(text, i < list.size() ? &list[i] : nullptr, closer, previous);
    }
}

// Splits an enlexis whose text holds its own closer or line feeds. `literal_inlines` cuts it
// around closers, and each piece is cut again at line feeds into an enlexis followed by a text
// "\n". In a paragraph, a feed whose next line would carry the paragraph on is kept inside the
// piece instead. An empty result means no split is needed.
std::vector<Inline> TreeWriter::enlexis_pieces(const Inline::Enlexis& enlexis) {
    std::vector<Inline> out;
    if (enlexis.text.find("\"@@") == nowhere && enlexis.text.find('\n') == nowhere) return out;
    for (const Inline& piece : literal_inlines(enlexis.text)) {
        const std::string_view text = std::get<Inline::Enlexis>(piece.node).text;
        std::string kept;
        std::size_t start = 0;
        for (std::size_t feed = text.find('\n'); feed != nowhere; feed = text.find('\n', start)) {
            kept.append(text, start, feed - start);
            start = feed + 1;
            // A line of the enlexis that ends in a carriage return would
            // lose it when read: the piece ends there, before its closer.
            const bool ends_in_return = !kept.empty() && kept.back() == '\r';
            // Only in a paragraph can a line feed stay inside an enlexis; in single lines and
            // verse every feed becomes its own text.
            if (line_.lines == Lines::Paragraph && !ends_in_return && continues_paragraph(text.substr(start))) {
                kept += '\n';
                continue;
            }
            out.emplace_back(Inline::Enlexis{std::move(kept), {}});
            out.emplace_back(Inline::Text{"\n"});
            kept.clear();
        }
        kept.append(text, start);
        out.emplace_back(Inline::Enlexis{std::move(kept), {}});
    }
    if (out.size() == 1) return {};
    // Only the last piece keeps the original suffix, because it is the piece that ends where the
    // original did.
    std::get<Inline::Enlexis>(out.back().node).suffix = enlexis.suffix;
    return out;
}

// Tells whether the line after a line feed inside an enlexis would be read as part of the
// paragraph. An empty line or one starting with whitespace does not continue it, and neither does
// one starting with the block's closer. After that, the count of leading "@" decides.
bool TreeWriter::continues_paragraph(std::string_view rest) {
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    const bool whole_line = end < rest.size();
    std::string line(rest.substr(0, end));
    // A last line is judged together with the closer that follows it.
    if (!whole_line) line += "\"@@";  // the piece's closer follows on this line
    if (line.empty() || unicode::is_whitespace(first_char(line))) return false;
    // Only a line that begins with the block's closer ends the block. A
    // whole line is known to its end; after the piece's closer more may
    // follow on the line, so there any start of the closer counts.
    if (!line_.block_closer.empty() &&
        (whole_line ? line.starts_with(line_.block_closer) : prefix_related(line, line_.block_closer))) {
        return false;
    }
    // `min` covers a line made only of "@", where `find_first_not_of` finds nothing.
    const std::size_t run = std::min(line.find_first_not_of('@'), line.size());
    const std::string_view after = std::string_view(line).substr(run);
    // Runs of 0, 2, or 5 or more "@" continue the paragraph, and a run of 4 never does. One "@"
    // continues it only before "(" or a symbol that is not a para simmere. Three "@" continue it
    // unless followed by nothing or one of the listed characters; for example, "@@@." does not.
    switch (run) {
        case 0: case 2: return true;
        case 1: return after.starts_with('(') || opens_no_para_simmere(after);
        case 3: return !after.empty() && std::string_view("!\"(+.:=/").find(after.front()) == nowhere;
        case 4: return false;
        default: return true;
    }
}

// Looks at the symbol written after a single "@", either a braced name or the longest symbol
// match. It is true only for a known sim whose form is not a ParaSimmere; with no dialektos, an
// unclosed brace or no match, it is false.
bool TreeWriter::opens_no_para_simmere(std::string_view text) {
    if (!dialektos_) return false;
    const SimDef* sim = nullptr;
    if (text.starts_with('{')) {
        const std::size_t close = text.find('}');
        if (close == nowhere) return false;
        const NameLookup found = named(text.substr(1, close - 1));
        if (found.outcome == NameLookup::Outcome::Found) sim = found.sim;
    } else {
        sim = symbols().longest_match(text);
    }
    return sim && !std::holds_alternative<ParaSimmere>(sim->form);
}

// Stays empty until the first enlexis that splits. Then it copies the items before it and appends
// pieces or originals from there on. For example, a text followed by an enlexis split in three
// becomes the text, an enlexis, a "\n" text and an enlexis.
std::optional<std::vector<Inline>> TreeWriter::in_pieces(const std::vector<Inline>& list) {
    std::optional<std::vector<Inline>> out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto* enlexis = std::get_if<Inline::Enlexis>(&list[i].node);
        if (!enlexis && !out) continue;
        std::vector<Inline> pieces = enlexis ? enlexis_pieces(*enlexis) : std::vector<Inline>();
        if (pieces.empty()) {
            if (out) out->push_back(list[i]);
            continue;
        }
        if (!out) out.emplace(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(i));
        std::move(pieces.begin(), pieces.end(), std::back_inserter(*out));
    }
    return out;
}

// Inlined into items, as write_text is into text_item: a paragraph has tens
// of text items, most of them short, and a call for each step cost more
// than writing them.
[[gnu::always_inline]] inline void TreeWriter::text_with_backslashes(std::string_view text, const Inline* next,
                                                                     std::string_view closer, After& previous) {
    // `kept` is the length before any trailing backslashes; when the text is all backslashes, the
    // unfound position plus one wraps to 0.
    const std::size_t kept = text.find_last_not_of('\\') + 1;
    // Trailing backslashes are harmless only at the very end, where no item follows and the closer
    // does not start with "|".
    if (kept == text.size() || (!next && !closer.starts_with('|'))) {
        text_item(text, next, closer, previous);
        return;
    }
    // Otherwise the trailing backslashes go out as an enlexis, so they cannot escape what follows:
    // text "a" followed by two backslashes becomes the text "a" and an enlexis holding the two
    // backslashes.
    const Inline backslashes = Inline::Enlexis{std::string(text.substr(kept)), {}};
    if (kept > 0) text_item(text.substr(0, kept), &backslashes, closer, previous);
    write(backslashes, closer);
    previous = after(backslashes);
}

void TreeWriter::text_item(std::string_view text, const Inline* next, std::string_view closer, After& previous) {
    // A "|" keeps a text that starts with a continuing character from being read into the
    // preceding genos item.
    if (previous.genoses && continues_genos(first_char(text))) out_ += '|';
    // Text is read in NFC: a text that begins with a combining mark (or a
    // jamo) would compose with the markup before it, or be reordered into
    // it. A "|" ends the suffix the parser reads after an item; after an
    // opener, where "|" would be text, an empty comment stands between.
    if (unicode::changes_where_joined(out_, text)) out_ += previous.reads_suffix ? std::string_view("|") : empty_comment;
    const std::size_t start = write_text(text, previous.reads_suffix, next != nullptr);
    // Only a closer of two characters or more, or a line still shorter
    // than the block's closer, can meet the opener of the markup next.
    if (next && (closer.size() > 1 || line_may_meet_block_closer())) {
        const std::string_view opener = opener_of(*next, opener_buffer_);
        // A "|" goes between when the text's end and the next opener could read as `closer`, or
        // when the line could start the block's closer.
        if (closes_early(start, opener, closer) || meets_block_closer(opener)) out_ += '|';
    }
    // A plain text takes no suffix and ends no genos, so the next item starts from a clear state.
    previous = {};
}

[[gnu::always_inline]] inline std::size_t TreeWriter::write_text(std::string_view text, bool after_markup,
                                                                  bool before_markup) {
    // A "|" first keeps text right after markup from being read as that markup's suffix.
    if (after_markup && looks_like_suffix(text)) out_ += '|';
    const std::size_t start = out_.size();
    std::size_t i = 0;
    while (i < text.size()) {
        // Leading whitespace of a line is dropped, since the parser would trim it; only a verse
        // line keeps it.
        if (line_.at_line_start) {
            std::size_t next = i;
            if (unicode::is_whitespace(unicode::next_char(text, next))) {
                // The parser trims it, except at the start of a verse line.
                if (line_.lines == Lines::Verse) out_.append(text, i, next - i);
                i = next;
                continue;
            }
            begin_visible();
        }
        // Finds the next character that needs special handling and appends the plain run before it
        // in one step.
        const std::size_t plain_end = written_otherwise.find_in(text, i);
        out_.append(text, i, plain_end - i);
        i = plain_end;
        if (i == text.size()) break;
        const char c = text[i];
        if (c == '\n' && line_.lines != Lines::Paragraph) {
            out_ += ' ';  // a line feed cannot stand in a text of one line
            ++i;
            continue;
        }
        if (c == '\r') {
            out_ += c;
            ++i;
            // A document line loses the carriage returns at its end; an
            // empty comment after them keeps them inside the line.
            const bool line_ends = i == text.size() ? !before_markup : text[i] == '\n';
            if (line_.lines == Lines::Paragraph && line_ends) out_ += empty_comment;
            continue;
        }
        // "@" is always escaped. "|" is escaped only where it could separate: first after markup,
        // last before markup, or after a backslash.
        const bool escape = c == '@' || (c == '|' && ((i == 0 && after_markup) ||
                                                      (i + 1 == text.size() && before_markup) ||
                                                      (i > 0 && text[i - 1] == '\\')));
        if (escape) {
            out_ += '\\';
            // `escaped_at_` marks the escaped character's offset, so `closes_early` does not treat
            // it as the start of a closer.
            escaped_at_ = out_.size();
        }
        out_ += c;
        // In a paragraph, a line feed starts a new document line, and the leading-whitespace rule
        // applies again.
        if (c == '\n' && line_.lines == Lines::Paragraph) {
            line_.at_line_start = true;
            line_.first_line = false;
        }
        ++i;
    }
    return start;
}

// For each split of `closer` after its first n characters, it checks whether the text just written
// ends with those characters and whether `prefix_related` holds between the rest of the closer and
// the next opener; if both hold, the two together could be read as the closer.
bool TreeWriter::closes_early(std::size_t start, std::string_view next, std::string_view closer) const {
    const std::string_view written = std::string_view(out_).substr(start);
    // `next` begins with the sigil, so only a split in front of one of the
    // closer's sigils is tried in full: the work stays within the text.
    for (std::size_t n = 1; n < closer.size() && n <= written.size(); ++n) {
        if (out_.size() - n == escaped_at_) continue;  // the second character of an escape
        if (prefix_related(closer.substr(n), next) && written.ends_with(closer.substr(0, n))) return true;
    }
    return false;
}

// True only in multi-line text with a block closer, once visible text has started, while the line
// is still shorter than that closer. With closer ".@@@" and a line so far of ".", 1 < 4 gives
// true.
bool TreeWriter::line_may_meet_block_closer() const {
    if (line_.lines == Lines::Single || line_.at_line_start || line_.block_closer.empty() || line_.beyond_closer) {
        return false;
    }
    return out_.size() - line_.line_start < line_.block_closer.size();
}

// Checks whether the line so far, followed by the next opener, relates by prefix to the block's
// closer.
bool TreeWriter::meets_block_closer(std::string_view next) const {
    if (!line_may_meet_block_closer()) return false;
    const std::string_view line = std::string_view(out_).substr(line_.line_start);
    return prefix_related(std::string(line) + std::string(next), line_.block_closer);
}

// Runs only at the first visible output of a line, recording where that line's visible text
// begins.
void TreeWriter::begin_visible() {
    if (!line_.at_line_start) return;
    line_.at_line_start = false;
    line_.line_start = out_.size();
    line_.beyond_closer = false;
}

// In a paragraph at line start, a deixis gets a "|" or an empty comment before its sigil. On the
// first line this happens only when its target is all ASCII digits.
void TreeWriter::before_deixis(std::string_view target, std::string_view closer) {
    if (line_.lines != Lines::Paragraph || !line_.at_line_start) return;
    if (line_.first_line && !is_ascii_digits(target)) return;
    begin_visible();
    // "|" before the sigil reads as nothing, unless a closer begins with it.
    const bool bar_closes = closer.starts_with('|') || line_.block_closer.starts_with('|');
    out_ += bar_closes ? empty_comment : std::string_view("|");
}

// A closer at the start of a paragraph line that `prefix_related` pairs with the block's closer
// gets an empty comment before it.
void TreeWriter::write_closer(std::string_view closer) {
    if (line_.lines == Lines::Paragraph && line_.at_line_start && !line_.block_closer.empty() &&
        prefix_related(closer, line_.block_closer)) {
        begin_visible();
        out_ += empty_comment;
    }
    begin_visible();
    // A closer that begins with a combining mark (its symbol ends with one)
    // would compose with the text before it.
    if (unicode::changes_where_joined(out_, closer)) out_ += empty_comment;
    out_ += closer;
}

// Writes a whole inline item. A deixis is handled by `before_deixis` first, before the line is
// marked visible, because `before_deixis` needs to know the line has not started.
void TreeWriter::write(const Inline& item, std::string_view closer) {
    if (const auto* deixis = std::get_if<Inline::Deixis>(&item.node)) before_deixis(deixis->target, closer);
    begin_visible();
    // Items with children write their opener, then their content against their own closer, then
    // the closer and ending.
    const auto with_content = [&](const std::vector<Inline>& content) {
        EndoSpelling uncommon;
        const std::string_view content_closer = write_opener(item, uncommon);
        inlines(content, content_closer);
        write_ending(item, content_closer);
    };
    std::visit(overloaded{
                   [](const Inline::Text&) {},  // texts are written by `inlines`
                   [&](const Inline::EndoSimmere& x) { with_content(x.children); },
                   [&](const Inline::Enlexis& x) {
                       out_ += "@@\"";
                       out_ += x.text;
                       out_ += "\"@@";
                       write_suffix(x.suffix, out_);
                   },
                   [&](const Inline::Diaphane& x) { with_content(x.children); },
                   [&](const Inline::Monosim& x) {
                       const std::string param = writable_inline_parameter(x.param);
                       // The token is spelled for the run it starts, so that `sim_token` can tell
                       // whether the plain symbol would be matched as written.
                       call('@' + sim_token(x.symbol, call_run(x.symbol, param, x.suffix), false).text, param);
                       write_suffix(x.suffix, out_);
                   },
                   [&](const Inline::OnymAnchor& x) { call("@", x.onym); },
                   [&](const Inline::Milestone& x) {
                       out_ += "@(\"";
                       out_ += x.scheme;
                       out_ += ':';
                       out_ += x.value;
                       out_ += "\")";
                       write_suffix(x.suffix, out_);
                   },
                   [&](const Inline::Deixis& x) {
                       call('@' + sim_token(x.symbol, call_run(x.symbol, x.target, x.suffix), false).text,
                            x.target);
                       write_suffix(x.suffix, out_);
                   },
                   [&](const Inline::EndoAxioma& x) { with_content(x.children); },
                   [&](const Inline::AxiomaReference& x) {
                       out_ += x.enlexis ? "@@+(:" : "@@(:";
                       out_ += x.onym;
                       out_ += ":)";
                   },
               },
               item.node);
}

// Endo simmere openers come from the spelling cache, with an empty comment after tokens that need
// one. Every other content item is opened with "@@." or "@@:" and closed with the matching closer.
std::string_view TreeWriter::write_opener(const Inline& item, EndoSpelling& uncommon) {
    if (const auto* x = std::get_if<Inline::EndoSimmere>(&item.node)) {
        const EndoSpelling& spelling = endo_spelling(*x, uncommon);
        out_ += '@';
        out_ += spelling.token.text;
        if (spelling.token.comment_after) out_ += empty_comment;
        return spelling.closer;
    }
    const bool diaphane = item.kind() == InlineKind::Diaphane;
    out_ += diaphane ? "@@." : "@@:";
    return diaphane ? ".@@" : ":@@";
}

// Precondition: the item is an EndoSimmere, a Diaphane or an EndoAxioma. The first two take a
// suffix after the closer; an EndoAxioma takes its onym in parentheses.
void TreeWriter::write_ending(const Inline& item, std::string_view closer) {
    write_closer(closer);
    if (const auto* x = std::get_if<Inline::EndoSimmere>(&item.node)) return write_suffix(x->suffix, out_);
    if (const auto* x = std::get_if<Inline::Diaphane>(&item.node)) return write_suffix(x->suffix, out_);
    call("", std::get<Inline::EndoAxioma>(item.node).onym);
}

void TreeWriter::call(std::string_view head, std::string_view param) {
    out_ += head;
    out_ += '(';
    out_ += param;
    out_ += ')';
}

TreeWriter::EndoSpelling TreeWriter::spell_endo(std::string_view symbol, std::string_view run, bool mirrored) {
    Token token = sim_token(symbol, run, true);
    std::string closer = episim_symbol(token.text, mirrored) + '@';
    return {std::move(token), std::move(closer)};
}

// A symbol with a nonempty lead is spelled afresh into the caller's `uncommon`, which must outlive
// the returned reference, and is not cached. Other symbols are cached per dialektos and mirrored
// flag. A single ASCII byte is looked up in a table indexed by that byte, and longer symbols go
// through the recent cache and then the map.
const TreeWriter::EndoSpelling& TreeWriter::endo_spelling(const Inline::EndoSimmere& x, EndoSpelling& uncommon) {
    const std::string lead = lead_after_opener(x);
    if (!lead.empty()) return uncommon = spell_endo(x.symbol, x.symbol + lead, x.mirrored);
    std::unique_ptr<EndoSpellings>& made = known().plain_endo_spellings[x.mirrored ? 1 : 0];
    if (!made) made = std::make_unique<EndoSpellings>();
    EndoSpellings& spellings = *made;
    // Only a one-byte symbol below 0x80, that is ASCII, goes through the byte table.
    const bool one_byte = x.symbol.size() == 1 && static_cast<unsigned char>(x.symbol[0]) < 0x80;
    if (one_byte) {
        if (const EndoSpelling* known = spellings.one_byte[static_cast<unsigned char>(x.symbol[0])]) return *known;
    } else if (const auto* recent = spellings.recent.find(x.symbol)) {
        return recent->second;
    }
    auto found = spellings.by_symbol.find(x.symbol);
    if (found == spellings.by_symbol.end()) {
        found = spellings.by_symbol.emplace(x.symbol, spell_endo(x.symbol, x.symbol, x.mirrored)).first;
    }
    if (one_byte) {
        spellings.one_byte[static_cast<unsigned char>(x.symbol[0])] = &found->second;
    } else {
        spellings.recent.remember(*found);
    }
    return found->second;
}

// Chooses how a symbol is spelled. It is kept as written when there is no dialektos, the symbol is
// empty or braced, or the dialektos does not know it. When the longest match at the run finds this
// same sim, it is kept as is. An endo gets an empty comment after it instead. Failing that, it is
// spelled as a name reference when its name leads back to the same sim.
TreeWriter::Token TreeWriter::sim_token(std::string_view symbol, std::string_view run, bool endo) {
    Token as_is{std::string(symbol), false};
    if (!dialektos_ || symbol.empty() || symbol.front() == '{') return as_is;
    const SimDef* found = symbols().find(symbol);
    if (found == nullptr) return as_is;
    const SimDef& sim = *found;
    if (symbol.front() != '(') {
        if (symbols().longest_match(run) == &sim) return as_is;
        if (endo) return {std::string(symbol), true};
    }
    const NameLookup by_name = named(sim.name);
    if (by_name.outcome == NameLookup::Outcome::Found && by_name.sim == &sim) return {name_reference(sim.name), false};
    return as_is;
}

}  // namespace ilvex::writing
