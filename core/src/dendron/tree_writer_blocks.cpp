/*
 * Writes the block-level markup of a document tree into `out_`, keeping in `open_` a stack of
 * bodies whose closers are still owed, each with the dialektos that was active outside it. Blocks
 * arrive either whole, through `write` and `blocks`, or in parts: `next`, `open`, `close`,
 * `lemma_start`, `hypograph_start` and the `verse_*` methods let a caller stream a block while its
 * lemma, hypograph or verse lines come piecemeal. The optional `paragraph_`, `phrase_` and
 * `verse_` states remember what is half written between those calls. Para spellings, symbol
 * indexes and name lookups are cached per dialektos in the `Known` record that `known()` selects.
 * Sibling blocks get an empty line between them unless either is a monosim block.
 */
#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <variant>

#include "dendron/overloaded.hpp"
#include "dendron/tree_writer.hpp"
#include "dendron/writable_values.hpp"
#include "dialektos/lexical.hpp"
#include "dialektos/std_parse_cache.hpp"
#include "dialektos/unicode.hpp"

namespace ilvex::writing {

// Writes a one-line header holding the dialektos id and, when a version is given, "@" and the
// version; for example, id "x" with version "2" gives "@@@!x@2".
void TreeWriter::declaration(std::string_view dialektos, const std::optional<std::string>& version) {
    out_ += "@@@!";
    out_ += dialektos;
    if (version) {
        out_ += '@';
        out_ += *version;
    }
    out_ += '\n';
}

// Takes the next whole block in streaming mode. A pending paragraph, verse or phrase in parts is
// completed by this block rather than started again. Otherwise the block is written as the next
// item of the innermost sequence, and `previous()` and `enclosing_closer()` supply the separator
// state and the closer it must not imitate.
void TreeWriter::next(const Block& block) {
    if (paragraph_) return finish_paragraph(block);
    if (verse_ || phrase_) return finish_verse(block);
    // At top level, with no top-level block recorded before, a newline comes first; a block that
    // writes nothing gets none.
    if (open_.empty() && !top_level_previous_ && !writes_nothing(block)) out_ += '\n';
    sequence_item(block, previous(), enclosing_closer());
}

// Returns the output size before the separator, so the caller can find where its hand-written
// paragraph starts. It must be paired with `end_written_paragraph`, which ends the line and
// records the kind for the next separation.
std::size_t TreeWriter::begin_written_paragraph() {
    const std::size_t before = out_.size();
    separate_next(BlockKind::Paragraph);
    return before;
}

void TreeWriter::end_written_paragraph() {
    out_ += '\n';
    previous() = BlockKind::Paragraph;
}

// Opens a body whose opener text the caller supplies. The stack entry keeps the given closer and
// the current dialektos, so that `written_close` can restore that dialektos.
void TreeWriter::written_open(BlockKind kind, std::string_view opener, std::string closer) {
    separate_next(kind);
    previous() = kind;
    out_ += opener;
    open_.push_back({BodyEnd{std::move(closer)}, std::nullopt, dialektos_});
}

// Precondition: a body is open. The outer dialektos is read from the entry before the pop removes
// it.
void TreeWriter::written_close(std::string_view closing_line) {
    dialektos_ = open_.back().outer_dialektos;
    open_.pop_back();
    out_ += closing_line;
}

// Streaming open of a body block. With a phrase pending from `lemma_start`, the separator and
// token are already written, so the Para's remaining lemma only completes that opener line. The
// outer dialektos is captured before `open_body`, which switches `dialektos_` for an Englossis.
void TreeWriter::open(const Block& block) {
    if (!phrase_) separate_next(block.kind());
    previous() = block.kind();
    const Dialektos* outer = dialektos_;
    // A Para whose lemma came in parts has its opener written up to the rest of it.
    BodyEnd end = phrase_ ? finish_phrase(std::get<Block::Para>(block.node).lemma) : open_body(block);
    open_.push_back({std::move(end), std::nullopt, outer});
}

// Streaming close. The stack entry is popped and its outer dialektos restored before the closing
// line is written, so the suffix and hypograph are spelled under the enclosing dialektos.
void TreeWriter::close(const Block& block) {
    // A hypograph in parts has closed the body already.
    if (phrase_) {
        finish_phrase(std::get<Block::Para>(block.node).hypograph);
        return;
    }
    // The entry is moved out before the pop so that its closer survives it.
    const OpenBody body = std::move(open_.back());
    open_.pop_back();
    dialektos_ = body.outer_dialektos;
    close_body(block, body.end);
}

// Starts an opener whose lemma comes in parts. Precondition: `head` is a Para or a Stichoi. It
// writes the token, or "@@@=" for a stichoi without a symbol, then a space. It stores in `phrase_`
// the offset where the lemma text begins and the closer the body will need; `open` or
// `begin_verse` later hand over the rest of the lemma.
void TreeWriter::lemma_start(const Block& head) {
    separate_next(head.kind());
    BodyEnd end{"=@@@"};
    const auto* para = std::get_if<Block::Para>(&head.node);
    const auto* stichoi = std::get_if<Block::Stichoi>(&head.node);
    // A stichoi without a symbol keeps the default "=@@@" closer and never requires a hypograph.
    if (para != nullptr || stichoi->symbol) {
        const ParaSpelling& spelling = para != nullptr ? opener_token(para->symbol, para->mirrored, para->taxis)
                                                       : opener_token(*stichoi->symbol, stichoi->mirrored, stichoi->taxis);
        end = {spelling.closer, spelling.hypograph_required};
    } else {
        out_ += "@@@=";
    }
    out_ += ' ';
    begin_text_lines(Lines::Single, {});
    phrase_.emplace(PhraseInParts{out_.size(), {}, std::move(end)});
}

// Starts a closing line whose hypograph comes in parts. For a Para the open body is popped and its
// closer and suffix written. For a Stichoi the verse is begun if needed, and its remaining
// strophes, closer and suffix are written. The new phrase carries no end, because the closer is
// already out.
void TreeWriter::hypograph_start(const Block& tail) {
    BodyEnd end;
    if (const auto* para = std::get_if<Block::Para>(&tail.node)) {
        const OpenBody body = std::move(open_.back());
        open_.pop_back();
        dialektos_ = body.outer_dialektos;
        out_ += body.end.closer;
        write_suffix(para->suffix, out_);
    } else {
        const auto& x = std::get<Block::Stichoi>(tail.node);
        begin_verse(x);
        strophes(x.strophes, verse_->end.closer, verse_->written, false);
        out_ += verse_->end.closer;
        write_suffix(x.suffix, out_);
    }
    out_ += ' ';
    begin_text_lines(Lines::Single, {});
    phrase_.emplace(PhraseInParts{out_.size(), {}, {}});
}

// Writes the remaining items after those already written, continuing the same `After` state so
// that separators between the parts are still chosen correctly. It returns the stored body end and
// clears `phrase_`.
TreeWriter::BodyEnd TreeWriter::finish_phrase(const std::vector<Inline>& rest) {
    PhraseInParts& phrase = *phrase_;
    items_after(rest, {}, phrase.previous);
    if (closer_joins_suffix(phrase.previous, {})) out_ += '|';
    // Trimming stops at the phrase's start, so only the phrase's own trailing whitespace goes: "
    // abc  " written after the opener token ends as " abc".
    trim_end(phrase.start);
    out_ += '\n';
    BodyEnd end = std::move(phrase.end);
    phrase_.reset();
    return end;
}

// A fresh `previous` means the first child never gets a leading separator.
void TreeWriter::blocks(const std::vector<Block>& list, std::string_view closer) {
    std::optional<BlockKind> previous;
    for (const Block& block : list) sequence_item(block, previous, closer);
}

// A block that writes nothing is skipped entirely and does not become `previous`, so it neither
// gets nor causes a separator.
void TreeWriter::sequence_item(const Block& block, std::optional<BlockKind>& previous, std::string_view closer) {
    if (writes_nothing(block)) return;
    separate(previous, block.kind());
    write(block, closer);
    previous = block.kind();
}

// Streaming counterpart of `separate`. It also adds the top-level newline before the first block
// written at top level.
void TreeWriter::separate_next(BlockKind kind) {
    if (open_.empty() && !top_level_previous_) out_ += '\n';
    separate(previous(), kind);
}

void TreeWriter::separate(const std::optional<BlockKind>& previous, BlockKind next) {
    // A newline ending the previous block's last line is already out, so this extra newline makes
    // an empty line. If either kind is a monosim block, no empty line is added.
    if (previous && !is_monosim_block(*previous) && !is_monosim_block(next)) out_ += '\n';
}

// Writes the opener line of a block that has a body and returns its closer. An Englossis also
// switches `dialektos_` to the embedded one, which is null when it cannot be resolved, so callers
// save the outer one first. Any other kind throws `std::logic_error`.
TreeWriter::BodyEnd TreeWriter::open_body(const Block& block) {
    return std::visit(overloaded{
                          [&](const Block::Para& x) {
                              const ParaSpelling& spelling = opener(x.symbol, x.mirrored, x.taxis, x.lemma);
                              return BodyEnd{spelling.closer, spelling.hypograph_required};
                          },
                          [&](const Block::Diaphane&) {
                              out_ += "@@@.\n";
                              return BodyEnd{".@@@"};
                          },
                          [&](const Block::Englossis& x) {
                              out_ += "@@@!(";
                              out_ += x.dialektos;
                              out_ += ")\n";
                              dialektos_ = embedded(x.dialektos);
                              return BodyEnd{"!@@@"};
                          },
                          [&](const Block::ParaAxioma&) {
                              out_ += "@@@:\n";
                              return BodyEnd{":@@@"};
                          },
                          [](const auto&) -> BodyEnd { throw std::logic_error("a block without a body"); },
                      },
                      block.node);
}

// Writes the closing line that matches `open_body`. A ParaAxioma closes with its onym in
// parentheses and ignores `end`.
void TreeWriter::close_body(const Block& block, const BodyEnd& end) {
    std::visit(overloaded{
                   [&](const Block::Para& x) {
                       closing_line(end.closer, x.suffix, x.hypograph, end.hypograph_required);
                   },
                   [&](const Block::Diaphane& x) { closing_line(end.closer, x.suffix, {}); },
                   [&](const Block::Englossis& x) { closing_line(end.closer, x.suffix, {}); },
                   [&](const Block::ParaAxioma& x) { call_line(":@@@(", x.onym, ")"); },
                   [](const auto&) { throw std::logic_error("a block without a body"); },
               },
               block.node);
}

// Writes a whole block. A block with children is opened, its children are written against the
// body's closer, and the outer dialektos is restored before `close_body`. Leaf blocks are
// dispatched below.
void TreeWriter::write(const Block& block, std::string_view closer) {
    if (const std::vector<Block>* children = body_of(block)) {
        const Dialektos* outer = dialektos_;
        const BodyEnd end = open_body(block);
        blocks(*children, end.closer);
        dialektos_ = outer;
        close_body(block, end);
        return;
    }
    std::visit(overloaded{
                   [&](const Block::Paragraph& x) { text_lines(x.inlines, Lines::Paragraph, closer); },
                   [&](const Block::Stichoi& x) {
                       // The `written` flag is local here, because a whole stichoi writes its
                       // strophes in one call.
                       const BodyEnd end = verse_opener(x);
                       bool written = false;
                       strophes(x.strophes, end.closer, written, false);
                       closing_line(end.closer, x.suffix, x.hypograph, end.hypograph_required);
                   },
                   [&](const Block::MonadEnlexis& x) { monad_enlexis(x, closer); },
                   [&](const Block::Enmedia& x) { call_line("@@@@(", writable_parameter(x.param), ")"); },
                   [&](const Block::EnmediaDigest& x) { call_line("@@@@[SHA256:", x.digest, "]"); },
                   [&](const Block::Anaphor& x) { call_line("@@@(", writable_parameter(x.param), ")"); },
                   [&](const Block::AnaphorEnlexis& x) {
                       call_line("@@@+(", writable_parameter(x.param), ")");
                   },
                   [&](const Block::AxiomaReference& x) { call_line(x.enlexis ? "@@@+(:" : "@@@(:", x.onym, ":)"); },
                   [](const auto&) {},  // blocks with a body are written above
               },
               block.node);
}

// Splits the text through `literal_blocks` with the suffix. If it does not come back as one
// MonadEnlexis, the pieces are written as a block sequence instead.
void TreeWriter::monad_enlexis(const Block::MonadEnlexis& x, std::string_view closer) {
    const std::vector<Block> pieces = literal_blocks(x.text, x.suffix);
    if (pieces.size() != 1 || pieces.front().kind() != BlockKind::MonadEnlexis) return blocks(pieces, closer);
    const std::string& text = std::get<Block::MonadEnlexis>(pieces.front().node).text;
    out_ += "@@@\"\n";
    out_ += text;
    // The closer must start its own line: text "a" gets "a\n", and an empty text gets a single
    // newline.
    if (text.empty() || text.back() != '\n') out_ += '\n';
    closing_line("\"@@@", x.suffix, {});
}

void TreeWriter::call_line(std::string_view open, std::string_view param, std::string_view close) {
    out_ += open;
    out_ += param;
    out_ += close;
    out_ += '\n';
}

// Writes the opener token, then the lemma on the same line, then ends the line. The lemma is
// marked required when the dialektos's para form says so.
const TreeWriter::ParaSpelling& TreeWriter::opener(const std::string& symbol, bool mirrored, const Taxis& taxis,
                                                   const std::vector<Inline>& lemma) {
    const ParaSpelling& spelling = opener_token(symbol, mirrored, taxis);
    phrase(lemma, spelling.lemma_required);
    out_ += '\n';
    return spelling;
}

const TreeWriter::ParaSpelling& TreeWriter::opener_token(const std::string& symbol, bool mirrored,
                                                         const Taxis& taxis) {
    // Only the presence of a taxis affects the cached spelling; its value is written separately
    // after the token.
    const ParaSpelling& spelling = para_spelling(symbol, mirrored, taxis.state != Taxis::State::Absent);
    out_ += '@';
    out_ += spelling.token;
    write_taxis(taxis, out_);
    return spelling;
}

// Looks up the cached spelling for a symbol, checking the recent cache first and then the full map
// of the current dialektos. On a miss it computes the token through `sim_token`, derives the
// closer from the token and the mirrored flag, and takes the lemma and hypograph requirements from
// the para form when the dialektos defines one.
const TreeWriter::ParaSpelling& TreeWriter::para_spelling(std::string_view symbol, bool mirrored, bool taxis) {
    // The flags lead the key, so that no symbol can be read as another's.
    key_buffer_.assign(1, static_cast<char>((mirrored ? 1 : 0) | (taxis ? 2 : 0)));
    key_buffer_ += symbol;
    Known& known_here = known();
    if (const auto* recent = known_here.recent_para_spellings.find(key_buffer_)) return recent->second;
    auto& spellings = known_here.para_spellings;
    if (auto found = spellings.find(std::string_view(key_buffer_)); found != spellings.end()) {
        known_here.recent_para_spellings.remember(*found);
        return found->second;
    }
    ParaSpelling spelling;
    spelling.token = sim_token(symbol, opener_run(symbol, taxis ? Taxis::empty() : Taxis::absent()), false).text;
    spelling.closer = episim_symbol(spelling.token, mirrored) + '@';
    if (const ParaSimmere* form = para_form(symbol)) {
        spelling.lemma_required = form->lemma == Occurrence::Required;
        spelling.hypograph_required = form->hypograph == Occurrence::Required;
    }
    // The new entry goes into both the map and the recent cache, so the next lookup of the same
    // key returns at the first check.
    const auto& made = *spellings.emplace(key_buffer_, std::move(spelling)).first;
    known_here.recent_para_spellings.remember(made);
    return made.second;
}

void TreeWriter::closing_line(std::string_view closer, const Suffix& suffix, const std::vector<Inline>& hypograph,
                  bool required) {
    out_ += closer;
    write_suffix(suffix, out_);
    phrase(hypograph, required);
    out_ += '\n';
}

// Returns the ParaSimmere form of a symbol, or null when there is no dialektos, the symbol is
// unknown, or its form is of another kind. A braced symbol such as "{x}" is looked up by the name
// "x"; any other is looked up in the symbol index.
const ParaSimmere* TreeWriter::para_form(std::string_view symbol) {
    if (!dialektos_) return nullptr;
    const SimDef* sim = nullptr;
    if (symbol.starts_with('{') && symbol.ends_with('}') && symbol.size() >= 2) {
        const NameLookup found = named(symbol.substr(1, symbol.size() - 2));
        if (found.outcome == NameLookup::Outcome::Found) sim = found.sim;
    } else {
        sim = symbols().find(symbol);
    }
    return sim ? std::get_if<ParaSimmere>(&sim->form) : nullptr;
}

// Resolves an embedded dialektos id once and caches the result, failures included, so an id that
// does not resolve is not tried again. Without a resolver it returns null.
const Dialektos* TreeWriter::embedded(const std::string& id) {
    if (!resolve_) return nullptr;
    auto found = embedded_.find(id);
    if (found == embedded_.end()) {
        auto resolved = resolve_(id);
        std::optional<Dialektos> dialektos;
        if (resolved) dialektos = std::move(resolved).value();
        found = embedded_.emplace(id, std::move(dialektos)).first;
    }
    return found->second ? &*found->second : nullptr;
}

// Memoizes the last selection. The document's dialektos uses `document_known_`, and any other one,
// null included, gets an entry in `known_` keyed by its pointer.
TreeWriter::Known& TreeWriter::known() {
    if (known_last_ == nullptr || known_for_ != dialektos_) {
        known_last_ = dialektos_ == document_dialektos_ ? &document_known_ : &known_[dialektos_];
        known_for_ = dialektos_;
    }
    return *known_last_;
}

// Precondition: `dialektos_` is not null. A shared standard index is used when one exists;
// otherwise an index is built once per dialektos and kept in `own_symbols`.
const SymbolIndex& TreeWriter::symbols() {
    Known& known_here = known();
    if (known_here.symbols == nullptr) {
        const SymbolIndex* shared = std_symbol_index(*dialektos_);
        known_here.symbols = shared ? shared : &known_here.own_symbols.emplace(*dialektos_);
    }
    return *known_here.symbols;
}

// Caches each name's lookup outcome, not-found included. Precondition: `dialektos_` is not null.
NameLookup TreeWriter::named(std::string_view name) {
    auto& lookups = known().names;
    auto found = lookups.find(name);
    if (found == lookups.end()) found = lookups.emplace(std::string(name), sim_by_name(*dialektos_, name)).first;
    return found->second;
}

// Writes a stichoi opener. With a symbol it is spelled like a Para opener. Without one, "@@@="
// takes the lemma, which is never required, and the closer is "=@@@".
TreeWriter::BodyEnd TreeWriter::verse_opener(const Block::Stichoi& x) {
    if (x.symbol) {
        const ParaSpelling& spelling = opener(*x.symbol, x.mirrored, x.taxis, x.lemma);
        return {spelling.closer, spelling.hypograph_required};
    }
    out_ += "@@@=";
    phrase(x.lemma, false);
    out_ += '\n';
    return {"=@@@"};
}

// Begins the verse if needed and writes its strophes. `continues` tells `strophes` that the first
// non-empty strophe carries on the one before it, so no empty line goes between them.
void TreeWriter::verse_part(const Block& part, bool continues) {
    const auto& x = std::get<Block::Stichoi>(part.node);
    begin_verse(x);
    strophes(x.strophes, verse_->end.closer, verse_->written, continues);
}

// Starts a verse line that comes in parts. An empty line goes before it only when something was
// written and it starts a new strophe. The line's text state uses the verse closer, so the text
// cannot imitate that closer.
void TreeWriter::verse_line_start(const Block& part, bool continues, bool in_strophe) {
    verse_part(part, continues);
    if (verse_->written && !in_strophe) out_ += '\n';
    verse_->written = true;
    begin_text_lines(Lines::Verse, verse_->end.closer);
    phrase_.emplace(PhraseInParts{out_.size(), {}, {}});
}

// The line ends as a phrase does; it holds the items of its parts, so it is
// never empty.
void TreeWriter::verse_line_end(const std::vector<Inline>& rest) { finish_phrase(rest); }

// Runs at most once per verse. If a lemma phrase is pending from `lemma_start`, its rest completes
// the opener line and yields the end; otherwise a separator and a whole opener are written.
void TreeWriter::begin_verse(const Block::Stichoi& x) {
    if (verse_) return;
    if (phrase_) {
        verse_.emplace(VerseInParts{finish_phrase(x.lemma)});
        return;
    }
    separate_next(BlockKind::Stichoi);
    verse_.emplace(VerseInParts{verse_opener(x)});
}

// Ends a verse written in parts. Either way `verse_` is cleared and the kind is recorded for the
// next separation.
void TreeWriter::finish_verse(const Block& block) {
    const auto& x = std::get<Block::Stichoi>(block.node);
    // The hypograph in parts, if any, follows strophes written before it.
    if (verse_ && phrase_) {
        finish_phrase(x.hypograph);
    } else {
        begin_verse(x);
        strophes(x.strophes, verse_->end.closer, verse_->written, false);
        closing_line(verse_->end.closer, x.suffix, x.hypograph, verse_->end.hypograph_required);
    }
    verse_.reset();
    previous() = BlockKind::Stichoi;
}

// Empty strophes are skipped. An empty line goes before each strophe once anything is written,
// except the first one here when `continues` is set. `written` is shared by calls for parts of one
// verse.
void TreeWriter::strophes(const std::vector<Strophe>& list, std::string_view closer, bool& written, bool continues) {
    bool first = true;
    for (const Strophe& strophe : list) {
        if (strophe.empty()) continue;
        if (written && !(first && continues)) out_ += '\n';
        first = false;
        written = true;
        for (const auto& line : strophe) {
            text_lines(line, Lines::Verse, closer);
            out_ += '\n';
        }
    }
}

// Writes a space and the list on the current line. If nothing visible results, the space is
// dropped, or, when the slot is required, `line_comment` follows it so the slot reads as present.
// For example, a text of spaces is trimmed back to the space, leaving size mark + 1.
void TreeWriter::phrase(const std::vector<Inline>& list, bool required) {
    // Most Para openers and closing lines have none.
    if (list.empty()) {
        if (required) {
            out_ += ' ';
            out_ += line_comment;
        }
        return;
    }
    const std::size_t mark = out_.size();
    out_ += ' ';
    text_lines(list, Lines::Single, {});
    if (out_.size() > mark + 1) return;
    if (required) {
        out_ += line_comment;
    } else {
        out_.pop_back();
    }
}

}  // namespace ilvex::writing
