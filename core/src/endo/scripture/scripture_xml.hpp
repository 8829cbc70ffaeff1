// What the XML scripture importers (USX, OSIS) share while they walk their
// tokens: the text of a `Text` token as it enters the tree, the space that
// keeps a verse mark apart from what follows it, the steps of reading a
// paragraph's items into TrimmedItemParts, and the messages that quote a
// token.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "dendron/document.hpp"
#include "endo/import_context.hpp"
#include "endo/trimmed_item_parts.hpp"
#include "endo/xml/token_window.hpp"
#include "endo/xml/xml_token.hpp"

namespace ilvex {

// The tokens an import walks, read as far as a converter asks, and its
// context (error constructor, nesting).
struct TokenWalk {
    TokenWindow& tokens;
    ImportContext& context;
};

// The inlines an element's converter built, and the index just after the
// element's `Close`.
struct ConvertedInlines {
    std::vector<Inline> inlines;
    std::size_t next;
};

// The text without the byte order mark that an XML file saved with one
// begins with: it is no content, and not white space either.
std::string_view without_byte_order_mark(std::string_view text);

// The text of a `Text` token: entities decoded, white space runs collapsed.
std::string content_text(const XmlText& token);

// Whether a raw text holds nothing but white space.
bool holds_only_white_space(std::string_view text);

// Whether the last inline is a chapter or verse mark.
bool ends_with_mark(const std::vector<Inline>& inlines);

// Appends a text, after a space when it follows a mark directly and does not
// begin with one; a text right after another joins it.
void push_content_text(std::vector<Inline>& inlines, std::string text);

// Appends a space when the last inline is a mark, so that an element
// following a verse mark does not stick to it.
void space_after_mark(std::vector<Inline>& inlines);

// Appends a space unless the inlines end with a text ending in white space:
// a line break between two words keeps them apart.
void push_word_break(std::vector<Inline>& inlines);

// The token at `i`, `i` moved past it, the tokens before it let go of: for
// a reader that keeps nothing of a token once past it.
Result<const XmlToken*> next_token(const TokenWalk& walk, std::size_t& i);

// Hands the items read on when they make a part, but never after a verse
// mark: a text after one looks at it for the space between them.
void hand_on_if_ready(TrimmedItemParts& parts);

// Reads the content of an element into `parts` (see read_osis_inlines):
// the index after its `Close`.
using InlineReader = Result<std::size_t> (*)(const TokenWalk& walk, TrimmedItemParts& parts, std::size_t start,
                                             std::string_view element);

// The content of an element whose items stand without a sim of their own,
// read by `read` whole (such elements hold a word or a few as a rule) and
// kept as read, for the caller to append; `start` moves past its `Close`.
Result<std::vector<Inline>> read_whole(InlineReader read, const TokenWalk& walk, std::size_t& start,
                                       std::string_view element);

// Drops the separators `parts` ends in when the text that comes next
// begins with white space, as settle_separators would drop them: the
// markup before them may then end a part, where a run of trimmed items with
// white space around them would otherwise never end in markup.
void drop_separators_before(TrimmedItemParts& parts, std::string_view text);

// A text read, added as push_content_text adds it, after
// drop_separators_before.
void push_text(TrimmedItemParts& parts, std::string text);

// A verse mark added as push_verse_milestone adds it, after a space where
// it follows markup that went on in a part as where it follows markup
// still held.
void push_mark(TrimmedItemParts& parts, std::string number);

// The error "{before}{debug text of token}{after}".
Error token_error(const ImportContext& context, std::string_view before, const XmlToken& token,
                  std::string_view after);

// The error "unterminated <{name}>".
Error unterminated_error(const ImportContext& context, std::string_view name);

}  // namespace ilvex
