// The window of tokens as the TEI converters read it: numbered divisions
// ("div1" to "div9") are read as "div", their level coming from their
// nesting, and beside each token stands the count of the verse lines and
// of the prose blocks that open before it, which tells a speech in verse
// from one in prose without a scan of its content.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "endo/xml/token_window.hpp"

namespace ilvex {

class TeiTokens : public TokenWindow {
public:
    explicit TeiTokens(std::string_view text);

    // How many start tags of verse lines ("l"), and of prose ("p", "ab",
    // "quote"), stand before index `i`; an index past the last token gives
    // those of the whole text.
    std::size_t lines_before(std::size_t i) { return opens_before(i, verse_lines); }
    std::size_t prose_before(std::size_t i) { return opens_before(i, prose_blocks); }

private:
    static constexpr std::size_t verse_lines = 0;
    static constexpr std::size_t prose_blocks = 1;

    static std::optional<std::size_t> tally(std::string_view name);
};

}  // namespace ilvex
