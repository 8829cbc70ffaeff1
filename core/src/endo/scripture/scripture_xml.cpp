/*
 * Helpers that the USX and OSIS readers call while walking XML tokens. They turn raw text into
 * inlines, keep a space between a verse mark and what follows it, and decide when the items
 * gathered in TrimmedItemParts may be handed on. A text joins the Text before it, and a space goes
 * after a mark. hand_on_if_ready holds items back while the last one is a mark, so that the next
 * text can still see it. next_token releases the tokens behind the reader, so no token read before
 * may be referred to afterwards.
 */
#include "endo/scripture/scripture_xml.hpp"

#include <utility>

#include "dialektos/unicode.hpp"
#include "endo/scripture/scripture_blocks.hpp"
#include "endo/whitespace.hpp"
#include "endo/xml/xml_entities.hpp"

namespace ilvex {

std::string_view without_byte_order_mark(std::string_view text) {
    constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
    // Only one mark, at the very start, is removed.
    if (text.starts_with(byte_order_mark)) text.remove_prefix(byte_order_mark.size());
    return text;
}

// Entities are decoded before collapsing, so white space written as an entity collapses with the
// plain white space around it.
std::string content_text(const XmlText& token) { return collapse_whitespace(decode_xml_entities(token.text)); }

// An empty text counts as holding only white space.
bool holds_only_white_space(std::string_view text) { return unicode::trim(text).empty(); }

bool ends_with_mark(const std::vector<Inline>& inlines) {
    return !inlines.empty() && std::holds_alternative<Inline::Monosim>(inlines.back().node);
}

// Joining adds no space: "In the" followed by "beginning" gives "In thebeginning", so spacing is
// the caller's. The join returns before the mark check, so only a text that starts a new item gets
// a leading space after a mark.
void push_content_text(std::vector<Inline>& inlines, std::string text) {
    // Texts side by side are written as one: joining them here spares an
    // item of the tree per piece of text, which a long book holds many of.
    if (!inlines.empty()) {
        if (auto* last = std::get_if<Inline::Text>(&inlines.back().node)) {
            last->text += text;
            return;
        }
    }
    if (ends_with_mark(inlines) && !text.starts_with(' ')) text.insert(text.begin(), ' ');
    inlines.emplace_back(Inline::Text{std::move(text)});
}

void space_after_mark(std::vector<Inline>& inlines) {
    if (ends_with_mark(inlines)) inlines.emplace_back(Inline::Text{" "});
}

// On empty inlines a space is still appended.
void push_word_break(std::vector<Inline>& inlines) {
    if (!inlines.empty()) {
        if (const auto* text = std::get_if<Inline::Text>(&inlines.back().node); text != nullptr && !text->text.empty()) {
            std::size_t end = text->text.size();
            if (unicode::is_whitespace(unicode::prev_char(text->text, end))) return;
        }
    }
    inlines.emplace_back(Inline::Text{" "});
}

// The tokens before `i` are released first. `i` moves on even when `at` fails.
Result<const XmlToken*> next_token(const TokenWalk& walk, std::size_t& i) {
    walk.tokens.release(i);
    return walk.tokens.at(i++);
}

void hand_on_if_ready(TrimmedItemParts& parts) {
    // While the last item is a mark, nothing is handed on; the next text added calls this again.
    if (!ends_with_mark(parts.items())) parts.hand_on_if_ready();
}

Result<std::vector<Inline>> read_whole(InlineReader read, const TokenWalk& walk, std::size_t& start,
                                       std::string_view element) {
    // Built with a null first argument, so nothing is handed on while reading and all the items
    // are taken at the end.
    TrimmedItemParts whole(nullptr, TrimmedItemParts::Trim::BlankTexts, TrimmedItemParts::Edges::Kept);
    Result<std::size_t> next = read(walk, whole, start, element);
    // On an error `start` keeps its old value.
    if (!next) return std::move(next).error();
    start = next.value();
    return std::move(whole.take().inlines);
}

void drop_separators_before(TrimmedItemParts& parts, std::string_view text) {
    std::vector<Inline>& out = parts.items();
    // This acts only when the text starts with a plain space and the items end in a separator.
    // Every trailing separator is removed, so [phrase, separator] followed by " and" leaves
    // [phrase], which may then be handed on.
    if (!text.starts_with(' ') || out.empty() || !is_separator(out.back())) return;
    while (!out.empty() && is_separator(out.back())) out.pop_back();
    hand_on_if_ready(parts);
}

// A list that ends in text goes on in no part, but is asked all the same:
// meanwhile its texts side by side are joined (see
// ItemParts::hand_on_if_ready), so that words kept apart by line breaks
// are held as one text.
void push_text(TrimmedItemParts& parts, std::string text) {
    drop_separators_before(parts, text);
    push_content_text(parts.items(), std::move(text));
    hand_on_if_ready(parts);
}

void push_mark(TrimmedItemParts& parts, std::string number) {
    // The items already handed on are no longer in the list for push_verse_milestone to look at. A
    // space stands in for them so the mark does not touch that markup.
    if (parts.items().empty() && parts.items_handed()) parts.items().emplace_back(Inline::Text{" "});
    push_verse_milestone(parts.items(), std::move(number));
}

Error token_error(const ImportContext& context, std::string_view before, const XmlToken& token,
                  std::string_view after) {
    std::string message(before);
    message += format_xml_token(token);
    message += after;
    return context.error(message);
}

// With name "p", the message is "unterminated <p>".
Error unterminated_error(const ImportContext& context, std::string_view name) {
    std::string message = "unterminated <";
    message += name;
    message += '>';
    return context.error(message);
}

}  // namespace ilvex
