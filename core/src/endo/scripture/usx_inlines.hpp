// The content of USX paragraphs and notes: text, verse marks, character
// spans, notes, references and optional breaks, as the inlines of il-usfm.
#pragma once

#include <cstddef>
#include <string_view>

#include "dialektos/result.hpp"
#include "endo/import_sink.hpp"
#include "endo/scripture/scripture_xml.hpp"

namespace ilvex {

// The inlines of element `element` (a para, char, ref or optbreak) whose
// content starts at `start`, and the index after its `Close`.
Result<ConvertedInlines> import_usx_inlines(const TokenWalk& walk, std::size_t start, std::string_view element);

// The inlines of a para at book level whose content starts at `start`: its
// tokens let go of as they are read, so nothing may refer to them after,
// and with `parts` its first items handed there in parts (see
// ImportSink::paragraph_part), the rest given.
Result<ConvertedInlines> import_usx_para_inlines(const TokenWalk& walk, std::size_t start, ImportSink* parts);

// The inlines of a note whose content starts at `start`.
Result<ConvertedInlines> import_usx_note(const TokenWalk& walk, std::size_t start);

}  // namespace ilvex
