// The content of OSIS paragraphs, titles, lines and notes: text, verse
// marks, the inline elements mapped onto the character styles of il-usfm,
// notes, and the line groups of poetry.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialektos/result.hpp"
#include "endo/poem.hpp"
#include "endo/scripture/scripture_xml.hpp"
#include "endo/trimmed_item_parts.hpp"

namespace ilvex {

// The number of a chapter or verse element: its n, else the part after the
// last "." of its osisID, else of its sID; nothing without any of them.
std::optional<std::string> osis_number(const std::vector<XmlAttribute>& attrs);

// The content of element `element` (a paragraph, title, line or inline
// element) whose content starts at `start`, read into `parts`: the index
// after its `Close`. Each token is let go of as it is read, so nothing may
// refer to one after; the items of an element mapped onto a style are
// opened in `parts`, so that they may go to its sink in parts.
Result<std::size_t> read_osis_inlines(const TokenWalk& walk, TrimmedItemParts& parts, std::size_t start,
                                      std::string_view element);

// The lines of a line group whose content starts at `start`, added to
// `poem` (which may hand them on when `next_block`): the lines directly
// inside it make a strophe, and each nested group strophes of its own. The
// index after the group's `Close`.
Result<std::size_t> read_osis_line_group(const TokenWalk& walk, std::size_t start, Poem& poem, bool next_block);

}  // namespace ilvex
