// Blocks an importer must keep a while before it hands them on (the notes
// met in a paragraph, which follow it), kept as bytes: a tree of a short
// note costs hundreds of bytes in nodes and vectors, its bytes about its
// text, so a paragraph of very many notes is not held as that many trees.
#pragma once

#include <cstddef>
#include <string>

#include "dendron/document.hpp"

namespace ilvex {

class CompactBlocks {
public:
    void push(Block&& block);
    // Those of `other` after these.
    void append(CompactBlocks&& other) {
        bytes_ += other.bytes_;
        count_ += other.count_;
        other = {};
    }
    bool empty() const { return count_ == 0; }

    // Each block in the order pushed, made again one at a time and given to
    // `take`; none is left after.
    template <class Take>
    void release(Take&& take) {
        std::size_t at = 0;
        for (; count_ > 0; --count_) take(next(at));
        bytes_.clear();
        bytes_.shrink_to_fit();
    }

private:
    Block next(std::size_t& at) const;

    std::string bytes_;
    std::size_t count_ = 0;
};

}  // namespace ilvex
