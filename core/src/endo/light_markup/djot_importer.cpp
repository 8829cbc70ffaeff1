#include "endo/light_markup/djot_importer.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dialektos/unicode.hpp"
#include "endo/import_context.hpp"
#include "endo/import_errors.hpp"
#include "endo/light_markup/block_loop.hpp"
#include "endo/light_markup/djot_inlines.hpp"
#include "endo/light_markup/light_blocks.hpp"
#include "endo/light_markup/light_markup.hpp"
#include "endo/light_markup/line_window.hpp"
#include "endo/writable.hpp"

namespace ilvex {
namespace {

constexpr std::string_view djot_dialektos = "il-djot";

// ">" alone or "> ", of a line without its trailing white space.
bool is_quote_line(std::string_view line) { return line == ">" || line.starts_with("> "); }

bool is_bullet_line(std::string_view line) { return line.size() > 1 && line.starts_with("- "); }

// Whether a line (without its trailing white space) begins a block of its
// own rather than continuing a paragraph.
bool opens_block(std::string_view line) {
    return is_blank(line) || heading_level(line) != 0 || opens_fence(line) || is_quote_line(line) ||
           is_bullet_line(line) || ordered_item_marker(line).has_value();
}

// Hands each block to the sink as soon as it is read, a quote or item in
// pieces (opened, its blocks, closed), and a paragraph's first items in
// parts, at any depth.
class DjotParser {
public:
    DjotParser(std::string_view text, ImportSink& sink) : window_(text), sink_(sink) {}

    // Drops the lines of each top-level construct once it is read.
    Status parse();

private:
    // Reads the construct that begins at line `i`: the index after it.
    Result<std::size_t> read_block(LineRange lines, std::size_t i);

    Result<std::size_t> read_fence(LineRange lines, std::size_t i);
    Result<std::size_t> read_quote(LineRange lines, std::size_t i);
    std::size_t read_paragraph(LineRange lines, std::size_t i);
    // A one-line item: its text trimmed, as the item's only paragraph.
    void write_item(Block::Para item, std::string_view text);
    void write_paragraph(std::string_view text) { give_paragraph(sink_, djot_inlines(text, &paragraph_)); }
    void write_heading(std::size_t level, std::string_view text) {
        give_heading(sink_, level, [&](ItemParts& items) { read_djot_inlines(text, items); });
    }

    LineWindow window_;
    ImportSink& sink_;
    ItemParts paragraph_{paragraph_parts(&sink_)};  // reads every paragraph, one after another
    ImportContext context_{djot_import_error};
};

Status DjotParser::parse() {
    return stream_blocks(window_, [this](LineRange range, std::size_t at) { return read_block(range, at); });
}

Result<std::size_t> DjotParser::read_block(LineRange lines, std::size_t i) {
    const std::string_view line = unicode::trim_end(lines[i]);
    if (is_blank(line)) return i + 1;
    if (const std::size_t level = heading_level(line)) {
        write_heading(level, unicode::trim(line.substr(level + 1)));
        return i + 1;
    }
    if (opens_fence(line)) return read_fence(lines, i);
    if (is_quote_line(line)) return read_quote(lines, i);
    if (is_bullet_line(line)) {
        write_item(light_para("-", true, {}, Taxis::absent()), line.substr(2));
        return i + 1;
    }
    if (const auto marker = ordered_item_marker(line)) {
        write_item(light_para(".", true, {}, Taxis::of(marker->number)), marker->rest);
        return i + 1;
    }
    return read_paragraph(lines, i);
}

// Closed by the first later line that begins with "```", whatever follows
// the backticks; the lines between, untrimmed, are its text.
Result<std::size_t> DjotParser::read_fence(LineRange lines, std::size_t i) {
    const Suffix suffix = fence_suffix(unicode::trim_end(lines[i]));
    std::string text;
    const std::size_t j = take_literal_lines(
        lines, i + 1, [](std::string_view line) { return opens_fence(unicode::trim_end(line)); }, text);
    if (!lines.has(j)) return context_.error("unterminated code fence");
    for (Block& block : literal_blocks(std::move(text), suffix)) sink_.block(std::move(block));
    return j + 1;
}

// The quote's lines lose their marker in place ("> ", or the whole of a
// line that is ">" alone) and are read as a text of their own, one level
// deeper: nothing is copied per level.
Result<std::size_t> DjotParser::read_quote(LineRange lines, std::size_t i) {
    Result<NestingDepth::Level> level = context_.enter();
    if (!level) return std::move(level).error();
    NestedLines quote(lines, i, [](LineRange parent, std::size_t k) {
        std::string_view& line = parent[k];
        const std::string_view trimmed = unicode::trim_end(line);
        if (trimmed == ">") {
            line = {};
        } else if (trimmed.starts_with("> ")) {
            line.remove_prefix(2);
        } else {
            return false;
        }
        return true;
    });
    sink_.open(light_para(">", false, {}, Taxis::absent()));
    if (Status read = read_level(quote.lines(), i, [this](LineRange range, std::size_t at) {
            return read_block(range, at);
        });
        !read) {
        return std::move(read).error();
    }
    sink_.close();
    return quote.end();
}

void DjotParser::write_item(Block::Para item, std::string_view text) {
    sink_.open(std::move(item));
    write_paragraph(unicode::trim(text));
    sink_.close();
}

// The lines, each trimmed, are joined by spaces.
std::size_t DjotParser::read_paragraph(LineRange lines, std::size_t i) {
    std::string text;
    const std::size_t end = join_paragraph(
        lines, i, [&](std::size_t k) { return opens_block(unicode::trim_end(lines[k])); },
        [](std::string_view line) { return unicode::trim(line); }, text);
    write_paragraph(text);
    return end;
}

}  // namespace

Status import_djot(std::string_view text, ImportSink& sink) {
    if (Status declared = sink.declaration(djot_dialektos, std::nullopt); !declared) return declared;
    return DjotParser(text, sink).parse();
}

Result<Document> import_djot(std::string_view text) {
    DocumentCollector collector;
    if (Status imported = import_djot(text, collector); !imported) return std::move(imported).error();
    return std::move(collector).document();
}

}  // namespace ilvex
