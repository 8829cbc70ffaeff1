/*
 * Converts a walk over JATS XML tokens into dendron blocks and inlines. convert_level reads a
 * block element's content token by token and hands each start tag to a BlockStep. read_inlines
 * does the same for inline content through an InlineStep, adding decoded text as Text inlines.
 * Footnotes are numbered from the walk's shared counter and collected as note blocks that follow
 * their paragraph or title. With a StreamedLevel, finished blocks are flushed to a sink after
 * every token and the tokens read are released, and a long paragraph goes through a
 * TrimmedItemParts to reach the sink in parts.
 */
#include "endo/jats/jats_content.hpp"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>
#include <utility>

#include "dendron/writable_values.hpp"
#include "dialektos/unicode.hpp"
#include "endo/labelled_link.hpp"
#include "endo/streamed_levels.hpp"
#include "endo/trimmed_item_parts.hpp"
#include "endo/tree_builders.hpp"
#include "endo/whitespace.hpp"
#include "endo/writable.hpp"
#include "endo/xml/xml_entities.hpp"

namespace ilvex {
namespace {

// Serves both the Deixis left in the text and the symbol of the note's Para; the two are tied by
// the name that footnote() gives both.
constexpr std::string_view footnote_symbol = "^";
// One Monosim with this symbol is written per id in an xref's rid.
constexpr std::string_view cite_symbol = ">[";
constexpr std::string_view blockquote_symbol = "\"";
// By the depth of the converter that meets the section; deeper ones keep the last.
constexpr std::array<std::string_view, 4> section_symbols = {"#", "##", "###", "####"};

// Every Para built here, for sections, quotations and notes alike, has an absent taxis.
Block para(std::string_view symbol, std::vector<Inline> lemma, std::vector<Block> children,
           Suffix suffix = {}) {
    Block::Para block;
    block.symbol = std::string(symbol);
    block.lemma = std::move(lemma);
    block.children = std::move(children);
    block.suffix = std::move(suffix);
    block.taxis = Taxis::absent();
    return block;
}

// The content of the element whose start tag `open` stands before `start`;
// a self-closing tag is a whole empty element.
Result<JatsBlocks> blocks_of(JatsWalk& walk, std::size_t start, const XmlOpen& open, std::size_t depth) {
    // A self-closing tag has no content tokens and no end tag, so the element ends where its
    // content would have begun.
    if (open.self_closing) return JatsBlocks{{}, start};
    return convert_jats_blocks(walk, start, open.name, depth);
}

Result<JatsInlines> inlines_of(JatsWalk& walk, std::size_t start, const XmlOpen& open) {
    // As in blocks_of: empty inlines, no notes, and the next index is `start` itself.
    if (open.self_closing) return JatsInlines{{}, {}, start, {}};
    return convert_jats_inlines(walk, start, open.name);
}

// The ids of an IDREFS value, split at white space.
std::vector<std::string> split_ids(std::string_view value) {
    std::vector<std::string> ids;
    std::string id;
    // next_char moves `i` past one character, so value.substr(at, i - at) is that character's
    // bytes; for "r1  r2 " this gives {"r1", "r2"}, and runs of white space at either end or
    // between ids add no empty id.
    for (std::size_t i = 0; i < value.size();) {
        const std::size_t at = i;
        if (unicode::is_whitespace(unicode::next_char(value, i))) {
            if (!id.empty()) ids.push_back(std::move(id));
            id.clear();
        } else {
            id += value.substr(at, i - at);
        }
    }
    if (!id.empty()) ids.push_back(std::move(id));
    return ids;
}

// The texts directly in `inlines`, nested sims contributing nothing.
std::string direct_text(const std::vector<Inline>& inlines) {
    // For {Text "a", bold{Text "b"}, Text "c"} this gives "ac".
    std::string text;
    for (const Inline& item : inlines) {
        if (const auto* piece = std::get_if<Inline::Text>(&item.node)) text += piece->text;
    }
    return text;
}

Result<JatsBlocks> convert_level(JatsWalk& walk, std::size_t start, std::string_view close, std::size_t depth,
                                 StreamedLevel* level);
Result<std::size_t> read_inlines(JatsWalk& walk, std::size_t start, std::string_view close, TrimmedItemParts& items,
                                 CompactBlocks& notes, bool release);

// A named function, so that it can be given to TitledLevel and SinkLevel as the way their blocks
// are released.
std::vector<Block> released(MarkedBlocks&& blocks) { return released_blocks(std::move(blocks)); }

// A section's first block as its lemma when it is a title.
std::optional<std::vector<Inline>> title_lemma(MarkedBlocks& blocks) {
    // Gives the title block's inlines, which may be empty; with no block marked Title it gives
    // nullopt.
    std::optional<Block> title = blocks.take_first(BlockMark::Title);
    if (!title) return std::nullopt;
    return std::move(std::get<Block::Paragraph>(title->node).inlines);
}

// Converts the start tags met at one block level, pushing into that level's MarkedBlocks or,
// through `level`, into a sink.
class BlockStep {
public:
    // With a `level`, the level's blocks go there as they are read, a
    // section or quotation in pieces, and a long paragraph in parts.
    BlockStep(JatsWalk& walk, MarkedBlocks& blocks, std::size_t depth, StreamedLevel* level)
        : walk_(walk), blocks_(blocks), depth_(depth), level_(level) {}

    // Converts the element whose start tag `open` stands before `start`;
    // gives the index after it.
    Result<std::size_t> element(std::size_t start, const XmlOpen& open) {
        // Any other element name fails the whole conversion.
        if (open.name == "p") return paragraph(start, open);
        if (open.name == "title") return title(start, open);
        if (open.name == "sec") return section(start, open);
        if (open.name == "disp-quote") return quotation(start, open);
        return walk_.error(unsupported(open, " at block level"));
    }

private:
    // The sink the next block may go to in pieces, if any.
    ImportSink* stream() { return level_ != nullptr ? level_->stream(blocks_) : nullptr; }

    Result<std::size_t> paragraph(std::size_t start, const XmlOpen& open) {
        // A paragraph is streamed only when there is a level, the tag has content, and the level
        // gives a sink; otherwise it is collected into blocks_.
        if (level_ != nullptr && !open.self_closing) {
            if (ImportSink* const sink = stream()) return streamed_paragraph(start, open, *sink);
        }
        Result<JatsInlines> content = inlines_of(walk_, start, open);
        if (!content) return std::move(content).error();
        // An empty paragraph is not pushed, but its notes still are, after where it would stand.
        if (!content->inlines.empty()) blocks_.push(Block::Paragraph{std::move(content->inlines)});
        push_notes(std::move(content->notes));
        return content->next;
    }

    // The level's blocks before it have gone to the sink: the paragraph's
    // parts, and then its rest, go there too; its notes follow it.
    Result<std::size_t> streamed_paragraph(std::size_t start, const XmlOpen& open, ImportSink& sink) {
        Result<JatsInlines> content = convert_jats_inlines(walk_, start, open.name, &sink);
        if (!content) return std::move(content).error();
        // Once parts of the paragraph went to the sink, its rest must go there too as the
        // paragraph's block, even when empty; otherwise the whole paragraph is pushed and reaches
        // the sink at the next flush.
        if (sink.in_paragraph_parts()) {
            sink.block(Block::Paragraph{std::move(content->inlines)});
        } else if (!content->inlines.empty()) {
            blocks_.push(Block::Paragraph{std::move(content->inlines)});
        }
        // One note tree at a time.
        level_->flush(blocks_);
        content->notes.release([&](Block note) { sink.block(std::move(note)); });
        return content->next;
    }

    Result<std::size_t> title(std::size_t start, const XmlOpen& open) {
        Result<JatsInlines> content = inlines_of(walk_, start, open);
        if (!content) return std::move(content).error();
        // Marked so that the enclosing section can take it as its lemma; a title no section takes
        // becomes a plain paragraph in released_blocks.
        blocks_.push_marked(Block::Paragraph{std::move(content->inlines)}, BlockMark::Title);
        push_notes(std::move(content->notes));
        return content->next;
    }

    // A section needs a title that says something: its lemma cannot be empty.
    Result<std::size_t> section(std::size_t start, const XmlOpen& open) {
        // The depth is clamped to the last symbol: depth 0 gives "#", depth 3 or deeper gives
        // "####".
        const std::string_view symbol = section_symbols[std::min(depth_, section_symbols.size() - 1)];
        if (ImportSink* const sink = stream()) {
            // The section's Para starts with an empty lemma. TitledLevel is given title_lemma to
            // pick its lemma from the blocks read, and its children are read one section depth
            // down.
            TitledLevel section(*sink, std::get<Block::Para>(para(symbol, {}, {}).node), title_lemma, released);
            Result<JatsBlocks> content = pieces_of(start, open, depth_ + 1, section);
            if (!content) return std::move(content).error();
            // opened() false after the whole content is read means no title was found, and the
            // conversion fails.
            if (!section.opened()) return walk_.error("sec without a title");
            sink->close();
            return content->next;
        }
        // Without a sink, the whole content is read first, and its first title becomes the lemma.
        Result<JatsBlocks> content = blocks_of(walk_, start, open, depth_ + 1);
        if (!content) return std::move(content).error();
        std::optional<Block> title = content->blocks.take_first(BlockMark::Title);
        std::vector<Inline>* lemma = title ? &std::get<Block::Paragraph>(title->node).inlines : nullptr;
        if (lemma == nullptr || lemma->empty()) return walk_.error("sec without a title");
        blocks_.push(para(symbol, std::move(*lemma), released_blocks(std::move(content->blocks))));
        return content->next;
    }

    Result<std::size_t> quotation(std::size_t start, const XmlOpen& open) {
        if (ImportSink* const sink = stream()) {
            // A quotation needs no title, so its Para is opened in the sink before its content is
            // read.
            sink->open(para(blockquote_symbol, {}, {}));
            SinkLevel body(*sink, released);
            Result<JatsBlocks> content = pieces_of(start, open, depth_, body);
            if (!content) return std::move(content).error();
            sink->close();
            return content->next;
        }
        // Quotations do not deepen sections: their content keeps this level's depth.
        Result<JatsBlocks> content = blocks_of(walk_, start, open, depth_);
        if (!content) return std::move(content).error();
        blocks_.push(para(blockquote_symbol, {}, released_blocks(std::move(content->blocks))));
        return content->next;
    }

    // blocks_of with the blocks going to `level` as they are read.
    Result<JatsBlocks> pieces_of(std::size_t start, const XmlOpen& open, std::size_t depth, StreamedLevel& level) {
        // A self-closing element gives no pieces to the level.
        if (open.self_closing) return JatsBlocks{{}, start};
        return convert_level(walk_, start, open.name, depth, &level);
    }

    void push_notes(CompactBlocks notes) {
        // Notes go into the same level's blocks, right after the block that held their footnotes.
        notes.release([&](Block note) { blocks_.push(std::move(note)); });
    }

    JatsWalk& walk_;
    MarkedBlocks& blocks_;
    std::size_t depth_;
    StreamedLevel* level_;
};

// With `release`, the tokens read are let go of, the start tag of an
// element too once its content is read: nothing refers to it after.
class InlineStep {
public:
    // Converts the start tags met inside inline content, adding to `items` and collecting footnote
    // blocks into `notes`.
    InlineStep(JatsWalk& walk, TrimmedItemParts& items, CompactBlocks& notes, bool release)
        : walk_(walk), items_(items), notes_(notes), release_(release) {}

    Result<std::size_t> element(std::size_t start, const XmlOpen& open) {
        // Both go through wrapped and differ only in the symbol of the EndoSimmere they open.
        if (open.name == "bold") return wrapped(start, open, "*");
        if (open.name == "italic") return wrapped(start, open, "/");
        if (open.name == "monospace") return monospace(start, open);
        if (open.name == "ext-link") return external_link(start, open);
        if (open.name == "xref") return cross_reference(start, open);
        if (open.name == "fn") return footnote(start, open);
        return walk_.error(unsupported(open, " inline"));
    }

private:
    // Opened before its content is read, which may go on in parts.
    Result<std::size_t> wrapped(std::size_t start, const XmlOpen& open, std::string_view symbol) {
        // The EndoSimmere is opened in items_ before its content is read, so that a long run of
        // bold or italic can go to the sink in parts; items_.close() ends it even when the tag is
        // self-closing.
        items_.open(Inline::EndoSimmere{std::string(symbol), {}, {}, true});
        std::size_t next = start;
        if (!open.self_closing) {
            const std::string close(open.name);
            Result<std::size_t> read = read_inlines(walk_, start, close, items_, notes_, release_);
            if (!read) return std::move(read).error();
            next = *read;
        }
        items_.close();
        return next;
    }

    // Literal text stands on one line: its white space runs become spaces.
    Result<std::size_t> monospace(std::size_t start, const XmlOpen& open) {
        // text_only reads an element that may hold only text, giving the text and the index after
        // its end.
        Result<ElementText> content = walk_.tokens.text_only(start, open);
        if (!content) return std::move(content).error();
        // A monospace whose text collapses to nothing adds no items.
        const std::string text = collapse_whitespace(content->text);
        if (!text.empty()) {
            for (Inline& piece : literal_inlines(text)) items_.items().push_back(std::move(piece));
        }
        return content->next;
    }

    // With a target, the visible text stays beside it; without one, the
    // text is the target.
    Result<std::size_t> external_link(std::size_t start, const XmlOpen& open) {
        Result<JatsInlines> content = inlines_of(walk_, start, open);
        if (!content) return std::move(content).error();
        // Notes found inside the link are kept whether or not the link itself is.
        notes_.append(std::move(content->notes));
        const std::optional<std::string_view> href = attribute_value(open.attrs, "xlink:href");
        // A missing xlink:href and one of white space only are treated alike, as no target.
        const std::string_view target = href ? unicode::trim(*href) : std::string_view();
        if (!target.empty()) {
            // The content becomes the link's label, placed with the edges that trimming took from
            // it.
            append_separated(items_.items(), labelled_link(std::move(content->inlines), writable_parameter(target)),
                             content->edges);
        } else if (const std::string text = one_line(direct_text(content->inlines)); !text.empty()) {
            push_separated(items_.items(), link_inline(text), content->edges);
        }
        return content->next;
    }

    // One cite per id of the rid; the element's own text is not kept.
    Result<std::size_t> cross_reference(std::size_t start, const XmlOpen& open) {
        // A missing ref-type fails just like any other value: only the exact value "bibr" passes.
        if (attribute_value(open.attrs, "ref-type") != std::optional<std::string_view>("bibr")) {
            return walk_.error("only xref[ref-type=bibr] is supported");
        }
        const std::optional<std::string_view> rid = attribute_value(open.attrs, "rid");
        const std::vector<std::string> ids = rid ? split_ids(*rid) : std::vector<std::string>();
        if (ids.empty()) return walk_.error("xref without rid");
        // For rid="r1 r2" two cites are added, ">[" with r1 and ">[" with r2, side by side.
        for (const std::string& id : ids) items_.items().emplace_back(Inline::Monosim{std::string(cite_symbol), id, {}});
        if (open.self_closing) return start;
        // Whatever the xref holds is skipped up to its end tag.
        return walk_.tokens.skip(start, open.name);
    }

    // The note is numbered before its content, so an outer note comes
    // before the notes nested in it.
    Result<std::size_t> footnote(std::size_t start, const XmlOpen& open) {
        // Names run n1, n2, and so on across the whole walk; the counter goes up before the
        // content is converted, so a note nested inside this one gets a higher number.
        std::string name = "n";
        name += std::to_string(++walk_.notes);
        // A note's content starts again at section depth 0, and it is never streamed.
        Result<JatsBlocks> content = blocks_of(walk_, start, open, 0);
        if (!content) return std::move(content).error();
        items_.items().emplace_back(Inline::Deixis{std::string(footnote_symbol), name, {}});
        // The note block carries the same name as its suffix as the Deixis carries, and it waits
        // in notes_ until the enclosing block is pushed.
        notes_.push(para(footnote_symbol, {}, released_blocks(std::move(content->blocks)),
                                  Suffix{std::move(name), {}}));
        return content->next;
    }

    JatsWalk& walk_;
    TrimmedItemParts& items_;
    CompactBlocks& notes_;
    bool release_;
};

// With a `level`, the tokens read are let go of: `close` is kept.
Result<JatsBlocks> convert_level(JatsWalk& walk, std::size_t start, std::string_view end_tag, std::size_t depth,
                                 StreamedLevel* level) {
    // Each call holds one level of the walk's nesting count while it runs; too deep a nesting
    // fails here before any token is read.
    Result<NestingDepth::Level> nested = walk.context.enter();
    if (!nested) return std::move(nested).error();
    // Copied, because with a level the token that holds the end tag's name may be released while
    // reading goes on.
    const std::string close(end_tag);
    JatsBlocks out{{}, 0};
    BlockStep step(walk, out.blocks, depth, level);
    for (std::size_t i = start;;) {
        Result<const XmlToken*> at = walk.tokens.at(i);
        if (!at) return std::move(at).error();
        // A null token means the input ended before the end tag: the loop falls through to the
        // unterminated error.
        if (*at == nullptr) break;
        const XmlToken& token = **at;
        if (const auto* text = std::get_if<XmlText>(&token)) {
            const std::string_view trimmed = unicode::trim(text->text);
            // White space between blocks is skipped; any other text at block level fails.
            if (!trimmed.empty()) {
                std::string message = "bare text at block level: `";
                message += trimmed;
                message += '`';
                return walk.error(message);
            }
            ++i;
        } else if (const auto* end = std::get_if<XmlClose>(&token)) {
            // An end tag for another element means the markup is not nested as expected.
            if (end->name != close) return walk.error(unsupported(token, " at block level"));
            out.next = i + 1;
            return out;
        } else {
            // The step is given the index after the start tag and returns the index after the
            // element's end.
            Result<std::size_t> next = step.element(i + 1, std::get<XmlOpen>(token));
            if (!next) return std::move(next).error();
            i = *next;
        }
        // After each token, finished blocks go to the sink and the tokens before `i` are let go
        // of.
        if (level != nullptr) {
            level->flush(out.blocks);
            walk.tokens.release(i);
        }
    }
    return walk.error(unterminated(close));
}

Result<std::size_t> read_inlines(JatsWalk& walk, std::size_t start, std::string_view close, TrimmedItemParts& items,
                                 CompactBlocks& notes, bool release) {
    Result<NestingDepth::Level> level = walk.context.enter();
    if (!level) return std::move(level).error();
    InlineStep step(walk, items, notes, release);
    for (std::size_t i = start;;) {
        // Released before each read, so that tokens already converted are not held while the
        // content goes on.
        if (release) walk.tokens.release(i);
        Result<const XmlToken*> at = walk.tokens.at(i);
        if (!at) return std::move(at).error();
        if (*at == nullptr) break;
        const XmlToken& token = **at;
        if (const auto* text = std::get_if<XmlText>(&token)) {
            // Unlike block-level text, inline text is decoded for entities; text that collapses to
            // nothing adds no item.
            std::string collapsed = collapse_whitespace(decode_xml_entities(text->text));
            if (!collapsed.empty()) items.items().emplace_back(Inline::Text{std::move(collapsed)});
            ++i;
        } else if (const auto* end = std::get_if<XmlClose>(&token)) {
            if (end->name != close) return walk.error(unsupported(token, " inline"));
            return i + 1;
        } else {
            Result<std::size_t> next = step.element(i + 1, std::get<XmlOpen>(token));
            if (!next) return std::move(next).error();
            i = *next;
            // Parts are checked only after an element: text alone never hands items on.
            items.hand_on_if_ready();
        }
    }
    return walk.error(unterminated(close));
}

}  // namespace

Result<JatsBlocks> convert_jats_blocks(JatsWalk& walk, std::size_t start, std::string_view close,
                                       std::size_t depth, ImportSink* sink) {
    // Without a sink, blocks are only collected; with one, SinkLevel carries them to it as they
    // are read.
    if (sink == nullptr) return convert_level(walk, start, close, depth, nullptr);
    SinkLevel body(*sink, released);
    return convert_level(walk, start, close, depth, &body);
}

Result<JatsInlines> convert_jats_inlines(JatsWalk& walk, std::size_t start, std::string_view end_tag,
                                         ImportSink* parts) {
    // Kept: with parts, the start tag that names it is let go of.
    const std::string close(end_tag);
    // With `parts` null, nothing is handed on, and take() below gives every item.
    TrimmedItemParts items(parts);
    JatsInlines out{{}, {}, 0, {}};
    // Tokens are released only when the inlines go to a sink.
    Result<std::size_t> next = read_inlines(walk, start, close, items, out.notes, parts != nullptr);
    if (!next) return std::move(next).error();
    // The inlines given are whatever did not go to the sink, with what trimming took from their
    // edges.
    TrimmedInlines rest = items.take();
    out.inlines = std::move(rest.inlines);
    out.edges = rest.edges;
    out.next = *next;
    return out;
}

std::vector<Block> released_blocks(MarkedBlocks blocks) {
    std::vector<Block> out = std::move(blocks).release();
    // For {Paragraph{}, Para "#", Paragraph{Text "x"}} the first block is dropped: only a
    // Paragraph with no inlines goes, never a Para.
    std::erase_if(out, [](const Block& block) {
        const auto* paragraph = std::get_if<Block::Paragraph>(&block.node);
        return paragraph != nullptr && paragraph->inlines.empty();
    });
    return out;
}

}  // namespace ilvex
