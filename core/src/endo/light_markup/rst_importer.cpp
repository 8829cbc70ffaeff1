#include "endo/light_markup/rst_importer.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dendron/writable_values.hpp"
#include "dialektos/unicode.hpp"
#include "endo/import_context.hpp"
#include "endo/import_errors.hpp"
#include "endo/light_markup/block_loop.hpp"
#include "endo/light_markup/lemma_parts.hpp"
#include "endo/light_markup/light_blocks.hpp"
#include "endo/light_markup/light_markup.hpp"
#include "endo/light_markup/line_window.hpp"
#include "endo/light_markup/rst_inlines.hpp"

namespace ilvex {
namespace {

// A body strips its indentation from its own lines in place and reads them
// as a level of its own, so nothing is copied per level.
using Lines = LineRange;

constexpr std::string_view rst_dialektos = "il-rst";
constexpr std::string_view indent = "   ";

// 1 to 6 for a line of at least three "=", "-", "~", "^", '"' or "'".
std::size_t adornment_level(std::string_view line) {
    constexpr std::string_view adornments = "=-~^\"'";
    if (line.size() < 3 || line.find_first_not_of(line[0]) != std::string_view::npos) return 0;
    const std::size_t level = adornments.find(line[0]);
    return level == std::string_view::npos ? 0 : level + 1;
}

// ASCII digits that fit 64 bits, then ". "; the ") " form is no marker here.
std::optional<OrderedItemMarker> enumerator_marker(std::string_view line) {
    const auto marker = ordered_item_marker(line);
    if (!marker || line[static_cast<std::size_t>(marker->rest.data() - line.data()) - 2] != '.') {
        return std::nullopt;
    }
    return marker;
}

struct Field {
    std::string_view name;
    std::string_view value;
};

// ":name: value", the name not empty and without white space.
std::optional<Field> field_line(std::string_view line) {
    if (!line.starts_with(':')) return std::nullopt;
    const std::size_t separator = line.find(": ", 1);
    if (separator == std::string_view::npos || separator == 1) return std::nullopt;
    const std::string_view name = line.substr(1, separator - 1);
    for (std::size_t k = 0; k < name.size();) {
        if (unicode::is_whitespace(unicode::next_char(name, k))) return std::nullopt;
    }
    return Field{name, line.substr(separator + 2)};
}

// The level of the title that line `i` and the next one make: the next is
// an adornment line at least as long, in characters, as the title.
std::size_t title_level(Lines lines, std::size_t i) {
    const std::string_view line = lines[i];
    if (line.starts_with(' ') || !lines.has(i + 1)) return 0;
    const std::size_t level = adornment_level(lines[i + 1]);
    if (level == 0 || unicode::char_count(unicode::trim_end(line)) > lines[i + 1].size()) return 0;
    return level;
}

// Every para but the block quote is mirrored.
Block::Para para(std::string_view symbol, Taxis taxis = Taxis::absent()) {
    return light_para(symbol, symbol != ">", {}, taxis);
}

// Hands each block to the sink as soon as it is read, a block with a body
// in pieces (opened, its blocks, closed), and a paragraph's first items in
// parts, at any depth.
class BlockParser {
public:
    BlockParser(std::string_view text, ImportSink& sink) : window_(text), sink_(sink), context_(rst_import_error) {}

    // Drops the lines of each top-level construct once it is read.
    Status parse();

private:
    // Reads the construct that begins at line `i`: the index after it.
    Result<std::size_t> read_block(Lines lines, std::size_t i);

    Result<std::size_t> read_directive(Lines lines, std::size_t i);
    Result<std::size_t> read_field(Lines lines, std::size_t i, const Field& field);
    Result<std::size_t> read_title(Lines lines, std::size_t i, std::size_t level);
    Result<std::size_t> read_literal(Lines lines, std::size_t i);
    Result<std::size_t> read_paragraph(Lines lines, std::size_t i);
    // The body of `item` is line `i` (narrowed to the text after its marker)
    // followed by the indented run from line i + 1.
    Result<std::size_t> read_item(Lines lines, std::size_t i, std::string_view rest,
                                  std::string_view prefix, Block::Para item);
    // The body of `block` is the lines from `i` (those before `run` its
    // already) then the run from `run` indented by `prefix`, read one level
    // deeper: the index after it.
    Result<std::size_t> read_body(Lines lines, std::size_t i, std::size_t run, std::string_view prefix,
                                  Block::Para block);
    // The paragraph of `text`'s inlines, its first items in parts; none
    // when it holds no inline.
    Status write_paragraph(std::string_view text);

    Result<std::vector<Inline>> inlines(std::string_view text) const {
        return rst_inlines(text, context_);
    }

    LineWindow window_;
    ImportSink& sink_;
    ItemParts paragraph_{paragraph_parts(&sink_)};  // reads every paragraph, one after another
    ImportContext context_;
};

// The run of lines from `i` that begin with `prefix`, stripped of it in
// place, and of blank lines followed by such a line, emptied: the index
// after the run.
std::size_t indented_run(Lines lines, std::size_t i, std::string_view prefix) {
    while (lines.has(i) && take_indented(lines, i, prefix)) ++i;
    return i;
}

// The index after line `i` and at most one blank line after it.
std::size_t after_blank(Lines lines, std::size_t i) {
    return lines.has(i + 1) && is_blank(lines[i + 1]) ? i + 2 : i + 1;
}

Status BlockParser::parse() {
    return stream_blocks(window_, [this](Lines range, std::size_t at) { return read_block(range, at); });
}

Result<std::size_t> BlockParser::read_block(Lines lines, std::size_t i) {
    const std::string_view line = lines[i];
    if (is_blank(line)) return i + 1;
    if (line.starts_with(".. ")) return read_directive(lines, i);
    if (const auto field = field_line(line)) return read_field(lines, i, *field);
    if (const std::size_t level = title_level(lines, i)) return read_title(lines, i, level);
    if (line.starts_with("- ")) return read_item(lines, i, line.substr(2), "  ", para("-"));
    if (const auto marker = enumerator_marker(line)) {
        return read_item(lines, i, marker->rest, indent, para(".", Taxis::of(marker->number)));
    }
    if (unicode::trim_end(line) == "::") return read_literal(lines, i);
    if (line.starts_with(indent)) return read_body(lines, i, i, indent, para(">"));
    if (lines.has(i + 1) && lines[i + 1].starts_with(indent)) {
        // A term and its definition.
        LemmaParts term(sink_, para("::"), false);
        if (Status read = read_rst_inlines(unicode::trim(line), context_, term.items()); !read) return read.error();
        return read_body(lines, i + 1, i + 1, indent, term.take());
    }
    return read_paragraph(lines, i);
}

// ".. note::" and ".. warning::" with an indented body, ".. image:: target"
// and ".. [#label] text" with an indented continuation; any other directive
// (a comment, a target, a substitution) cannot be read.
Result<std::size_t> BlockParser::read_directive(Lines lines, std::size_t i) {
    const std::string_view line = lines[i];
    const std::string_view rest = line.substr(3);
    if (rest == "note::" || rest == "warning::") {
        const std::size_t first = after_blank(lines, i);
        return read_body(lines, first, first, indent, para(rest == "note::" ? "!" : "!!"));
    }
    if (rest.starts_with("image:: ")) {
        sink_.block(Block::Enmedia{writable_parameter(unicode::trim(rest.substr(8)))});
        return i + 1;
    }
    if (rest.starts_with("[#")) {
        const std::size_t close = line.find("] ", 5);
        if (close == std::string_view::npos) {
            return context_.error("malformed footnote `" + std::string(line) + "`");
        }
        Result<std::string> label = context_.onym(line.substr(5, close - 5));
        if (!label) return std::move(label).error();
        Block::Para footnote = para("^");
        footnote.suffix.onym = std::move(label).value();
        return read_item(lines, i, line.substr(close + 2), indent, std::move(footnote));
    }
    return context_.error("unsupported directive `" + std::string(line) + "`");
}

// One line: the name as the lemma, the value as one paragraph.
Result<std::size_t> BlockParser::read_field(Lines, std::size_t i, const Field& field) {
    Result<std::vector<Inline>> name = inlines(field.name);
    if (!name) return std::move(name).error();
    const std::string_view value = unicode::trim(field.value);
    const auto level = context_.enter();
    if (!level) {
        // The value is read before the level is entered: its error comes first.
        if (Result<std::vector<Inline>> read = inlines(value); !read) return std::move(read).error();
        return level.error();
    }
    Block::Para entry = para(":");
    entry.lemma = std::move(name).value();
    sink_.open(std::move(entry));
    if (Status written = write_paragraph(value); !written) return written.error();
    sink_.close();
    return i + 1;
}

Result<std::size_t> BlockParser::read_title(Lines lines, std::size_t i, std::size_t level) {
    const std::string_view title = unicode::trim_end(lines[i]);
    const auto read = [&](ItemParts& items) { return read_rst_inlines(title, context_, items); };
    if (Status given = try_give_heading(sink_, level, read); !given) return std::move(given).error();
    return i + 2;
}

// "::" alone: the indented run after it (and at most one blank line), as
// literal text.
Result<std::size_t> BlockParser::read_literal(Lines lines, std::size_t i) {
    const std::size_t first = after_blank(lines, i);
    const std::size_t end = indented_run(lines, first, indent);
    std::size_t size = 0;
    for (std::size_t k = first; k < end; ++k) size += lines[k].size() + 1;
    std::string text;
    text.reserve(size);
    for (std::size_t k = first; k < end; ++k) {
        if (k > first) text += '\n';
        text += lines[k];
    }
    if (!text.empty()) text += '\n';
    for (Block& block : literal_blocks(std::move(text), Suffix{})) sink_.block(std::move(block));
    return end;
}

// Lines up to a blank one, one that begins a construct of its own (an
// indented line, a directive, an item) or a title or term: the next one is
// its adornment or indented definition. An adornment line ends the
// paragraph too, so that a title too long for its adornment leaves that
// line a paragraph of its own. The lines are joined by spaces.
Result<std::size_t> BlockParser::read_paragraph(Lines lines, std::size_t i) {
    const auto ends_paragraph = [&](std::size_t j) {
        const std::string_view line = lines[j];
        if (is_blank(line) || line.starts_with(' ') || line.starts_with(".. ") ||
            line.starts_with("- ") || enumerator_marker(line) || adornment_level(line) != 0) {
            return true;
        }
        return lines.has(j + 1) &&
               (adornment_level(lines[j + 1]) != 0 || lines[j + 1].starts_with(indent));
    };
    std::string text;
    const std::size_t end = join_paragraph(lines, i, ends_paragraph, [](std::string_view line) { return line; }, text);
    // A paragraph is written as one line, which the parser reads without
    // its leading white space.
    if (Status written = write_paragraph(unicode::trim(text)); !written) return written.error();
    return end;
}

Result<std::size_t> BlockParser::read_item(Lines lines, std::size_t i, std::string_view rest,
                                           std::string_view prefix, Block::Para item) {
    lines[i] = rest;
    return read_body(lines, i, i + 1, prefix, std::move(item));
}

Result<std::size_t> BlockParser::read_body(Lines lines, std::size_t i, std::size_t run, std::string_view prefix,
                                           Block::Para block) {
    const auto level = context_.enter();
    if (!level) return level.error();
    NestedLines body(lines, run, [prefix](Lines parent, std::size_t k) { return take_indented(parent, k, prefix); });
    sink_.open(std::move(block));
    if (Status read = read_level(body.lines(), i, [this](Lines range, std::size_t at) { return read_block(range, at); });
        !read) {
        return read.error();
    }
    sink_.close();
    return body.end();
}

Status BlockParser::write_paragraph(std::string_view text) {
    Result<std::vector<Inline>> paragraph = rst_inlines(text, context_, &paragraph_);
    if (!paragraph) return std::move(paragraph).error();
    // The rest of a paragraph in parts ends it, even when it holds nothing.
    if (!paragraph->empty() || sink_.in_paragraph_parts()) sink_.block(Block::Paragraph{std::move(paragraph).value()});
    return {};
}

}  // namespace

Status import_rst(std::string_view text, ImportSink& sink) {
    if (Status declared = sink.declaration(rst_dialektos, std::nullopt); !declared) return declared;
    return BlockParser(text, sink).parse();
}

Result<Document> import_rst(std::string_view text) {
    DocumentCollector collector;
    if (Status imported = import_rst(text, collector); !imported) return std::move(imported).error();
    return std::move(collector).document();
}

}  // namespace ilvex
