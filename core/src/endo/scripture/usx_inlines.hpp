// The content of USX paragraphs and notes: text, verse marks, character
// spans, notes, references and optional breaks, as the inlines of il-usfm.
#pragma once

#include <cstddef>
#include <string_view>

#include "dialektos/result.hpp"
#include "endo/scripture/scripture_xml.hpp"
#include "endo/trimmed_item_parts.hpp"

namespace ilvex {

// The content of element `element` (a para, char, ref or optbreak) whose
// content starts at `start`, read into `parts`: the index after its
// `Close`. Each token is let go of as it is read, so nothing may refer to
// one after; character spans and notes are opened in `parts`, so that they
// may go to its sink in parts.
Result<std::size_t> read_usx_inlines(const TokenWalk& walk, TrimmedItemParts& parts, std::size_t start,
                                     std::string_view element);

}  // namespace ilvex
