#include "endo/light_markup/light_blocks.hpp"

#include <string>
#include <utility>

#include "dialektos/unicode.hpp"
#include "endo/tree_builders.hpp"
#include "endo/writable.hpp"

namespace ilvex {
namespace {

// A space before the heading's text where heading_needs_space asks for one.
void keep_opener_apart(std::vector<Inline>& children, std::size_t level) {
    const auto* first = children.empty() ? nullptr : std::get_if<Inline::Text>(&children.front().node);
    if (!heading_needs_space(level, children.empty(), first ? std::string_view(first->text) : std::string_view())) {
        return;
    }
    if (children.empty()) {
        children.emplace_back(Inline::Text{" "});
    } else {
        std::get<Inline::Text>(children.front().node).text.insert(0, 1, ' ');
    }
}

}  // namespace

// Nothing left after the white space at its start: its end need not be read.
// Most lines begin with a printable ASCII character, which is no white space.
bool is_blank(std::string_view line) {
    if (!line.empty() && line.front() > ' ' && line.front() < '\x7f') return false;
    return unicode::trim_start(line).empty();
}

bool opens_fence(std::string_view line) { return line.starts_with(code_fence); }

Suffix fence_suffix(std::string_view line) {
    Suffix suffix;
    if (auto genos = writable_genos(unicode::trim(line.substr(code_fence.size())))) {
        suffix.genoses.push_back(std::move(*genos));
    }
    return suffix;
}

bool heading_needs_space(std::size_t level, bool empty, std::string_view first_text) {
    return level != 6 && (empty || first_text.starts_with('#'));
}

std::size_t heading_level(std::string_view line) {
    std::size_t hashes = 0;
    while (hashes < line.size() && hashes <= 6 && line[hashes] == '#') ++hashes;
    const bool heading = hashes >= 1 && hashes <= 6 && hashes < line.size() && line[hashes] == ' ';
    return heading ? hashes : 0;
}

Inline heading_sim(std::size_t level) { return Inline::EndoSimmere{std::string(level, '#'), {}, {}, true}; }

Block heading_paragraph(std::vector<Inline> items, std::size_t level, const ImportSink& sink) {
    if (!sink.in_paragraph_parts()) keep_opener_apart(*enclosed_items(items.front()), level);
    return Block::Paragraph{std::move(items)};
}

Status try_give_heading(ImportSink& sink, std::size_t level, const std::function<Status(ItemParts& items)>& read) {
    ItemParts parts = paragraph_parts(&sink, level);
    parts.open(heading_sim(level));
    if (Status read_text = read(parts); !read_text) return read_text;
    parts.close([](Inline& item, bool) { isolate_trailing_backslashes(*enclosed_items(item)); });
    sink.block(heading_paragraph(parts.take(), level, sink));
    return {};
}

void give_heading(ImportSink& sink, std::size_t level, const std::function<void(ItemParts& items)>& read) {
    [[maybe_unused]] const Status given = try_give_heading(sink, level, [&](ItemParts& items) {
        read(items);
        return Status{};
    });
}

// A paragraph is written as one line, which the parser reads back without
// its leading white space and trailing carriage returns, and a blank line is
// no paragraph: the inlines lose those too, and an empty paragraph goes.
void trim_paragraph_start(std::vector<Inline>& inlines) {
    std::size_t blank = 0;  // leading texts that are white space only, erased at once
    for (; blank < inlines.size(); ++blank) {
        auto* first = std::get_if<Inline::Text>(&inlines[blank].node);
        if (first == nullptr) break;
        first->text.erase(0, first->text.size() - unicode::trim_start(first->text).size());
        if (!first->text.empty()) break;
    }
    inlines.erase(inlines.begin(), inlines.begin() + static_cast<std::ptrdiff_t>(blank));
}

std::optional<Block> paragraph_block(std::vector<Inline> inlines, bool after_parts) {
    if (!after_parts) trim_paragraph_start(inlines);
    while (!inlines.empty()) {
        auto* last = std::get_if<Inline::Text>(&inlines.back().node);
        if (last == nullptr) break;
        while (last->text.ends_with('\r')) last->text.pop_back();
        if (!last->text.empty()) break;
        inlines.pop_back();
    }
    if (inlines.empty() && !after_parts) return std::nullopt;
    return Block::Paragraph{std::move(inlines)};
}

void give_paragraph(ImportSink& sink, std::vector<Inline> inlines) {
    if (auto block = paragraph_block(std::move(inlines), sink.in_paragraph_parts())) sink.block(std::move(*block));
}

ItemParts paragraph_parts(ImportSink* sink, std::size_t heading_level) {
    const auto first_part = [heading_level](std::vector<Inline>& list, std::size_t depth) {
        if (depth == 0) trim_paragraph_start(list);
        // A heading's text, unless an item opened first, and so still out
        // of the list, begins it.
        if (depth == 1 && heading_level != 0 && !list.empty()) keep_opener_apart(list, heading_level);
    };
    return ItemParts(sink, first_part, isolate_part_backslashes);
}

void isolate_part_backslashes(std::vector<Inline>& part, std::size_t opens) {
    for (std::vector<Inline>* list : part_lists(part, opens)) isolate_trailing_backslashes(*list);
}

Block::Para light_para(std::string_view symbol, bool mirrored, Suffix suffix, Taxis taxis) {
    return Block::Para{mirrored, std::string(symbol), {}, {}, {}, std::move(suffix), taxis};
}

}  // namespace ilvex
