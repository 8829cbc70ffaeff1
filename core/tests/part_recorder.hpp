// A sink that takes pieces and parts as the import writer does and records
// what they were, for the tests of blocks and items handed on in parts.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dendron/document.hpp"
#include "endo/import_sink.hpp"

namespace ilvex::testing {

// Every item of a list, those inside items included.
inline std::size_t item_count(const std::vector<Inline>& list) {
    std::size_t count = list.size();
    for (const Inline& item : list) {
        if (const auto* content = enclosed_items(item)) count += item_count(*content);
    }
    return count;
}

// A sink that takes pieces and parts as the import writer does, and records
// the size of each part (its items at any depth) and whether each ends in
// markup, and the lines of each verse part of a line block.
class PartRecorder final : public ImportSink {
public:
    Status declaration(std::string_view, const std::optional<std::string>&) override { return {}; }

    std::vector<std::size_t> part_sizes;
    bool parts_end_in_markup = true;
    std::size_t blocks_after_parts = 0;  // the first block given after parts: the paragraph's rest
    std::vector<std::size_t> verse_part_lines;
    std::size_t lemma_starts = 0;
    std::size_t opened_after_lemma = 0;  // Paras opened right after a lemma's parts
    std::size_t verse_lines_in_parts = 0;

private:
    void accept(Block&&) override {
        if (in_paragraph_) ++blocks_after_parts;
        in_paragraph_ = false;
    }
    bool takes_pieces() const override { return true; }
    void accept_part(const std::vector<Inline>& part) override {
        part_sizes.push_back(item_count(part));
        parts_end_in_markup = parts_end_in_markup && part.back().kind() != InlineKind::Text;
        in_paragraph_ = true;
    }
    // An opening part ends in the item it opens.
    void accept_opening_part(const std::vector<Inline>& part, std::size_t) override { accept_part(part); }
    void accept_lemma_start(const Block&) override {
        ++lemma_starts;
        in_lemma_ = true;
    }
    void accept_open(const Block&) override {
        if (std::exchange(in_lemma_, false)) ++opened_after_lemma;
    }
    void accept_verse_part(const Block& part, bool) override {
        std::size_t lines = 0;
        for (const Strophe& strophe : std::get<Block::Stichoi>(part.node).strophes) lines += strophe.size();
        verse_part_lines.push_back(lines);
    }
    // The rest of a verse line in parts ends it, not a paragraph.
    void accept_verse_line_end(const std::vector<Inline>&) override {
        ++verse_lines_in_parts;
        in_paragraph_ = false;
    }

    bool in_paragraph_ = false;
    bool in_lemma_ = false;
};

}  // namespace ilvex::testing
