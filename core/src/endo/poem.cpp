#include "endo/poem.hpp"

#include <iterator>
#include <stdexcept>
#include <utility>


namespace ilvex {

Block stichoi_block(std::vector<Strophe> strophes, std::string_view symbol) {
    return Block::Stichoi{true, std::string(symbol), {}, std::move(strophes), {}, {}, Taxis::absent()};
}

void poetry_block(Strophe& current_strophe, std::vector<Strophe>& strophes, std::vector<Block>& blocks,
                  std::string_view symbol) {
    if (!current_strophe.empty()) {
        strophes.push_back(std::move(current_strophe));
        current_strophe.clear();
    }
    if (strophes.empty()) return;
    blocks.push_back(stichoi_block(std::move(strophes), symbol));
    strophes.clear();
}
namespace {

// How many lines a poem gathers before it hands them on: enough that a part
// costs little, few enough to be held at once.
constexpr std::size_t part_lines = 256;

}  // namespace

std::vector<Inline>* Poem::current_line() {
    if (line_) return &line_->items();
    return strophe_.empty() ? nullptr : &strophe_.back();
}

TrimmedItemParts* Poem::line_to_extend(bool next_block) {
    if (!line_) {
        if (strophe_.empty()) return nullptr;
        line_.emplace(next_block ? &sink_ : nullptr, TrimmedItemParts::Trim::BlankTexts, TrimmedItemParts::Edges::Kept,
                      [this] { start_line_parts(); });
        line_->items() = std::move(strophe_.back());
        strophe_.pop_back();
    }
    line_item_.reset();
    return &*line_;
}

const Inline* Poem::lone_item_of_last_line() {
    if (line_ && !line_->in_parts()) return line_->items().size() == 1 ? &line_->items().front() : nullptr;
    if (line_) return line_->items().empty() && line_item_ ? &*line_item_ : nullptr;
    const std::vector<Inline>* last = nullptr;
    if (!strophe_.empty()) {
        last = &strophe_.back();
    } else if (!strophes_.empty() && !strophes_.back().empty()) {
        last = &strophes_.back().back();
    }
    return last != nullptr && last->size() == 1 ? &last->front() : nullptr;
}

TrimmedItemParts& Poem::begin_line(Inline&& opened, TrimmedItemParts::Edges edges, bool next_block) {
    finish_line();
    line_item_ = opened;
    line_.emplace(next_block ? &sink_ : nullptr, TrimmedItemParts::Trim::BlankTexts, TrimmedItemParts::Edges::Kept,
                  [this] { start_line_parts(); });
    line_->open(std::move(opened), edges);
    return *line_;
}

// A line that went in parts stays, for the importer to add to; any other
// is added as a whole.
void Poem::end_line(bool next_block) {
    line_->close();
    if (line_->in_parts()) return;
    std::vector<Inline> line = line_->take().inlines;
    line_.reset();
    add_line(std::move(line), next_block);
}

void Poem::read_line(const std::function<std::vector<Inline>(ItemParts& items)>& read, ItemParts::EachPart each_part,
                     bool next_block) {
    finish_line();
    // Whether the line went in parts, which `read` no longer tells once it
    // took the rest.
    bool parted = false;
    const auto first_part = [this, &parted](std::vector<Inline>&, std::size_t depth) {
        if (depth != 0) return;
        start_line_parts();
        parted = true;
    };
    ItemParts items(next_block ? &sink_ : nullptr, first_part, std::move(each_part));
    std::vector<Inline> rest = read(items);
    if (!parted) {
        add_line(std::move(rest), next_block);
        return;
    }
    end_line_parts(rest);
}

void Poem::start_line_parts() {
    // With no line held, the strophe goes on from the last line handed on
    // unless a break came after it.
    const bool in_strophe = !strophe_.empty() || (strophes_.empty() && continues_);
    std::vector<Strophe> lines = std::move(strophes_);
    strophes_.clear();
    if (!strophe_.empty()) lines.push_back(std::move(strophe_));
    strophe_.clear();
    Block part = stichoi_block(std::move(lines), symbol_);
    sink_.verse_line_start(part, continues_, in_strophe);
    handed_ = true;
    lines_ = 0;
}

// A line taken up again and still short goes back to its strophe; the
// lines after one that went in parts go on with its strophe.
void Poem::finish_line() {
    if (!line_) return;
    const bool parted = line_->in_parts();
    std::vector<Inline> rest = line_->take().inlines;
    line_.reset();
    if (!parted) {
        strophe_.push_back(std::move(rest));
        return;
    }
    end_line_parts(rest);
}

void Poem::end_line_parts(std::vector<Inline>& rest) {
    sink_.verse_line_end(rest);
    continues_ = true;
}

void Poem::drop_last_line() {
    if (line_) {
        if (line_->in_parts()) throw std::logic_error("an importer dropped a verse line in parts");
        line_.reset();
        line_item_.reset();
    } else {
        strophe_.pop_back();
    }
    --lines_;
}

void Poem::add_line(std::vector<Inline> line, bool next_block) {
    finish_line();
    strophe_.push_back(std::move(line));
    if (++lines_ >= part_lines && next_block) hand_on();
}

// After a line that went in parts, the strophe it goes on with is the
// sink's alone. A break after a break changes nothing: the strophe held
// first still goes on from the lines handed on.
bool Poem::break_strophe() {
    finish_line();
    if (strophe_.empty()) return strophes_.empty() && std::exchange(continues_, false);
    strophes_.push_back(std::move(strophe_));
    strophe_.clear();
    return true;
}

// The last line stays, for the importer to add to: the lines of its strophe
// before it go, their strophe continued by the next part.
void Poem::hand_on() {
    const std::size_t kept = strophe_.size() - 1;
    std::vector<Strophe> lines = std::move(strophes_);
    strophes_.clear();
    if (kept > 0) {
        lines.emplace_back(std::make_move_iterator(strophe_.begin()),
                           std::make_move_iterator(strophe_.begin() + static_cast<std::ptrdiff_t>(kept)));
        strophe_.erase(strophe_.begin(), strophe_.begin() + static_cast<std::ptrdiff_t>(kept));
    }
    Block part = stichoi_block(std::move(lines), symbol_);
    sink_.verse_part(part, continues_);
    continues_ = kept > 0;
    handed_ = true;
    lines_ = strophe_.size();
}

void Poem::close(std::vector<Block>& blocks) {
    finish_line();
    const std::size_t before = blocks.size();
    poetry_block(strophe_, strophes_, blocks, symbol_);
    lines_ = 0;
    if (!std::exchange(handed_, false)) return;
    // The last lines go as a part too: the block then only ends the poem,
    // holding no strophes when a line in parts was its last.
    if (blocks.size() == before) blocks.push_back(stichoi_block({}, symbol_));
    Block& poem = blocks.back();
    sink_.verse_part(poem, continues_);
    std::get<Block::Stichoi>(poem.node).strophes.clear();
    continues_ = false;
}

}  // namespace ilvex
