// The loop of a light-markup block parser that may fail, over the top
// level or a nested one. `read_block(lines, i)` reads the construct that begins at line
// `i`, handing its blocks to the importer's sink as it reads them, and
// gives the index after it, or the import's error.
#pragma once

#include <cstddef>
#include <utility>

#include "dialektos/result.hpp"
#include "endo/light_markup/line_window.hpp"

namespace ilvex {

// Each construct's lines are dropped once it is read, so that neither the
// lines nor the tree of the whole text are ever held: a nested level's too,
// whose lines the enclosing level is done with but for those after it.
template <typename ReadBlock>
Status read_level(LineRange lines, std::size_t i, ReadBlock read_block) {
    while (lines.has(i)) {
        Result<std::size_t> next = read_block(lines, i);
        if (!next) return std::move(next).error();
        i = *next;
        lines.window.drop_before(i);
    }
    return {};
}

template <typename ReadBlock>
Status stream_blocks(LineWindow& window, ReadBlock read_block) {
    return read_level(LineRange{window, LineRange::unbounded}, 0, read_block);
}

}  // namespace ilvex
