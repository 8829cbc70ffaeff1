#include "endo/scripture/poem.hpp"

#include <iterator>
#include <utility>

#include "endo/scripture/scripture_blocks.hpp"

namespace ilvex {
namespace {

// How many lines a poem gathers before it hands them on: enough that a part
// costs little, few enough to be held at once.
constexpr std::size_t part_lines = 256;

}  // namespace

std::vector<Inline>* Poem::last_line() {
    if (!strophe_.empty()) return &strophe_.back();
    if (!strophes_.empty() && !strophes_.back().empty()) return &strophes_.back().back();
    return nullptr;
}

void Poem::add_line(std::vector<Inline> line, bool next_block) {
    strophe_.push_back(std::move(line));
    if (++lines_ >= part_lines && next_block) hand_on();
}

bool Poem::break_strophe() {
    if (strophe_.empty()) return false;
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
    poetry_block(strophe_, strophes_, blocks, symbol_);
    lines_ = 0;
    if (!std::exchange(handed_, false)) return;
    // The last lines go as a part too: the block then only ends the poem.
    Block& poem = blocks.back();
    sink_.verse_part(poem, continues_);
    std::get<Block::Stichoi>(poem.node).strophes.clear();
    continues_ = false;
}

}  // namespace ilvex
