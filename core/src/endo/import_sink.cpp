#include "endo/import_sink.hpp"

#include <iterator>
#include <stdexcept>
#include <utility>
#include <variant>

#include "endo/whitespace.hpp"
#include "endo/writable.hpp"

namespace ilvex {

std::vector<Block>* block_body(Block& block) {
    if (auto* x = std::get_if<Block::Para>(&block.node)) return &x->children;
    if (auto* x = std::get_if<Block::Diaphane>(&block.node)) return &x->children;
    if (auto* x = std::get_if<Block::Englossis>(&block.node)) return &x->children;
    if (auto* x = std::get_if<Block::ParaAxioma>(&block.node)) return &x->children;
    return nullptr;
}

void ImportSink::block(Block&& block) {
    if (!ascii_strings_) compose_strings(block);
    if (in_parts_) {
        in_parts_ = false;
        if (!parts_.empty()) {
            // The rest of the paragraph after the parts gathered.
            std::vector<Inline>& rest = std::get<Block::Paragraph>(block.node).inlines;
            parts_.insert(parts_.end(), std::make_move_iterator(rest.begin()), std::make_move_iterator(rest.end()));
            rest = std::move(parts_);
            parts_ = {};
        }
    }
    if (open_.empty() || takes_pieces()) {
        accept(std::move(block));
    } else {
        block_body(open_.back())->push_back(std::move(block));
    }
}

bool ImportSink::ends_part(const Inline& item) { return item.kind() != InlineKind::Text && !is_separator(item); }

void ImportSink::paragraph_part(std::vector<Inline>& part) {
    // No part ends in a separator, so each one's neighbours are in the part.
    settle_separators(part);
    if (!ascii_strings_) compose_strings(part);
    in_parts_ = true;
    if (takes_pieces()) {
        accept_part(part);
    } else {
        parts_.insert(parts_.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
    }
    part.clear();
}

std::size_t ImportSink::part_before_last(const std::vector<Inline>& items) {
    const std::size_t size = items.size();
    if (size < part_items + 2) return 0;
    const std::size_t count = ends_part(items[size - 2]) ? size - 1 : size - 2;
    return ends_part(items[count - 1]) ? count : 0;
}

void ImportSink::paragraph_part_of_first(std::vector<Inline>& items, std::size_t count) {
    if (count < part_items || !ends_part(items[count - 1])) return;
    std::vector<Inline> after(std::make_move_iterator(items.begin() + static_cast<std::ptrdiff_t>(count)),
                              std::make_move_iterator(items.end()));
    items.resize(count);
    paragraph_part(items);
    items = std::move(after);
}

void ImportSink::open(Block&& block) {
    if (block_body(block) == nullptr) throw std::logic_error("an importer opened a block without a body");
    if (!ascii_strings_) compose_strings(block);
    if (takes_pieces()) accept_open(block);
    open_.push_back(std::move(block));
}

void ImportSink::close() {
    if (open_.empty()) throw std::logic_error("an importer closed a block it did not open");
    if (takes_pieces()) {
        accept_close(open_.back());
        open_.pop_back();
        return;
    }
    Block block = std::move(open_.back());
    open_.pop_back();
    if (open_.empty()) {
        accept(std::move(block));
    } else {
        block_body(open_.back())->push_back(std::move(block));
    }
}

Status DocumentCollector::declaration(std::string_view dialektos,
                                      const std::optional<std::string>& version) {
    document_.dialektos = std::string(dialektos);
    document_.version = version;
    return {};
}

void DocumentCollector::accept(Block&& block) { document_.blocks.push_back(std::move(block)); }

}  // namespace ilvex
