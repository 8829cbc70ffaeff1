/*
 * Keeps the books between an importer and a concrete sink. Blocks, paragraph parts, open inline
 * items, lemma parts and verse parts either pass straight to the accept_ hooks of a sink that
 * takes pieces, or are gathered here until their block is whole and then go to accept. open_
 * stacks opened blocks, while parts_, gathered_open_ and verse_parts_ hold the pieces of the one
 * paragraph, item chain or line block being read. Strings are put in NFC on entry unless
 * take_ascii_strings was called. Calls out of order throw std::logic_error.
 */
#include "endo/import_sink.hpp"

#include <iterator>
#include <stdexcept>
#include <utility>
#include <variant>

#include "endo/whitespace.hpp"
#include "endo/writable.hpp"

namespace ilvex {

// Only these four alternatives have a body of blocks; open() rejects any block for which this is
// null, so close() and block() can dereference it unchecked.
std::vector<Block>* block_body(Block& block) {
    if (auto* x = std::get_if<Block::Para>(&block.node)) return &x->children;
    if (auto* x = std::get_if<Block::Diaphane>(&block.node)) return &x->children;
    if (auto* x = std::get_if<Block::Englossis>(&block.node)) return &x->children;
    if (auto* x = std::get_if<Block::ParaAxioma>(&block.node)) return &x->children;
    return nullptr;
}

void ImportSink::block(Block&& block) {
    if (open_items_ > 0) throw std::logic_error("an importer ended a block with an item open");
    if (!ascii_strings_) compose_strings(block);
    if (in_lemma_) throw std::logic_error("an importer gave a block before the Para of a lemma in parts");
    // With a paragraph in parts, the next block must be the Paragraph holding its rest; any other
    // alternative makes std::get throw.
    if (in_parts_) end_parts(std::get<Block::Paragraph>(block.node).inlines);
    if (verse_parts_) {
        // The line block whose strophes came in parts, whole again.
        std::vector<Strophe>& rest = std::get<Block::Stichoi>(block.node).strophes;
        rest.insert(rest.begin(), std::make_move_iterator(verse_parts_->begin()),
                    std::make_move_iterator(verse_parts_->end()));
        verse_parts_.reset();
    }
    // At top level, or in a sink that took the open already, the block goes to accept; otherwise
    // it becomes a child of the innermost gathered block.
    if (open_.empty() || takes_pieces()) {
        accept(std::move(block));
    } else {
        block_body(open_.back())->push_back(std::move(block));
    }
}

// in_parts_ clears even when nothing was gathered, as in a sink that takes pieces. Otherwise the
// rest follows the gathered parts: parts [a, b] and rest [c] give rest [a, b, c].
void ImportSink::end_parts(std::vector<Inline>& rest) {
    in_parts_ = false;
    if (parts_.empty()) return;
    parts_.insert(parts_.end(), std::make_move_iterator(rest.begin()), std::make_move_iterator(rest.end()));
    rest = std::move(parts_);
    // Reset after the move so that the next paragraph starts from an empty list.
    parts_ = {};
}

bool ImportSink::ends_part(const Inline& item) { return item.kind() != InlineKind::Text && !is_separator(item); }

void ImportSink::paragraph_part(std::vector<Inline>& part) { opening_part(part, 0); }

void ImportSink::prepare_part(std::vector<Inline>& part, std::size_t opens) {
    std::vector<Inline>* list = &part;
    // Walks `opens` levels down through the last item of each list, settling separators at each;
    // with opens 2 the part, its last item's content and that content's last item's content are
    // all settled.
    for (std::size_t level = 0;; ++level) {
        // No list ends in a separator, so each one's neighbours are in it.
        settle_separators(*list);
        if (level == opens) break;
        list = enclosed_items(list->back());
        if (list == nullptr) throw std::logic_error("an importer opened an item without content");
    }
    if (!ascii_strings_) compose_strings(part);
}

std::vector<Inline>& ImportSink::gathered_list() {
    return gathered_open_.empty() ? parts_ : *enclosed_items(gathered_open_.back());
}

void ImportSink::opening_part(std::vector<Inline>& part, std::size_t opens) {
    // An empty part with no open item has nothing to settle or compose.
    if (!part.empty() || opens > 0) prepare_part(part, opens);
    in_parts_ = true;
    if (takes_pieces()) {
        if (opens == 0) {
            accept_part(part);
        } else {
            accept_opening_part(part, opens);
        }
    } else {
        // A gathering sink appends the part to the content of the innermost item still open, or to
        // parts_ when none is.
        std::vector<Inline>& into = gathered_list();
        into.insert(into.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
        // Each open item leaves its list, to wait for its end.
        for (std::size_t level = 0; level < opens; ++level) {
            std::vector<Inline>& list = gathered_list();
            Inline open = std::move(list.back());
            list.pop_back();
            gathered_open_.push_back(std::move(open));
        }
    }
    open_items_ += opens;
    // The importer reuses the list, so it is cleared in both branches.
    part.clear();
}

void ImportSink::close_item(Inline&& item) {
    if (open_items_ == 0) throw std::logic_error("an importer closed an item it did not open");
    // The item given here holds only the content after its last part; it is settled and composed
    // before either branch.
    std::vector<Inline>* rest = enclosed_items(item);
    settle_separators(*rest);
    if (!ascii_strings_) compose_strings(item);
    --open_items_;
    if (takes_pieces()) {
        accept_item_end(item);
        return;
    }
    // The item is whole again: its content gathered, then the rest.
    Inline whole = std::move(gathered_open_.back());
    gathered_open_.pop_back();
    std::vector<Inline>& content = *enclosed_items(whole);
    content.insert(content.end(), std::make_move_iterator(rest->begin()), std::make_move_iterator(rest->end()));
    *rest = std::move(content);
    gathered_list().push_back(std::move(item));
}

void ImportSink::verse_part(Block& part, bool continues) {
    if (!ascii_strings_) compose_strings(part);
    if (takes_pieces()) {
        accept_verse_part(part, continues);
        return;
    }
    // A gathering sink needs a Stichoi here. When continuing, the part's first strophe extends the
    // last gathered one: gathered [[l1]] and part [[l2], [l3]] give [[l1, l2], [l3]].
    std::vector<Strophe>& strophes = std::get<Block::Stichoi>(part.node).strophes;
    if (!verse_parts_) verse_parts_.emplace();
    auto next = strophes.begin();
    if (continues && next != strophes.end() && !verse_parts_->empty()) {
        Strophe& last = verse_parts_->back();
        last.insert(last.end(), std::make_move_iterator(next->begin()), std::make_move_iterator(next->end()));
        ++next;
    }
    verse_parts_->insert(verse_parts_->end(), std::make_move_iterator(next), std::make_move_iterator(strophes.end()));
}

void ImportSink::verse_line_start(Block& part, bool continues, bool in_strophe) {
    if (takes_pieces()) {
        if (!ascii_strings_) compose_strings(part);
        accept_verse_line_start(part, continues, in_strophe);
    } else {
        verse_part(part, continues);
        // Read by verse_line_end to decide whether the long line starts a strophe or joins the
        // last one.
        line_in_strophe_ = in_strophe;
    }
    // Set after verse_part, so the line's items come as paragraph parts and end_parts gathers them
    // at verse_line_end.
    in_parts_ = true;
}

void ImportSink::verse_line_end(std::vector<Inline>& rest) {
    if (open_items_ > 0) throw std::logic_error("an importer ended a verse line with an item open");
    if (!ascii_strings_) compose_strings(rest);
    in_parts_ = false;
    if (takes_pieces()) {
        accept_verse_line_end(rest);
        return;
    }
    // The line is whole again: its parts gathered, then the rest.
    end_parts(rest);
    std::vector<Strophe>& strophes = *verse_parts_;
    // With no strophe gathered yet, a strophe is started even when the line was to continue one.
    if (!line_in_strophe_ || strophes.empty()) strophes.emplace_back();
    strophes.back().push_back(std::move(rest));
}

std::size_t ImportSink::part_before_last(const std::vector<Inline>& items) {
    const std::size_t size = items.size();
    // The last item stays, and a text before it too. With 1026 items: if index 1024 ends a part
    // the count is 1025; else it is 1024 when index 1023 ends a part, and 0 otherwise.
    if (size < part_items + 2) return 0;
    const std::size_t count = ends_part(items[size - 2]) ? size - 1 : size - 2;
    return ends_part(items[count - 1]) ? count : 0;
}

void ImportSink::paragraph_part_of_first(std::vector<Inline>& items, std::size_t count) {
    if (count < part_items || !ends_part(items[count - 1])) return;
    // The items after `count` are moved out first because paragraph_part clears the list it takes.
    std::vector<Inline> after(std::make_move_iterator(items.begin() + static_cast<std::ptrdiff_t>(count)),
                              std::make_move_iterator(items.end()));
    items.resize(count);
    paragraph_part(items);
    items = std::move(after);
}

void ImportSink::lemma_start(Block&& head) {
    if (!std::holds_alternative<Block::Para>(head.node)) {
        throw std::logic_error("an importer gave a lemma in parts to no Para");
    }
    if (in_lemma_ || in_parts_) throw std::logic_error("an importer began a lemma inside the parts of another");
    if (!ascii_strings_) compose_strings(head);
    // block() throws while this is set, until open() ends the lemma; only a sink that takes pieces
    // sees head.
    in_lemma_ = true;
    if (takes_pieces()) accept_lemma_start(head);
}

void ImportSink::open(Block&& block) {
    if (block_body(block) == nullptr) throw std::logic_error("an importer opened a block without a body");
    if (!ascii_strings_) compose_strings(block);
    // The first open after lemma_start must be the lemma's Para, or std::get throws; its remaining
    // lemma receives the gathered parts.
    if (std::exchange(in_lemma_, false)) {
        if (open_items_ > 0) throw std::logic_error("an importer ended a lemma with an item open");
        end_parts(std::get<Block::Para>(block.node).lemma);
    }
    // A sink that takes pieces still stacks the block, its children not read, so that close can
    // give it to accept_close.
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
    // A gathering sink moves the finished block into its parent's body, or to accept when it was
    // outermost.
    Block block = std::move(open_.back());
    open_.pop_back();
    if (open_.empty()) {
        accept(std::move(block));
    } else {
        block_body(open_.back())->push_back(std::move(block));
    }
}

// Takes any declaration unchecked; a second call replaces the first.
Status DocumentCollector::declaration(std::string_view dialektos,
                                      const std::optional<std::string>& version) {
    document_.dialektos = std::string(dialektos);
    document_.version = version;
    return {};
}

void DocumentCollector::accept(Block&& block) { document_.blocks.push_back(std::move(block)); }

}  // namespace ilvex
