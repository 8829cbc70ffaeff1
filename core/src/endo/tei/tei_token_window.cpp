/*
 * Builds the TEI token window, reading numbered divisions as "div" and tallying verse-line and
 * prose start tags in two counters.
 */
#include "endo/tei/tei_token_window.hpp"

#include <string>

namespace ilvex {
namespace {

void rename_numbered_division(std::string& name) {
    // Only "div" plus one digit: "div3" becomes "div", while "div10" stays.
    if (name.size() == 4 && name.starts_with("div") && name[3] >= '0' && name[3] <= '9') name = "div";
}

}  // namespace

TeiTokens::TeiTokens(std::string_view text) : TokenWindow(text, {rename_numbered_division, tally}) {}

// Gives the counter a start tag adds to; nullopt counts it nowhere.
std::optional<std::size_t> TeiTokens::tally(std::string_view name) {
    if (name == "l") return verse_lines;
    if (name == "p" || name == "ab" || name == "quote") return prose_blocks;
    return std::nullopt;
}

}  // namespace ilvex
