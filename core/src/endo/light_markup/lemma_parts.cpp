#include "endo/light_markup/lemma_parts.hpp"

#include <utility>

#include "endo/light_markup/light_blocks.hpp"
#include "endo/whitespace.hpp"
#include "endo/writable.hpp"

namespace ilvex {

LemmaParts::LemmaParts(ImportSink& sink, Block::Para head, bool trimmed)
    : sink_(sink),
      head_(std::move(head)),
      trimmed_(trimmed),
      items_(&sink, [this](std::vector<Inline>& list, std::size_t depth) { first_part(list, depth); },
             isolate_part_backslashes) {}

void LemmaParts::first_part(std::vector<Inline>& list, std::size_t depth) {
    if (depth != 0) return;
    sink_.lemma_start(Block(head_));
    if (trimmed_) trim_blank_start(list);
}

// The rest is complete, as each part was: its texts ending in a backslash
// before markup are split off there.
Block::Para LemmaParts::take() {
    const bool handed = items_.in_parts();
    std::vector<Inline> rest = items_.take();
    isolate_trailing_backslashes(rest);
    if (trimmed_) {
        if (handed) {
            trim_blank_end(rest);
        } else {
            trim_inlines(rest);
        }
    }
    Block::Para para = std::move(head_);
    para.lemma = std::move(rest);
    return para;
}

}  // namespace ilvex
