/*
 * Turns the tokens of TEI block content into document blocks, either collected whole or given to a
 * TeiBlockStream in pieces. BlockWalk walks one level up to its closing tag, sends each start tag
 * to a builder, and gathers the results in a MarkedBlocks whose heads are marked, so a division
 * can lift its first head as its lemma. Given a LevelOutput, the walk flushes its blocks before
 * each token and releases the tokens before it. BodyOutput passes blocks to the stream;
 * DivisionPieces decides, at its first non-empty flush, whether its division opens a heading in
 * the stream or splices into the level around it. Every nested walk starts through marked_blocks,
 * which counts nesting depth first.
 */
#include "endo/tei/tei_blocks.hpp"

#include <array>
#include <string>
#include <utility>

#include "dialektos/unicode.hpp"
#include "endo/placeholder_marks.hpp"
#include "endo/tei/tei_drama.hpp"
#include "endo/tei/tei_inlines.hpp"
#include "endo/tei/tei_milestone.hpp"
#include "endo/tei/tei_notes.hpp"
#include "endo/tei/tei_tokens.hpp"
#include "endo/tei/tei_verse.hpp"
#include "endo/tree_builders.hpp"
#include "endo/whitespace.hpp"
#include "endo/writable.hpp"

namespace ilvex {
namespace {

// The deepest division level; division_level clamps to it, so heading_symbols, with one entry for
// each level from 0 to 5, is never indexed past its end.
constexpr std::size_t max_division_level = 5;
// Indexed by division level: 0 for a part or book, 1 for a chapter or canto, and one below the
// enclosing level for any other division.
constexpr std::array<std::string_view, max_division_level + 1> heading_symbols = {"==",  "===", "#",
                                                                                   "##",  "###", "####"};
constexpr std::string_view blockquote_symbol = "\"";
// Upper bound, in characters, on text between blocks that is_stray_punctuation lets the walk pass
// over.
constexpr std::size_t max_punctuation_text = 3;
// How many lines of a long verse block go to the stream at a time: enough
// that a part costs little, few enough to be held at once.
constexpr std::size_t verse_part_lines = 256;

void append(std::vector<Block>& to, std::vector<Block>&& from) {
    for (Block& block : from) to.push_back(std::move(block));
}

Block paragraph(std::vector<Inline> inlines) { return Block::Paragraph{std::move(inlines)}; }

// The leading true, the empty field after the hypograph and the absent taxis are fixed here; list
// copies the Para out of the result to set its taxis.
Block para(std::string_view symbol, std::vector<Block> children, std::vector<Inline> lemma = {},
           std::vector<Inline> hypograph = {}) {
    return Block::Para{true, std::string(symbol), std::move(lemma), std::move(children), std::move(hypograph), {},
                       Taxis::absent()};
}

// A paragraph holding one EndoSimmere with symbol "," around `inlines`, with `genos` as the only
// genos of its suffix; heads are built this way, and take_head_lemma relies on this shape.
Block annotation_paragraph(std::string genos, std::vector<Inline> inlines) {
    std::vector<Inline> only;
    only.emplace_back(Inline::EndoSimmere{",", std::move(inlines), Suffix{std::nullopt, {std::move(genos)}}, true});
    return paragraph(std::move(only));
}

// A Stichoi block with symbol "~"; with no strophes it is the block that ends a verse block given
// in parts (see line_run).
Block verse_block(std::vector<Strophe> strophes, std::vector<std::string> genoses = {}) {
    Block::Stichoi verse;
    verse.symbol = "~";
    verse.strophes = std::move(strophes);
    verse.suffix.genoses = std::move(genoses);
    return verse;
}

// The message joins the formatted token at `i` with `where`, the element it stood in.
Error unsupported(const TeiContext& context, std::size_t i, std::string_view where) {
    return context.error("unsupported " + format_xml_token(context.tokens[i]) + " in " + std::string(where));
}

bool closes(const XmlToken& token, std::string_view name) {
    const auto* close = std::get_if<XmlClose>(&token);
    return close != nullptr && close->name == name;
}

// The four ranges cover every printable ASCII character that is neither a letter, a digit nor the
// space: '!' to '/', ':' to '@', '[' to '`' and '{' to '~'.
bool is_ascii_punctuation(char32_t c) {
    return (c >= '!' && c <= '/') || (c >= ':' && c <= '@') || (c >= '[' && c <= '`') || (c >= '{' && c <= '~');
}

// Whether text standing between blocks may be passed over: up to three
// characters of ASCII punctuation (a stray comma or dash).
bool is_stray_punctuation(std::string_view trimmed) {
    // Counted in characters, not bytes: "--" (2) goes on to the check below, and "...." (4) is
    // refused here.
    if (unicode::char_count(trimmed) > max_punctuation_text) return false;
    std::size_t i = 0;
    while (i < trimmed.size()) {
        const char32_t c = unicode::next_char(trimmed, i);
        // Whitespace inside is allowed, so "- -" (three characters) is passed over, while "a,"
        // fails on the letter.
        if (!is_ascii_punctuation(c) && !unicode::is_whitespace(c)) return false;
    }
    return true;
}

// Typed parts and books sit at level 0, and chapters and cantos at 1, whatever encloses them. Any
// other division goes one below `enclosing`, capped at 5: an untyped div inside a chapter gets 2,
// and one inside a level-5 division stays at 5.
std::size_t division_level(const XmlOpen& open, std::size_t enclosing) {
    const auto type = attribute_value(open.attrs, "type");
    if (type == "part" || type == "book") return 0;
    if (type == "chapter" || type == "canto") return 1;
    return std::min(enclosing + 1, max_division_level);
}

// A walk's result: its blocks with their marks, and `next`, the index just past the closing tag
// that ended the walk.
struct MarkedTeiBlocks {
    MarkedBlocks blocks;
    std::size_t next = 0;
};

// Where a walk that streams hands the blocks of its level: the stream
// itself at the body's level, a division read in pieces below it.
class LevelOutput {
public:
    // Takes the blocks made so far out of `blocks`, leaving it empty.
    virtual void flush(MarkedBlocks& blocks) = 0;
    // The level's next block (its first, maybe) is about to go to the
    // stream, and is no head: a division opened there, say.
    virtual void settle() = 0;
    // Whether the blocks flushed go to the stream at once.
    virtual bool streams() const = 0;

protected:
    // Protected, so an output is never deleted through this base; the outputs in this file live on
    // the stack of the function that runs the walk.
    ~LevelOutput() = default;
};

// Declared ahead because BlockWalk calls it for nested levels, and it builds a BlockWalk in turn.
Result<MarkedTeiBlocks> marked_blocks(TeiContext& context, std::size_t start, std::string_view close,
                                     std::size_t level, TeiBlockStream* stream = nullptr,
                                     LevelOutput* output = nullptr);

// The lemma of a division: the content of the head it begins with, if any.
std::vector<Inline> take_head_lemma(MarkedBlocks& blocks) {
    // take_first gives the block marked Head, if any. Only head() marks blocks Head, always
    // through annotation_paragraph, so the std::get calls below find a Paragraph whose last inline
    // is the EndoSimmere wrapper. The lemma is that wrapper's children. A head with no content
    // gives an empty lemma.
    std::optional<Block> head = blocks.take_first(BlockMark::Head);
    if (!head) return {};
    auto& inlines = std::get<Block::Paragraph>(head->node).inlines;
    return std::move(std::get<Inline::EndoSimmere>(inlines.back().node).children);
}

// The body's level: its blocks go to the stream as they are.
class BodyOutput final : public LevelOutput {
public:
    explicit BodyOutput(TeiBlockStream& stream) : stream_(stream) {}

    // release() consumes the blocks, so `blocks` is reset to a fresh MarkedBlocks that the walk
    // goes on filling.
    void flush(MarkedBlocks& blocks) override {
        for (Block& block : std::move(blocks).release()) stream_.block(std::move(block));
        blocks = MarkedBlocks();
    }
    // The body never holds blocks back, so there is nothing to decide before a block goes to the
    // stream.
    void settle() override {}
    bool streams() const override { return true; }

private:
    TeiBlockStream& stream_;
};

// A division read in pieces. Its first block decides its form, as for a
// division read whole: a head with content makes it a heading block, opened
// in the stream before the rest of its blocks and closed after them;
// otherwise its blocks join the enclosing level.
class DivisionPieces final : public LevelOutput {
public:
    DivisionPieces(TeiBlockStream& stream, std::string_view symbol, LevelOutput& enclosing)
        : stream_(stream), symbol_(symbol), enclosing_(enclosing) {}

    // The first non-empty flush decides the division's form. An Undecided flush with no blocks
    // does nothing, so nothing is lost before that point. Spliced passes blocks on to the
    // enclosing output; Opened sends them to the stream inside the heading.
    void flush(MarkedBlocks& blocks) override {
        if (state_ == State::Undecided && !blocks.blocks().empty()) decide(blocks);
        if (state_ == State::Spliced) {
            enclosing_.flush(blocks);
        } else if (state_ == State::Opened) {
            for (Block& block : std::move(blocks).release()) stream_.block(std::move(block));
            blocks = MarkedBlocks();
        }
    }

    // A block about to stream before any block was flushed means the division does not begin with
    // a head, so it splices. The enclosing level must then settle too, since the streamed block
    // will stand in it.
    void settle() override {
        if (state_ == State::Undecided) state_ = State::Spliced;
        if (state_ == State::Spliced) enclosing_.settle();
    }
    // Opened always streams. Spliced streams only when its enclosing level does: a spliced
    // division directly under BodyOutput streams, and so does one inside an opened division.
    bool streams() const override {
        return state_ == State::Opened || (state_ == State::Spliced && enclosing_.streams());
    }

    // Only an opened division has a heading in the stream to close; division_in_pieces calls this
    // only after its walk succeeded.
    void finish() {
        if (state_ == State::Opened) stream_.close();
    }

private:
    // A DivisionPieces starts Undecided, and decide or settle moves it to Opened or Spliced;
    // nothing sets it back to Undecided.
    enum class State : std::uint8_t { Undecided, Opened, Spliced };

    // take_head_lemma removes the head from `blocks`, so on opening, the blocks left in the batch
    // follow the heading into the stream through the rest of flush.
    void decide(MarkedBlocks& blocks) {
        std::vector<Inline> lemma = take_head_lemma(blocks);
        if (lemma.empty()) {
            state_ = State::Spliced;
            return;
        }
        // The division stands in the enclosing level where its first block
        // does; every level around must have begun before it is opened.
        enclosing_.settle();
        state_ = State::Opened;
        // The heading is opened with no children; its blocks reach the stream afterwards as
        // separate blocks.
        stream_.open(para(symbol_, {}, std::move(lemma)));
    }

    TeiBlockStream& stream_;
    std::string_view symbol_;
    LevelOutput& enclosing_;
    State state_ = State::Undecided;
};

// One walk over block content; heads are marked so that a division can
// take its first one as its lemma.
class BlockWalk {
public:
    // With an `output`, the walk hands its blocks on after each element and
    // lets go of the tokens before the next.
    // With a `stream`, its divisions go there in pieces.
    BlockWalk(TeiContext& context, std::string_view close, std::size_t level, TeiBlockStream* stream,
              LevelOutput* output)
        : context_(context), close_(close), level_(level), stream_(stream), output_(output) {}

    // Each pass flushes to the output before releasing the tokens ahead of `i`. Every element
    // handler must therefore return an index past all that it read, and must keep nothing that
    // refers to earlier tokens.
    Result<MarkedTeiBlocks> run(std::size_t start) {
        TeiTokens& tokens = context_.tokens;
        std::size_t i = start;
        while (true) {
            if (output_ != nullptr) {
                output_->flush(out_);
                tokens.release(i);
            }
            // Running out of tokens before `close_` fails as unterminated, naming the element the
            // walk was reading.
            if (!tokens.has(i)) return tei_unterminated_error(close_);
            const XmlToken& token = tokens[i];
            if (const auto* end = std::get_if<XmlClose>(&token)) {
                if (end->name == close_) return MarkedTeiBlocks{std::move(out_), i + 1};
                // The end of a paragraph whose content became a said.
                if (end->name != "p") return context_.error("unsupported " + format_xml_token(token) + " at block level");
                ++i;
                continue;
            }
            if (const auto* piece = std::get_if<XmlText>(&token)) {
                const std::string_view trimmed = unicode::trim(piece->text);
                // Trimmed text of up to three punctuation or whitespace characters is dropped; any
                // other text between blocks fails, quoting the trimmed text.
                if (!trimmed.empty() && !is_stray_punctuation(trimmed)) {
                    return context_.error("bare text at block level: `" + std::string(trimmed) + "`");
                }
                ++i;
                continue;
            }
            // Every other token goes to element(), which returns the index after all it consumed.
            Result<std::size_t> next = element(i);
            if (!next) return std::move(next).error();
            i = *next;
        }
    }

private:
    void push(Block block) { out_.push(std::move(block)); }

    void push_all(std::vector<Block>&& blocks) {
        for (Block& block : blocks) out_.push(std::move(block));
    }

    // A block made of the element's inlines, then the note bodies met in
    // them.
    template <class Make>
    Result<std::size_t> inline_block(std::size_t i, Make&& make) {
        // Notes met in the inlines come back as separate blocks and are pushed after the block
        // made of the inlines: a paragraph with two notes gives the paragraph, then the two note
        // blocks.
        Result<TeiInlines> content = tei_element_inlines(context_, i);
        if (!content) return std::move(content).error();
        push(make(std::move(content->inlines)));
        push_all(std::move(content->blocks));
        return content->next;
    }

    Result<std::size_t> element(std::size_t i) {
        TeiTokens& tokens = context_.tokens;
        const XmlOpen& open = std::get<XmlOpen>(tokens[i]);
        const std::string_view name = open.name;
        if (name == "p") return paragraph_element(i);
        // An ab whose first non-blank child is an l or an lg is read as verse. Any other ab, a
        // self-closing one included, is read as one paragraph.
        if (name == "ab") {
            const std::size_t first = skip_blank_texts(tokens, i + 1);
            const auto* child = !open.self_closing && tokens.has(first) ? std::get_if<XmlOpen>(&tokens[first]) : nullptr;
            if (child != nullptr && (child->name == "l" || child->name == "lg")) return ab_verse(i);
            return inline_block(i, paragraph);
        }
        if (name == "salute" || name == "signed") return inline_block(i, paragraph);
        if (name == "l") return line_run(i);
        // A line group may give no stichoi block; then only its other blocks are pushed.
        if (name == "lg") {
            Result<TeiLineGroup> group = tei_element_line_group(context_, i);
            if (!group) return std::move(group).error();
            if (group->stichoi) push(std::move(*group->stichoi));
            push_all(std::move(group->blocks));
            return group->next;
        }
        if (name == "sp") {
            if (open.self_closing) return i + 1;
            // The speech is read from the token after its start tag, at this walk's division
            // level.
            Result<TeiBlocks> speech = import_tei_speech(context_, i + 1, level_);
            if (!speech) return std::move(speech).error();
            push_all(std::move(speech->blocks));
            return speech->next;
        }
        if (name == "said") {
            Result<TeiBlock> said = import_tei_said(context_, i);
            if (!said) return std::move(said).error();
            push(std::move(said->block));
            return said->next;
        }
        if (name == "speaker") {
            return inline_block(i, [](std::vector<Inline> inlines) {
                return annotation_paragraph("speaker", std::move(inlines));
            });
        }
        if (name == "label") {
            return inline_block(i, [](std::vector<Inline> inlines) {
                return annotation_paragraph("label", std::move(inlines));
            });
        }
        // A stage direction becomes a ":[" para around one paragraph of its inlines; its notes
        // come after that para, outside it.
        if (name == "stage") {
            return inline_block(i, [](std::vector<Inline> inlines) {
                std::vector<Block> only;
                only.push_back(paragraph(std::move(inlines)));
                return para(":[", std::move(only));
            });
        }
        if (name == "trailer" || name == "dateline") {
            return inline_block(i, [](std::vector<Inline> inlines) {
                return single_sim_paragraph("-/", std::move(inlines));
            });
        }
        if (name == "head") return head(i);
        if (name == "div") return division(i);
        if (name == "q" || name == "quote") {
            // A quotation streams only when it has content and this level can stream a block now.
            // Otherwise its content is read whole and wrapped in a para with blockquote_symbol.
            if (TeiBlockStream* stream = open.self_closing ? nullptr : streamed_block()) {
                return streamed_quotation(i, *stream);
            }
            Result<TeiBlocks> quoted = tei_element_content_blocks(context_, i);
            if (!quoted) return std::move(quoted).error();
            push(para(blockquote_symbol, std::move(quoted->blocks)));
            return quoted->next;
        }
        if (name == "note") {
            // A note at block level becomes a "^!" para of its body blocks; a self-closing note
            // adds nothing.
            if (open.self_closing) return i + 1;
            Result<TeiBlocks> body = import_tei_note_body(context_, i + 1);
            if (!body) return std::move(body).error();
            push(para("^!", std::move(body->blocks)));
            return body->next;
        }
        if (name == "table") {
            if (open.self_closing) return i + 1;
            Result<TeiBlock> table = import_tei_table(context_, i + 1);
            if (!table) return std::move(table).error();
            push(std::move(table->block));
            return table->next;
        }
        if (name == "epigraph") {
            if (open.self_closing) return i + 1;
            Result<TeiBlock> epigraph = import_tei_epigraph(context_, i + 1);
            if (!epigraph) return std::move(epigraph).error();
            push(std::move(epigraph->block));
            return epigraph->next;
        }
        if (name == "opener" || name == "closer") {
            if (open.self_closing) return i + 1;
            // Opener and closer add no block of their own: their blocks join this level as marked
            // blocks. They are read whole even when this level streams, since no stream or output
            // is passed.
            Result<MarkedTeiBlocks> inner = marked_blocks(context_, i + 1, name, level_);
            if (!inner) return std::move(inner).error();
            out_.append(std::move(inner->blocks));
            return inner->next;
        }
        if (name == "cit") return citation(i);
        if (name == "list") return list(i);
        if (name == "figure") return figure(i);
        if (name == "castList") return cast_list(i);
        if (name == "milestone") {
            // A milestone that tei_milestone_element turns into an inline becomes a paragraph of
            // that inline alone; either way, reading resumes after the element.
            if (std::optional<Inline> milestone = tei_milestone_element(open)) {
                push(paragraph({std::move(*milestone)}));
            }
            return after_element(i);
        }
        if (name == "pb" || name == "anchor" || name == "delSpan" || name == "addSpan") {
            return after_own_close(tokens, i);
        }
        // A gap may describe what is missing (`<desc>`); nothing of it is kept.
        if (name == "app" || name == "listPerson" || name == "desc" || name == "space" || name == "docAuthor" ||
            name == "interpGrp" || name == "lb" || name == "gap") {
            return after_element(i);
        }
        // Any other start tag fails the import, naming the tag.
        return context_.error("unsupported " + format_xml_token(tokens[i]) + " at block level");
    }

    Result<std::size_t> after_element(std::size_t i) { return ilvex::after_element(context_.tokens, i); }

    // A p that holds nothing but one said becomes that said's block.
    Result<std::size_t> paragraph_element(std::size_t i) {
        TeiTokens& tokens = context_.tokens;
        // A self-closing p adds no block at all.
        if (std::get<XmlOpen>(tokens[i]).self_closing) return i + 1;
        const std::size_t first = skip_blank_texts(tokens, i + 1);
        const auto* child = tokens.has(first) ? std::get_if<XmlOpen>(&tokens[first]) : nullptr;
        // When the p's first non-blank child is a said that tei_said_in_p accepts, the said's
        // block stands in for the paragraph and reading resumes after the said. The p's own
        // closing tag is then met in run, which passes over a </p>.
        if (child != nullptr && child->name == "said" && tei_said_in_p(context_, first)) {
            Result<TeiBlock> said = import_tei_said(context_, first);
            if (!said) return std::move(said).error();
            push(std::move(said->block));
            return said->next;
        }
        // Otherwise the paragraph streams when this level can, and is read whole when it cannot.
        if (TeiBlockStream* stream = streamed_block()) return streamed_paragraph(i, *stream);
        return inline_block(i, paragraph);
    }

    // The stream, when the next block of this level, which is no head, may
    // go there in pieces: the level hands its blocks there as they come,
    // and those before it have gone. Null otherwise.
    TeiBlockStream* streamed_block() {
        // Streaming needs a stream, an output and an empty out_, so that every earlier block of
        // this level has already gone ahead of this one. settle() comes first: an undecided
        // DivisionPieces must commit to splicing before any of its blocks reaches the stream, and
        // only then does streams() give the right answer.
        if (stream_ == nullptr || output_ == nullptr || !out_.blocks().empty()) return nullptr;
        output_->settle();
        return output_->streams() ? stream_ : nullptr;
    }

    // The running text of the element at `i` as a paragraph given to
    // `stream`, a long one in parts, then its notes.
    Result<std::size_t> streamed_paragraph(std::size_t i, TeiBlockStream& stream) {
        // tei_paragraph_inlines may itself give earlier parts of a long paragraph to `stream`,
        // keeping the note bodies met in them in `notes`. What it returns is the last part, given
        // here as the paragraph's block.
        CompactBlocks notes;
        Result<TeiInlines> content = tei_paragraph_inlines(context_, i, stream, notes);
        if (!content) return std::move(content).error();
        stream.block(paragraph(std::move(content->inlines)));
        give_notes(stream, notes, std::move(content->blocks));
        return content->next;
    }

    // The note bodies of a paragraph given in parts: those met before its
    // last part, then the others.
    static void give_notes(TeiBlockStream& stream, CompactBlocks& notes, std::vector<Block> rest) {
        // Order matters: the notes kept in `notes` belong to earlier parts, so each goes to the
        // stream first, and the notes of the last part follow.
        notes.release([&](Block note) { stream.block(std::move(note)); });
        for (Block& note : rest) stream.block(std::move(note));
    }

    // A quotation given to `stream` in pieces: opened, then its blocks or
    // its one paragraph of running text as they are read.
    Result<std::size_t> streamed_quotation(std::size_t i, TeiBlockStream& stream) {
        // The quotation is opened before its content is read, so that its blocks can follow it
        // into the stream.
        stream.open(para(blockquote_symbol, {}));
        Result<std::size_t> next = i + 1;
        // Block content is walked as a level of its own at depth 0, with a BodyOutput, so each
        // block goes in as it is read, and divisions inside stream too. Running text becomes one
        // paragraph given in parts.
        if (tei_content_holds_blocks(context_.tokens, i + 1)) {
            const std::string close(std::get<XmlOpen>(context_.tokens[i]).name);
            BodyOutput body(stream);
            Result<MarkedTeiBlocks> inner = marked_blocks(context_, i + 1, close, 0, &stream, &body);
            if (!inner) return std::move(inner).error();
            next = inner->next;
        } else {
            next = streamed_paragraph(i, stream);
        }
        // The quotation is closed only when its content was read; an error is passed on as it is.
        if (next) stream.close();
        return next;
    }

    Result<std::size_t> ab_verse(std::size_t i) {
        const XmlOpen& open = std::get<XmlOpen>(context_.tokens[i]);
        std::vector<std::string> genoses;
        // The ab's type attribute, through lowercase_name_list, gives the verse block at most one
        // genos.
        if (const auto type = attribute_value(open.attrs, "type")) genoses = lowercase_name_list(*type);
        // Strophes are read from the token after the start tag; the notes met in them are pushed
        // after the verse block.
        Result<TeiAbVerse> verse = import_tei_ab_verse(context_, i + 1);
        if (!verse) return std::move(verse).error();
        push(verse_block(std::move(verse->strophes), std::move(genoses)));
        push_all(std::move(verse->blocks));
        return verse->next;
    }

    // Consecutive l elements, blank text between them, as one verse block.
    // At a level that streams, a long run goes to the stream a few hundred
    // lines at a time, the tokens read let go of and its notes kept as
    // bytes until the block ends.
    Result<std::size_t> line_run(std::size_t i) {
        TeiTokens& tokens = context_.tokens;
        // Decided once for the whole run: a stream here means every block before the run has
        // already gone, so the run may be given in parts.
        TeiBlockStream* const stream = streamed_block();
        Strophe lines;
        std::vector<Block> set_aside;
        CompactBlocks notes;
        bool handed = false;
        while (tokens.has(i)) {
            // While streaming, the tokens before each line are released; lines already handed on
            // are not kept.
            if (stream != nullptr) tokens.release(i);
            // Blank text between lines is skipped. The first other token that is not a
            // self-closing l ends the run without being consumed, so run() reads it next; running
            // out of tokens also ends the run and is caught there.
            if (is_blank_text(tokens[i])) {
                ++i;
                continue;
            }
            const auto* open = std::get_if<XmlOpen>(&tokens[i]);
            if (open == nullptr || open->name != "l") break;
            if (open->self_closing) {
                ++i;
                continue;
            }
            Result<TeiInlines> line = import_tei_inlines(context_, i + 1, "l");
            if (!line) return std::move(line).error();
            trim_inlines(line->inlines);
            // The lines before this one go on, so that the block keeps one.
            if (stream != nullptr && lines.size() >= verse_part_lines) {
                // The check comes before the push, so no part is ever empty. With 600 lines, the
                // 257th line sends the first 256, the 513th sends the next 256, and 88 lines are
                // left for after the loop.
                hand_on_lines(*stream, lines, handed);
                // Notes of lines already handed on move from set_aside into the compact store,
                // where they wait until the block ends.
                for (Block& note : std::exchange(set_aside, {})) notes.push(std::move(note));
                handed = true;
            }
            lines.push_back(std::move(line->inlines));
            append(set_aside, std::move(line->blocks));
            i = line->next;
        }
        // Once any part has gone, the run ends in the stream itself and pushes nothing to out_.
        if (handed) {
            // The last lines go as a part too: the block then only ends it.
            hand_on_lines(*stream, lines, true);
            stream->block(verse_block({}));
            give_notes(*stream, notes, std::move(set_aside));
            return i;
        }
        // A run that never reached a part, streaming or not, stays one block with one strophe in
        // out_, its notes after it.
        std::vector<Strophe> strophes;
        strophes.push_back(std::move(lines));
        push(verse_block(std::move(strophes)));
        push_all(std::move(set_aside));
        return i;
    }

    // The lines read of a verse block as its next part, its one strophe
    // going on from the part before when `continues`.
    static void hand_on_lines(TeiBlockStream& stream, Strophe& lines, bool continues) {
        // `lines` is moved out and then cleared: a moved-from vector's contents are unspecified,
        // and the next line is pushed onto it.
        std::vector<Strophe> strophes;
        strophes.push_back(std::move(lines));
        lines.clear();
        Block part = verse_block(std::move(strophes));
        stream.verse_part(part, continues);
    }

    Result<std::size_t> head(std::size_t i) {
        // A self-closing head adds nothing, so it can never become a lemma.
        if (std::get<XmlOpen>(context_.tokens[i]).self_closing) return i + 1;
        Result<TeiInlines> content = tei_element_inlines(context_, i);
        if (!content) return std::move(content).error();
        // Marked Head so that the enclosing division can take it as its lemma; the notes from its
        // content follow unmarked.
        out_.push_marked(annotation_paragraph("head", std::move(content->inlines)), BlockMark::Head);
        push_all(std::move(content->blocks));
        return content->next;
    }

    // A division under a heading made of its first head, or, without a
    // head or with an empty one, its blocks spliced into this list.
    Result<std::size_t> division(std::size_t i) {
        const XmlOpen& open = std::get<XmlOpen>(context_.tokens[i]);
        if (open.self_closing) return i + 1;
        // The level comes from this element's type and the walk's own level.
        const std::size_t level = division_level(open, level_);
        // Any walk that has a stream reads its divisions in pieces.
        if (stream_ != nullptr) return division_in_pieces(i, level);
        // Read whole: the nested walk has no stream or output, and keeps its marks so its first
        // head can be found.
        Result<MarkedTeiBlocks> inner = marked_blocks(context_, i + 1, "div", level);
        if (!inner) return std::move(inner).error();
        std::vector<Inline> lemma = take_head_lemma(inner->blocks);
        // With an empty lemma, the remaining blocks join this level with their marks. Otherwise
        // they become the children of a para whose symbol is heading_symbols[level]. For example,
        // a div typed "chapter" with a head "One" gets the symbol at index 1 and the lemma "One".
        if (lemma.empty()) {
            out_.append(std::move(inner->blocks));
        } else {
            push(para(heading_symbols[level], std::move(inner->blocks).release(), std::move(lemma)));
        }
        return inner->next;
    }

    // A division of a walk that streams, read in pieces.
    Result<std::size_t> division_in_pieces(std::size_t i, std::size_t level) {
        // The nested walk gets the stream, and this DivisionPieces as its output, so the
        // division's form is decided and its blocks passed on during the walk.
        DivisionPieces pieces(*stream_, heading_symbols[level], *output_);
        Result<MarkedTeiBlocks> inner = marked_blocks(context_, i + 1, "div", level, stream_, &pieces);
        if (!inner) return std::move(inner).error();
        // Closes the heading if the walk opened one.
        pieces.finish();
        return inner->next;
    }

    // A quotation with its source: the blocks of its quotes, the source as
    // the hypograph.
    Result<std::size_t> citation(std::size_t i) {
        // Every quote or q child adds its blocks; a self-closing one adds one empty paragraph, as
        // tei_element_content_blocks gives. A bibl sets the source, a later bibl replacing an
        // earlier one, and a self-closing bibl leaves it as it was. Any other child fails.
        TeiTokens& tokens = context_.tokens;
        if (std::get<XmlOpen>(tokens[i]).self_closing) return i + 1;
        std::vector<Block> children;
        std::vector<Inline> source;
        std::size_t j = i + 1;
        while (true) {
            j = skip_blank_texts(tokens, j);
            if (!tokens.has(j)) return tei_unterminated_error("cit");
            if (closes(tokens[j], "cit")) break;
            const auto* open = std::get_if<XmlOpen>(&tokens[j]);
            if (open != nullptr && (open->name == "quote" || open->name == "q")) {
                Result<TeiBlocks> quoted = tei_element_content_blocks(context_, j);
                if (!quoted) return std::move(quoted).error();
                append(children, std::move(quoted->blocks));
                j = quoted->next;
            } else if (open != nullptr && open->name == "bibl") {
                Result<TeiInlines> bibl = tei_element_inlines_without_notes(context_, j);
                if (!bibl) return std::move(bibl).error();
                if (!open->self_closing) source = std::move(bibl->inlines);
                j = bibl->next;
            } else {
                return unsupported(context_, j, "<cit>");
            }
        }
        push(para(blockquote_symbol, std::move(children), {}, std::move(source)));
        return j + 1;
    }

    // A list; at a level that streams, given in pieces, a long item's
    // paragraph in parts.
    Result<std::size_t> list(std::size_t i) {
        // With a stream, the list para is opened first and each item and head goes into the stream
        // at once. Without one, they gather in `children`, and the whole para is pushed after the
        // closing tag.
        TeiTokens& tokens = context_.tokens;
        const XmlOpen& tag = std::get<XmlOpen>(tokens[i]);
        if (tag.self_closing) return i + 1;
        const bool ordered = attribute_value(tag.attrs, "type") == "ordered";
        TeiBlockStream* const stream = streamed_block();
        if (stream != nullptr) stream->open(para(ordered ? ".." : "--", {}));
        std::vector<Block> children;
        const auto give = [&](Block block) {
            if (stream != nullptr) {
                stream->block(std::move(block));
            } else {
                children.push_back(std::move(block));
            }
        };
        // Counts items only: head, item, item gives the items taxis 1 and 2.
        std::uint64_t number = 0;
        std::size_t j = i + 1;
        while (true) {
            j = skip_blank_texts(tokens, j);
            if (!tokens.has(j)) return tei_unterminated_error("list");
            if (closes(tokens[j], "list")) break;
            const auto* open = std::get_if<XmlOpen>(&tokens[j]);
            if (open != nullptr && open->name == "item") {
                // para() returns a Block, so the Block::Para inside is copied out, letting it take
                // a taxis and be opened or filled as an item.
                Block::Para made = std::get<Block::Para>(para(ordered ? ".-" : "-", {}).node);
                if (ordered) made.taxis = Taxis::of(++number);
                Result<std::size_t> next = stream != nullptr ? streamed_item(j, std::move(made), *stream)
                                                             : list_item(j, std::move(made), children);
                if (!next) return next;
                j = *next;
            } else if (open != nullptr && open->name == "head") {
                Result<TeiInlines> head = tei_element_inlines_without_notes(context_, j);
                if (!head) return std::move(head).error();
                // Any blocks returned with the head's inlines are not used; the head takes its
                // place among the items as a "#_" single-sim paragraph.
                give(single_sim_paragraph("#_", std::move(head->inlines)));
                j = head->next;
            } else {
                return unsupported(context_, j, "<list>");
            }
        }
        if (stream != nullptr) {
            stream->close();
        } else {
            push(para(ordered ? ".." : "--", std::move(children)));
        }
        return j + 1;
    }

    // The item at `j` as `made` holding its paragraph, its notes after it.
    Result<std::size_t> list_item(std::size_t j, Block::Para made, std::vector<Block>& children) {
        // The item's inlines become the one paragraph of `made`; its notes follow the item as
        // siblings in `children`, not inside it.
        Result<TeiInlines> item = tei_element_inlines(context_, j);
        if (!item) return std::move(item).error();
        made.children.push_back(paragraph(std::move(item->inlines)));
        children.emplace_back(std::move(made));
        append(children, std::move(item->blocks));
        return item->next;
    }

    // list_item given to `stream` in pieces: opened, its paragraph in parts,
    // closed, its notes after it.
    Result<std::size_t> streamed_item(std::size_t j, Block::Para made, TeiBlockStream& stream) {
        stream.open(std::move(made));
        CompactBlocks notes;
        Result<TeiInlines> item = tei_paragraph_inlines(context_, j, stream, notes);
        if (!item) return std::move(item).error();
        stream.block(paragraph(std::move(item->inlines)));
        // The item is closed before its notes are given, so the notes stand after it in the list,
        // as list_item places them.
        stream.close();
        give_notes(stream, notes, std::move(item->blocks));
        return item->next;
    }

    // Built as a Para with mirrored false and symbol "<". Its children follow document order: a
    // media block for each graphic with a url, and a paragraph for each non-empty figDesc.
    Result<std::size_t> figure(std::size_t i) {
        TeiTokens& tokens = context_.tokens;
        const XmlOpen& tag = std::get<XmlOpen>(tokens[i]);
        if (tag.self_closing) return i + 1;
        Block::Para made;
        made.mirrored = false;
        made.symbol = "<";
        if (const auto id = attribute_value(tag.attrs, "xml:id")) {
            // The xml:id becomes the figure's onym through the import context; if that fails, the
            // figure fails.
            Result<std::string> onym = context_.import.onym(*id);
            if (!onym) return std::move(onym).error();
            made.suffix.onym = std::move(*onym);
        }
        std::size_t j = i + 1;
        while (true) {
            j = skip_blank_texts(tokens, j);
            if (!tokens.has(j)) return tei_unterminated_error("figure");
            if (closes(tokens[j], "figure")) break;
            const auto* open = std::get_if<XmlOpen>(&tokens[j]);
            const std::string_view name = open != nullptr ? std::string_view(open->name) : std::string_view();
            if (name == "head") {
                Result<TeiInlines> head = tei_element_inlines_without_notes(context_, j);
                if (!head) return std::move(head).error();
                // A later head replaces an earlier one as the lemma.
                made.lemma = std::move(head->inlines);
                j = head->next;
            } else if (name == "graphic") {
                if (const auto url = attribute_value(open->attrs, "url")) {
                    made.children.emplace_back(Block::Enmedia{writable_parameter(*url)});
                }
                // A graphic without a url adds nothing, but is still stepped over.
                j = after_own_close(tokens, j);
            } else if (name == "figDesc") {
                // The description is the caption's text, after the graphics.
                Result<TeiInlines> description = tei_element_inlines_without_notes(context_, j);
                if (!description) return std::move(description).error();
                if (!description->inlines.empty()) {
                    made.children.emplace_back(Block::Paragraph{std::move(description->inlines)});
                }
                j = description->next;
            } else {
                return unsupported(context_, j, "<figure>");
            }
        }
        push(std::move(made));
        return j + 1;
    }

    // A cast list leaves its heads and cast items at the level it stands.
    Result<std::size_t> cast_list(std::size_t i) {
        TeiTokens& tokens = context_.tokens;
        if (std::get<XmlOpen>(tokens[i]).self_closing) return i + 1;
        // Heads become "#_" and cast items ":!" single-sim paragraphs. They gather here and are
        // pushed only once the closing tag is reached, so a failing child pushes none of them.
        std::vector<Block> made;
        std::size_t j = i + 1;
        while (true) {
            j = skip_blank_texts(tokens, j);
            if (!tokens.has(j)) return tei_unterminated_error("castList");
            if (closes(tokens[j], "castList")) break;
            const auto* open = std::get_if<XmlOpen>(&tokens[j]);
            if (open == nullptr || (open->name != "head" && open->name != "castItem")) {
                return unsupported(context_, j, "<castList>");
            }
            Result<TeiInlines> content = tei_element_inlines_without_notes(context_, j);
            if (!content) return std::move(content).error();
            // Any blocks returned with the inlines are not used.
            made.push_back(single_sim_paragraph(open->name == "head" ? "#_" : ":!", std::move(content->inlines)));
            j = content->next;
        }
        push_all(std::move(made));
        return j + 1;
    }

    TeiContext& context_;
    // The tag name whose closing tag ends this walk.
    std::string_view close_;
    // The division level this walk's divisions are counted from.
    std::size_t level_;
    // Both stream_ and output_ are null for a walk read whole; the walks in this file set them
    // together.
    TeiBlockStream* stream_;
    LevelOutput* output_;
    // Blocks of this level not yet flushed; with an output, it holds at most what the last element
    // made.
    MarkedBlocks out_;
};

Result<MarkedTeiBlocks> marked_blocks(TeiContext& context, std::size_t start, std::string_view close,
                                     std::size_t level, TeiBlockStream* stream, LevelOutput* output) {
    // Every nested walk starts here, so each level counts against the import's nesting depth. An
    // error from enter() ends the read before the walk starts, and `entered` is held for the
    // walk's whole run.
    Result<NestingDepth::Level> entered = context.import.enter();
    if (!entered) return std::move(entered).error();
    return BlockWalk(context, close, level, stream, output).run(start);
}

// One table row as a line: "| a | b |".
Result<TeiInlines> table_row(TeiContext& context, std::size_t start) {
    TeiTokens& tokens = context.tokens;
    std::string line = "|";
    std::size_t j = start;
    while (true) {
        j = skip_blank_texts(tokens, j);
        if (!tokens.has(j)) return tei_unterminated_error("table");
        if (closes(tokens[j], "row")) break;
        const auto* open = std::get_if<XmlOpen>(&tokens[j]);
        if (open == nullptr || open->name != "cell") return unsupported(context, j, "<row>");
        Result<TeiInlines> cell = tei_element_inlines_without_notes(context, j);
        if (!cell) return std::move(cell).error();
        line += ' ';
        line += inline_plain_text(cell->inlines);
        line += " |";
        j = cell->next;
    }
    if (line == "|") line = "|  |";
    std::vector<Inline> only;
    only.emplace_back(Inline::Text{std::move(line)});
    return TeiInlines{std::move(only), {}, j + 1, {}};
}

}  // namespace

// Reads a level whole, with no stream; release() gives its blocks as a plain vector.
Result<TeiBlocks> import_tei_blocks(TeiContext& context, std::size_t start, std::string_view close,
                                    std::size_t level) {
    Result<MarkedTeiBlocks> marked = marked_blocks(context, start, close, level);
    if (!marked) return std::move(marked).error();
    return TeiBlocks{std::move(marked->blocks).release(), marked->next};
}

// Reads a level at depth 0 through a BodyOutput, so every block goes to `stream` as it is read;
// only the index after `close` comes back.
Result<std::size_t> stream_tei_blocks(TeiContext& context, std::size_t start, std::string_view close,
                                      TeiBlockStream& stream) {
    BodyOutput output(stream);
    Result<MarkedTeiBlocks> marked = marked_blocks(context, start, close, 0, &stream, &output);
    if (!marked) return std::move(marked).error();
    return marked->next;
}

bool tei_content_holds_blocks(TeiTokens& tokens, std::size_t start) {
    // Skips blank text and self-closing milestones, then looks at the first other token. Content
    // beginning with lg, l or p is block content; anything else, the end of the tokens included,
    // is running text. For example, a quote holding a milestone, then blank text, then a p holds
    // blocks.
    std::size_t first = start;
    while (tokens.has(first)) {
        const auto* open = std::get_if<XmlOpen>(&tokens[first]);
        const bool milestone = open != nullptr && open->self_closing && open->name == "milestone";
        if (!milestone && !is_blank_text(tokens[first])) break;
        ++first;
    }
    const auto* open = tokens.has(first) ? std::get_if<XmlOpen>(&tokens[first]) : nullptr;
    return open != nullptr && (open->name == "lg" || open->name == "l" || open->name == "p");
}

Result<TeiBlocks> import_tei_content_blocks(TeiContext& context, std::size_t start, std::string_view close) {
    // Block content is read at division depth 0; running text becomes one paragraph, followed by
    // its notes.
    if (tei_content_holds_blocks(context.tokens, start)) return import_tei_blocks(context, start, close, 0);
    Result<TeiInlines> content = import_tei_inlines(context, start, close);
    if (!content) return std::move(content).error();
    TeiBlocks out;
    out.blocks.push_back(paragraph(std::move(content->inlines)));
    append(out.blocks, std::move(content->blocks));
    out.next = content->next;
    return out;
}

Result<TeiBlocks> tei_element_content_blocks(TeiContext& context, std::size_t open) {
    const XmlOpen& tag = std::get<XmlOpen>(context.tokens[open]);
    // A self-closing element gives one empty paragraph, so its caller always gets at least one
    // block.
    if (tag.self_closing) {
        TeiBlocks empty;
        empty.blocks.push_back(paragraph({}));
        empty.next = open + 1;
        return empty;
    }
    return import_tei_content_blocks(context, open + 1, tag.name);
}

Result<TeiBlock> import_tei_table(TeiContext& context, std::size_t start) {
    // Counted against the nesting depth like a level. The table is a "+" Stichoi block whose
    // single strophe holds one line per row; a head sets the lemma, a later one replacing it.
    Result<NestingDepth::Level> level = context.import.enter();
    if (!level) return std::move(level).error();
    TeiTokens& tokens = context.tokens;
    Block::Stichoi table;
    table.symbol = "+";
    Strophe rows;
    std::size_t j = start;
    while (true) {
        j = skip_blank_texts(tokens, j);
        if (!tokens.has(j)) return tei_unterminated_error("table");
        if (closes(tokens[j], "table")) break;
        const auto* open = std::get_if<XmlOpen>(&tokens[j]);
        if (open != nullptr && open->name == "row") {
            if (open->self_closing) {
                rows.push_back({Inline::Text{"|  |"}});
                ++j;
                continue;
            }
            Result<TeiInlines> row = table_row(context, j + 1);
            if (!row) return std::move(row).error();
            rows.push_back(std::move(row->inlines));
            j = row->next;
        } else if (open != nullptr && open->name == "head") {
            Result<TeiInlines> head = tei_element_inlines_without_notes(context, j);
            if (!head) return std::move(head).error();
            table.lemma = std::move(head->inlines);
            j = head->next;
        } else {
            return unsupported(context, j, "<table>");
        }
    }
    table.strophes.push_back(std::move(rows));
    return TeiBlock{Block(std::move(table)), j + 1};
}

std::vector<std::string> lowercase_name_list(std::string_view text) {
    std::vector<std::string> genoses;
    // At most one genos: the ASCII-lowercased text if writable_genos accepts it, otherwise none.
    if (std::optional<std::string> genos = writable_genos(unicode::ascii_lowercase(text))) {
        genoses.push_back(std::move(*genos));
    }
    return genoses;
}

}  // namespace ilvex
