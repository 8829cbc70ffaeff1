/*
 * SinkLevel releases each flushed batch and hands every block straight to the sink. TitledLevel
 * holds the section back until its first non-empty flush gives a lemma, then opens it and forwards
 * everything through an inner SinkLevel.
 */
#include "endo/streamed_levels.hpp"

#include <utility>

namespace ilvex {

void SinkLevel::flush(MarkedBlocks& blocks) {
    for (Block& block : release_(std::exchange(blocks, {}))) sink_.block(std::move(block));
}

ImportSink* SinkLevel::stream(MarkedBlocks& blocks) {
    flush(blocks);
    return &sink_;
}

void TitledLevel::flush(MarkedBlocks& blocks) {
    if (!opened_ && !failed_ && !blocks.blocks().empty()) {
        std::vector<Inline> lemma = take_lemma_(blocks).value_or(std::vector<Inline>());
        failed_ = lemma.empty();
        if (!failed_) {
            section_.lemma = std::move(lemma);
            sink_.open(std::move(section_));
        }
        opened_ = !failed_;
    }
    if (!opened_) {
        blocks = MarkedBlocks();
        return;
    }
    body_.flush(blocks);
}

// A block given in pieces before any title: the section has none.
ImportSink* TitledLevel::stream(MarkedBlocks& blocks) {
    flush(blocks);
    // Once a piece is streamed, an unopened section can no longer get a title, so every later
    // flush drops its blocks.
    failed_ = !opened_;
    return opened_ ? &sink_ : nullptr;
}

}  // namespace ilvex
