#include "parser/sim_header.hpp"

#include <stdexcept>
#include <utility>

#include "dialektos/lexical.hpp"
#include "dialektos/unicode.hpp"
#include "parser/block_forms.hpp"
#include "parser/block_parser.hpp"
#include "parser/concat.hpp"
#include "parser/inline_parser.hpp"
#include "parser/sim_reference.hpp"
#include "parser/suffix.hpp"

namespace ilvex {
namespace {

Error at_line(const ParserState& state, Error error, std::uint64_t index) {
    return std::move(error).at(state.path, index + 1);
}

Error sim_message(const ParserState& state, const std::string& sim_name, const char* what,
                  std::uint64_t index) {
    return at_line(state, Error(ErrorKind::Message, concat({"sim `", sim_name, "` ", what})),
                   index);
}

// Whether the parse's sink takes long lemmas and hypographs in parts.
bool streams_phrases(const ParserState& state) {
    return state.sink != nullptr && state.sink->takes_phrase_parts();
}

// Where the parts of a lemma, a hypograph or a verse line go: to the
// parse's sink, told first, by `start`, of the block they begin in (see
// BlockSink::takes_phrase_parts and BlockSink::verse_line_start).
class PhraseParts final : public BlockSink {
public:
    PhraseParts(BlockSink& sink, std::function<void()> start) : sink_(sink), start_(std::move(start)) {}

    // Whether a part has gone to the sink.
    bool started() const { return started_; }

    void open(Block&) override {}
    void block(Block&&) override {}
    void close(Block&) override {}
    bool takes_paragraph_parts() const override { return true; }
    bool takes_item_parts() const override { return sink_.takes_item_parts(); }
    void paragraph_part(Block& part) override {
        start();
        sink_.paragraph_part(part);
    }
    void opening_part(Block& part, std::size_t opens) override {
        start();
        sink_.opening_part(part, opens);
    }
    void item_end(Block& part) override { sink_.item_end(part); }

private:
    void start() {
        if (started_) return;
        started_ = true;
        start_();
    }

    BlockSink& sink_;
    std::function<void()> start_;
    bool started_ = false;
};

// Inline content of a lemma (`whole`) or hypograph; nothing written is no
// content. With `parts`, the items go there in parts as they are read, and
// only the last ones are returned.
Result<std::vector<Inline>> inline_content(const ParserState& state, const Dialektos& dialektos,
                                           std::string_view text, std::uint64_t index, bool whole,
                                           PhraseParts* parts = nullptr) {
    if (text.empty()) return std::vector<Inline>{};
    return parse_inline_text(state, dialektos, text, index, whole, parts);
}

// The lemma of the block that `head` opens (the block without its lemma,
// when the sink takes it in parts, else null).
Result<std::vector<Inline>> lemma_content(const ParserState& state, const Dialektos& dialektos,
                                          std::string_view text, std::uint64_t index, Block* head) {
    if (head == nullptr) return inline_content(state, dialektos, text, index, true);
    PhraseParts parts(*state.sink, [&] { state.sink->lemma_start(*head); });
    return inline_content(state, dialektos, text, index, true, &parts);
}

// The text between "(" and ")" after a sim token: "" is an empty taxis,
// digits a number. (The block parser hands over only digits, and no taxis
// for a sim without taxis, since it reads those lines as running text; the
// other refusals here serve direct callers.)
Result<Taxis> read_taxis(const ParserState& state, std::string_view text) {
    if (text.empty()) return Taxis::empty();
    std::uint64_t number = 0;
    for (const char c : text) {
        const bool digit = c >= '0' && c <= '9';
        const auto value = static_cast<std::uint64_t>(c - '0');
        if (!digit || number > (UINT64_MAX - value) / 10) {
            return at_line(state, Error(ErrorKind::Other, concat({"invalid taxis `", text, "`"})),
                           state.pos);
        }
        number = number * 10 + value;
    }
    return Taxis::of(number);
}

// Reads the taxis written right after the sim token and moves `text` past it.
Result<Taxis> read_written_taxis(const ParserState& state, const SimDef& sim,
                                 const ParaSimmere& form, std::string_view& text) {
    const std::size_t close = text.starts_with('(') ? text.find(')') : std::string_view::npos;
    if (close == std::string_view::npos) {
        if (form.taxis == Occurrence::Required) {
            return sim_message(state, sim.name, "requires a taxis", state.pos);
        }
        return Taxis::absent();
    }
    auto taxis = read_taxis(state, text.substr(1, close - 1));
    if (!taxis) return taxis;
    if (form.taxis == Occurrence::Absent) {
        return sim_message(state, sim.name, "does not support a taxis", state.pos);
    }
    text.remove_prefix(close + 1);
    return taxis;
}

// `head` as for lemma_content.
Result<std::vector<Inline>> read_lemma(const ParserState& state, const Dialektos& dialektos,
                                       const SimDef& sim, const ParaSimmere& form,
                                       std::string_view text, Block* head) {
    const std::string_view lemma = unicode::trim(text);
    if (lemma.empty() && form.lemma == Occurrence::Required) {
        return sim_message(state, sim.name, "requires a lemma", state.pos);
    }
    if (!lemma.empty() && form.lemma == Occurrence::Absent) {
        return sim_message(state, sim.name, "does not support a lemma", state.pos);
    }
    return lemma_content(state, dialektos, lemma, state.pos, head);
}

// How many verse lines a line block gathers before handing them on, to a
// sink that takes them in parts: enough that a part costs little, few
// enough to be held at once.
constexpr std::size_t verse_part_lines = 256;

// Reads verse lines from `state.pos` up to the line that begins with the
// closer into the strophes of `block`, and leaves `pos` on it: false when
// the text ends before the closer. Blank lines separate strophes; a verse
// line keeps its leading white space. A sink that takes verse parts gets
// the block with the lines read so far every few hundred lines, and the
// last ones at the closer, the block then holding none.
Result<bool> read_verse_body(ParserState& state, const Dialektos& dialektos, std::string_view closer,
                             Block::Stichoi& block) {
    BlockSink* parts = state.sink != nullptr && state.sink->takes_verse_parts() ? state.sink : nullptr;
    std::vector<Strophe>& strophes = block.strophes;
    bool in_strophe = false;  // no blank line since the last verse line
    bool continues = false;   // the part's first strophe goes on from the last part's
    bool handed = false;
    std::vector<Inline> kept_lemma;
    std::size_t lines = 0;
    // With `long_line`, the lines read so far go with the start of a long
    // line whose items follow in parts.
    const auto hand_on = [&](bool long_line) {
        // The lemma goes with the first part only: the sink may have changed
        // it, which a later part must not bring again. A parse collecting
        // records reads it once the block is read.
        if (!handed && state.collect_records) kept_lemma = block.lemma;
        Block part(std::move(block));
        if (long_line) {
            parts->verse_line_start(part, continues, in_strophe);
        } else {
            parts->verse_part(part, continues);
        }
        block = std::move(std::get<Block::Stichoi>(part.node));
        strophes.clear();
        block.lemma.clear();
        handed = true;
        lines = 0;
    };
    for (; state.lines.has(state.pos); ++state.pos) {
        // No verse line is read again once parsed: a block of very many
        // short lines does not hold a view of each.
        state.lines.drop_before(state.pos);
        const std::string_view line = state.lines[state.pos];
        const std::string_view start_trimmed = unicode::trim_start(line);
        if (begins_with_closer(start_trimmed, closer)) {
            if (handed && !strophes.empty()) hand_on(false);
            if (handed && state.collect_records) block.lemma = std::move(kept_lemma);
            return true;
        }
        if (start_trimmed.empty()) {
            in_strophe = false;
            continue;
        }
        // A line too long to hold as a tree goes to the sink in parts too.
        std::optional<PhraseParts> line_parts;
        if (parts != nullptr && parts->takes_verse_line_parts()) line_parts.emplace(*parts, [&] { hand_on(true); });
        auto verse = parse_inline_text(state, dialektos, unicode::trim_end(line), state.pos, false,
                                       line_parts ? &*line_parts : nullptr);
        if (!verse) return std::move(verse).error();
        if (line_parts && line_parts->started()) {
            Block rest(Block::Paragraph{std::move(verse).value()});
            parts->verse_line_end(rest);
            in_strophe = true;
            continue;
        }
        if (strophes.empty()) continues = in_strophe;
        if (strophes.empty() || !in_strophe) strophes.emplace_back();
        in_strophe = true;
        strophes.back().push_back(std::move(verse).value());
        if (parts != nullptr && ++lines == verse_part_lines) hand_on(false);
    }
    return false;
}

// The suffix a Para or a Stichoi ends with.
Suffix& suffix_of(Block& block) {
    if (auto* para = std::get_if<Block::Para>(&block.node)) return para->suffix;
    return std::get<Block::Stichoi>(block.node).suffix;
}

// The closing line at `state.pos`: the suffix after the closer, then the
// rest as hypograph, checked against `occurrence`. With `tail`, the block
// the line closes (see BlockSink::hypograph_start), the hypograph goes to
// the sink in parts, `tail` given its suffix.
Result<SuffixAndHypograph> read_closing_line(ParserState& state, const Dialektos& dialektos,
                                             std::size_t closer_length, Occurrence occurrence,
                                             const std::string& sim_name, Block* tail) {
    const std::uint64_t line = state.pos;
    const std::string_view after_closer =
        unicode::trim_start(state.lines[line]).substr(closer_length);
    auto suffix = parse_suffix_text(state, after_closer, line);
    if (!suffix) return std::move(suffix).error();
    const std::string_view rest = unicode::trim(suffix->rest);
    if (rest.empty() && occurrence == Occurrence::Required) {
        return sim_message(state, sim_name, "requires a hypograph", line);
    }
    if (!rest.empty() && occurrence == Occurrence::Absent) {
        return sim_message(state, sim_name, "does not support a hypograph", line);
    }
    std::optional<PhraseParts> parts;
    if (tail != nullptr) {
        suffix_of(*tail) = suffix->suffix;
        parts.emplace(*state.sink, [&] { state.sink->hypograph_start(*tail); });
    }
    auto hypograph = inline_content(state, dialektos, rest, line, false, parts ? &*parts : nullptr);
    if (!hypograph) return std::move(hypograph).error();
    state.pos = line + 1;
    return SuffixAndHypograph{std::move(suffix->suffix), std::move(hypograph).value(), parts && parts->started()};
}

// Reads the closing line of a line block with `read` into the block. A
// sink that takes the hypograph in parts gets the block as it stands
// first, and the block then leaves out what it was given (the lemma and
// the strophes, which it may have changed).
template <class Read>
Status close_verse(ParserState& state, Block::Stichoi& block, Read read) {
    std::optional<Block> tail;
    if (streams_phrases(state)) tail.emplace(std::move(block));
    Result<SuffixAndHypograph> closing = read(tail ? &*tail : nullptr);
    if (tail) block = std::move(std::get<Block::Stichoi>(tail->node));
    if (!closing) return std::move(closing).error();
    if (closing->in_parts) {
        block.lemma.clear();
        block.strophes.clear();
    }
    block.hypograph = std::move(closing->hypograph);
    block.suffix = std::move(closing->suffix);
    return {};
}

}  // namespace

Result<LineOutcome> parse_sim_header(ParserState& state, const Dialektos& dialektos, const SimDef& sim,
                                     std::string_view after_token,
                                     const std::optional<std::string>& name) {
    const auto* form = std::get_if<ParaSimmere>(&sim.form);
    if (form == nullptr)
        throw std::logic_error("parse_sim_header: sim `" + sim.name + "` is not a para-simmere");
    const std::uint64_t opener = state.pos;
    std::string_view rest = after_token;
    auto taxis = read_written_taxis(state, sim, *form, rest);
    if (!taxis) return std::move(taxis).error();
    const bool grammata = form->body == SimBody::Grammata;
    std::optional<Block> head;
    if (streams_phrases(state)) {
        head.emplace(grammata ? Block(Block::Para{sim.mirrored, sim.symbol, {}, {}, {}, {}, *taxis})
                              : Block(Block::Stichoi{sim.mirrored, sim.symbol, {}, {}, {}, {}, *taxis}));
    }
    auto lemma = read_lemma(state, dialektos, sim, *form, rest, head ? &*head : nullptr);
    if (!lemma) return std::move(lemma).error();

    ++state.pos;
    // An opener spelled "{name}" is closed by "{name}" spelled the same way.
    std::string storage;
    const std::string_view closer = body_closer(state.symbols_for(dialektos), sim, name, state.sigil(), storage);

    if (grammata) {
        // Made where it is passed: a Para moved is one more to unmake.
        return read_block_with_body(state, dialektos, opener,
                                    Block::Para{sim.mirrored, sim.symbol, std::move(lemma).value(), {}, {}, {}, *taxis},
                                    closer, [&](Block::Para& para) -> Status {
            std::optional<Block> tail;
            if (head) tail.emplace(Block::Para{para.mirrored, para.symbol, {}, {}, {}, {}, para.taxis});
            auto closing = check_hypograph(state, dialektos, sim, closer.size(), form->hypograph, tail ? &*tail : nullptr);
            if (!closing) return std::move(closing).error();
            para.hypograph = std::move(closing->hypograph);
            para.suffix = std::move(closing->suffix);
            return {};
        });
    }
    Block::Stichoi block{sim.mirrored, sim.symbol, std::move(lemma).value(), {}, {}, {}, *taxis};
    auto closed = read_verse_body(state, dialektos, closer, block);
    if (!closed) return std::move(closed).error();
    if (!*closed) {
        return at_line(state, Error(ErrorKind::UnmatchedSim, state.sigil() + sim.symbol), opener);
    }
    auto closing = close_verse(state, block, [&](Block* tail) {
        return check_hypograph(state, dialektos, sim, closer.size(), form->hypograph, tail);
    });
    if (!closing) return std::move(closing).error();
    return LineOutcome{Block(std::move(block))};
}

Result<SuffixAndHypograph> check_hypograph(ParserState& state, const Dialektos& dialektos,
                                           const SimDef& sim, std::size_t closer_length,
                                           Occurrence hypograph, Block* tail) {
    return read_closing_line(state, dialektos, closer_length, hypograph, sim.name, tail);
}

Result<Block> parse_line_block(ParserState& state, const Dialektos& dialektos,
                               std::string_view after_opener) {
    const std::uint64_t opener = state.pos;
    std::optional<Block> head;
    if (streams_phrases(state)) head.emplace(Block::Stichoi{true, std::nullopt, {}, {}, {}, {}, Taxis::absent()});
    auto lemma = lemma_content(state, dialektos, unicode::trim(after_opener), opener, head ? &*head : nullptr);
    if (!lemma) return std::move(lemma).error();
    ++state.pos;
    const std::string closer = trigraph_closer(state, '=');
    Block::Stichoi block{true, std::nullopt, std::move(lemma).value(), {}, {}, {}, Taxis::absent()};
    auto closed = read_verse_body(state, dialektos, closer, block);
    if (!closed) return std::move(closed).error();
    if (!*closed) {
        return at_line(state, Error(ErrorKind::UnmatchedSim, sigils(state, 3) + "="), opener);
    }
    // The anonymous block has no sim whose settings could refuse a hypograph.
    auto closing = close_verse(state, block, [&](Block* tail) {
        return read_closing_line(state, dialektos, closer.size(), Occurrence::Optional, "", tail);
    });
    if (!closing) return std::move(closing).error();
    return Block(std::move(block));
}

Result<Suffix> parse_rest_of_line(ParserState& state, std::string_view closer) {
    const std::uint64_t line = state.pos;
    const std::string_view after_closer =
        unicode::trim_start(state.lines[line]).substr(closer.size());
    auto suffix = parse_suffix_text(state, after_closer, line);
    if (!suffix) return std::move(suffix).error();
    const std::string_view rest = unicode::trim(suffix->rest);
    if (!rest.empty()) {
        return at_line(state,
                       Error(ErrorKind::Other,
                             concat({"unexpected content after `", closer, "`: `", rest, "`"})),
                       line);
    }
    state.pos = line + 1;
    return std::move(suffix->suffix);
}

}  // namespace ilvex
