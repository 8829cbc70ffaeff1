#include "endo/item_parts.hpp"

#include <stdexcept>
#include <utility>

#include "endo/whitespace.hpp"

namespace ilvex {

std::vector<std::vector<Inline>*> part_lists(std::vector<Inline>& part, std::size_t opens) {
    std::vector<std::vector<Inline>*> lists{&part};
    for (std::size_t level = 0; level < opens; ++level) lists.push_back(enclosed_items(lists.back()->back()));
    return lists;
}

ItemParts::ItemParts(ImportSink* sink, FirstPart first_part, EachPart each_part)
    : sink_(sink), first_part_(std::move(first_part)), each_part_(std::move(each_part)) {
    levels_.emplace_back();
}

void ItemParts::open(Inline&& item) {
    if (enclosed_items(item) == nullptr) throw std::logic_error("an importer opened an item without content");
    levels_.push_back(Level{std::move(item), {}});
}

void ItemParts::close(const std::function<void(Inline& item, bool handed)>& finish) {
    if (levels_.size() < 2) throw std::logic_error("an importer closed an item it did not open");
    const bool handed = depth() <= sink_open_;
    Level level = std::move(levels_.back());
    levels_.pop_back();
    Inline item = std::move(level.item);
    *enclosed_items(item) = std::move(level.content);
    finish(item, handed);
    if (handed) {
        --sink_open_;
        sink_->close_item(std::move(item));
        return;
    }
    nested_ += enclosed_items(item)->size();
    items().push_back(std::move(item));
}

void ItemParts::hand_on_if_ready() {
    if (sink_ == nullptr) return;
    std::size_t read = nested_;
    for (std::size_t k = sink_open_; k < levels_.size(); ++k) read += levels_[k].content.size();
    if (read < ImportSink::part_items) return;
    Level& innermost = levels_.back();
    if (innermost.content.empty() || ImportSink::ends_part(innermost.content.back())) return hand_on();
    // A list that ends in text cannot go on yet: meanwhile its texts side
    // by side are joined, so that a long run of them is held as one.
    innermost.settled = settle_inner_texts(innermost.content, innermost.settled);
}

// Each item open that the sink has not opened yet goes into the list it was
// opened in, holding its content read so far; a copy without content stays,
// to be given again, with the rest, at its close.
void ItemParts::hand_on() {
    const std::size_t innermost = depth();
    if (first_part_) {
        // The lists handed on for the first time: the paragraph's at its
        // first part, and the content of each item the sink opens now.
        for (std::size_t k = in_parts_ ? sink_open_ + 1 : 0; k <= innermost; ++k) first_part_(levels_[k].content, k);
    }
    // A list that holds an item open, or items of its own, has had items.
    for (std::size_t k = sink_open_; k <= innermost; ++k) {
        if (k < innermost || !levels_[k].content.empty()) levels_[k].handed = true;
    }
    for (std::size_t k = innermost; k > sink_open_; --k) {
        Inline shell = levels_[k].item;
        *enclosed_items(shell) = std::move(levels_[k].content);
        levels_[k].content.clear();
        levels_[k].settled = 0;
        levels_[k - 1].content.push_back(std::move(shell));
    }
    std::vector<Inline>& part = levels_[sink_open_].content;
    if (each_part_) each_part_(part, innermost - sink_open_);
    sink_->opening_part(part, innermost - sink_open_);
    part.clear();
    levels_[sink_open_].settled = 0;
    sink_open_ = innermost;
    nested_ = 0;
    in_parts_ = true;
}

std::vector<Inline> ItemParts::take() {
    if (levels_.size() != 1) throw std::logic_error("an importer ended a paragraph with an item open");
    std::vector<Inline> rest = std::move(levels_.front().content);
    levels_.front().content.clear();
    levels_.front().handed = false;
    levels_.front().settled = 0;
    in_parts_ = false;
    nested_ = 0;
    return rest;
}

}  // namespace ilvex
