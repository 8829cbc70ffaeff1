/*
 * Reads OSIS inline content from a token walk into a TrimmedItemParts, and OSIS line groups into a
 * Poem. read_osis_inlines starts at the token after a start tag and returns the index after its
 * matching end tag. It recurses for each styled element, and read_note and read_unwrapped call
 * back into it, so nested markup becomes nested items. Each reader holds a level of the context's
 * nesting bound while it reads. After each item it closes, hand_on_if_ready is called so a long
 * run can go on to the sink.
 */
#include "endo/scripture/osis_inlines.hpp"

#include <utility>

#include "endo/scripture/scripture_blocks.hpp"
#include "endo/whitespace.hpp"
#include "endo/xml/xml_walk.hpp"

namespace ilvex {
namespace {

using Inlines = std::vector<Inline>;

// Moves every item of `more` onto the end of `out`, leaving `more` holding moved-from items.
void append(Inlines& out, Inlines&& more) {
    out.insert(out.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

// The part of an osisID or sID after its last ".".
std::string last_segment(std::string_view id) {
    // "Ps.23.4" gives "4"; an id with no dot is returned whole.
    const std::size_t dot = id.rfind('.');
    return std::string(dot == std::string_view::npos ? id : id.substr(dot + 1));
}

// An absent type reads as empty, so every comparison treats the two alike.
std::string_view type_of(const XmlOpen& open) { return attribute_value(open.attrs, "type").value_or(""); }

// Any other type, or none, falls back to "em".
std::string_view highlight_style(std::string_view type) {
    if (type == "bold") return "bd";
    if (type == "italic") return "it";
    if (type == "small-caps") return "sc";
    if (type == "normal") return "no";
    return "em";
}

// The character style of a segment type; nothing for a segment whose content
// stands alone.
std::optional<std::string_view> segment_style(std::string_view type) {
    // Any other non-empty type is used as the style itself: a type of "x-foo" gives the style
    // "x-foo".
    if (type == "selah") return "qs";
    if (type == "keyword") return "k";
    if (type == "otPassage") return "qt";
    if (type.empty()) return std::nullopt;
    return type;
}

// The character style of an inline element; nothing for an element whose
// content stands without a sim, `unsupported` set for one that is not known.
std::optional<std::string_view> inline_style(const XmlOpen& open, bool& unsupported) {
    const std::string_view name = open.name;
    if (name == "hi") return highlight_style(type_of(open));
    if (name == "divineName") return "nd";
    if (name == "transChange") return "add";
    if (name == "foreign") return "tl";
    if (name == "signed") return "sig";
    // A name of any other type, like a q not of "Jesus", is not unsupported: its content is
    // unwrapped.
    if (name == "name") return type_of(open) == "x-workTitle" ? std::optional<std::string_view>("bk") : std::nullopt;
    if (name == "q") {
        return attribute_value(open.attrs, "who") == "Jesus" ? std::optional<std::string_view>("wj") : std::nullopt;
    }
    if (name == "seg") return segment_style(type_of(open));
    // `unsupported` is assigned only here, so callers start it false; the listed names are
    // unwrapped silently.
    unsupported = !(name == "a" || name == "w" || name == "rdg" || name == "reference" || name == "catchWord");
    return std::nullopt;
}

using Edges = TrimmedItemParts::Edges;

// A line break keeps the words on either side apart, in running text and
// in a note alike: whether `open` is one, its space appended.
bool line_break(const XmlOpen& open, Inlines& out) {
    if (open.name != "lb") return false;
    // Only an lb does anything; every other element is left for the caller to handle.
    push_word_break(out);
    return true;
}

// A self-closing element in running text: line breaks keep words apart,
// quotation and other milestones add nothing.
Status empty_inline(const TokenWalk& walk, const XmlOpen& open, Inlines& out) {
    if (line_break(open, out)) return {};
    // Self-closing q and milestone are dropped; any other self-closing element is an error.
    if (open.name == "q" || open.name == "milestone") return {};
    std::string message = "unexpected <";
    message += open.name;
    message += "/> in inline content";
    return walk.context.error(message);
}

}  // namespace

std::optional<std::string> osis_number(const std::vector<XmlAttribute>& attrs) {
    // The n attribute wins, then the last segment of osisID, then of sID: osisID "Gen.1" with no n
    // gives "1".
    if (const auto n = attribute_value(attrs, "n")) return std::string(*n);
    if (const auto id = attribute_value(attrs, "osisid")) return last_segment(*id);
    if (const auto start = attribute_value(attrs, "sid")) return last_segment(*start);
    return std::nullopt;
}

namespace {

// The content of an element that stands without a sim, appended as read.
Status read_unwrapped(const TokenWalk& walk, TrimmedItemParts& parts, std::size_t& i, std::string_view element) {
    // The content goes through read_osis_inlines into a list of its own, which is then added to
    // the items open at the caller.
    Result<std::vector<Inline>> content = read_whole(read_osis_inlines, walk, i, element);
    if (!content) return std::move(content).error();
    append(parts.items(), std::move(content).value());
    return {};
}

// The content of a note, read into the note item opened for it: its
// references are cross-reference origins ("xo") when `cross_reference`,
// else footnote references ("fr").
Result<std::size_t> read_note(const TokenWalk& walk, TrimmedItemParts& parts, std::size_t start, bool cross_reference) {
    // Notes nest under the same bound as the inlines around them.
    Result<NestingDepth::Level> level = walk.context.enter();
    if (!level) return std::move(level).error();
    std::size_t i = start;
    while (true) {
        Result<const XmlToken*> next = next_token(walk, i);
        if (!next) return std::move(next).error();
        if (*next == nullptr) break;
        const XmlToken& token = **next;
        std::vector<Inline>& out = parts.items();
        if (const auto* text = std::get_if<XmlText>(&token)) {
            std::string read = content_text(*text);
            // Unlike running text, a note's text is not passed to push_text; separators before it
            // are dropped and the text is added as one item.
            drop_separators_before(parts, read);
            parts.items().emplace_back(Inline::Text{std::move(read)});
            continue;
        }
        if (const auto* close = std::get_if<XmlClose>(&token)) {
            if (close->name == "note") return i;
            std::string message = "unmatched </";
            message += close->name;
            message += "> in a note";
            return walk.context.error(message);
        }
        const auto& open = std::get<XmlOpen>(token);
        // In a note, every self-closing element other than lb is ignored without error.
        if (open.self_closing) {
            line_break(open, out);
            continue;
        }
        const std::string name(open.name);
        // Any element but a reference is unwrapped, with no check for unsupported names.
        if (name != "reference") {
            if (Status read = read_unwrapped(walk, parts, i, name); !read) return std::move(read).error();
            continue;
        }
        // A reference becomes a phrase item read up to its own end tag.
        parts.open(phrase(cross_reference ? "xo" : "fr", {}));
        Result<std::size_t> after = read_osis_inlines(walk, parts, i, name);
        if (!after) return after;
        i = after.value();
        parts.close();
        hand_on_if_ready(parts);
    }
    // The tokens ran out before </note>.
    return unterminated_error(walk.context, "note");
}

}  // namespace

Result<std::size_t> read_osis_inlines(const TokenWalk& walk, TrimmedItemParts& parts, std::size_t start,
                                      std::string_view element) {
    Result<NestingDepth::Level> level = walk.context.enter();
    if (!level) return std::move(level).error();
    std::size_t i = start;
    while (true) {
        Result<const XmlToken*> next = next_token(walk, i);
        if (!next) return std::move(next).error();
        if (*next == nullptr) break;
        const XmlToken& token = **next;
        std::vector<Inline>& out = parts.items();
        if (const auto* text = std::get_if<XmlText>(&token)) {
            push_text(parts, content_text(*text));
            continue;
        }
        if (const auto* close = std::get_if<XmlClose>(&token)) {
            // Returns the index after this element's end tag; the recursion for nested elements
            // depends on this.
            if (close->name == element) return i;
            if (close->name == "verse") continue;  // a container verse is transparent
            std::string message = "unmatched </";
            message += close->name;
            message += '>';
            return walk.context.error(message);
        }
        const auto& open = std::get<XmlOpen>(token);
        if (open.name == "verse") {
            // A verse start adds a mark of its number; a verse with neither n, osisID nor sID adds
            // nothing.
            if (attribute_value(open.attrs, "eid")) continue;  // a verse end
            if (std::optional<std::string> number = osis_number(open.attrs)) push_mark(parts, std::move(*number));
            continue;
        }
        if (open.name == "note") {
            // An empty note adds nothing.
            if (open.self_closing) continue;
            const bool cross_reference = type_of(open) == "crossReference";
            // The note item is opened with trimmed edges and closed after read_note returns at
            // </note>.
            parts.open(note(cross_reference ? "x" : "f", {}), Edges::Trimmed);
            Result<std::size_t> after = read_note(walk, parts, i, cross_reference);
            if (!after) return after;
            i = after.value();
            parts.close();
            hand_on_if_ready(parts);
            continue;
        }
        if (open.self_closing) {
            if (Status empty = empty_inline(walk, open, out); !empty) return std::move(empty).error();
            continue;
        }
        // Called before the element's content is read, so it applies to what follows a verse mark.
        space_after_mark(out);
        // What the start tag says is taken before its token is let go of.
        const std::string name(open.name);
        bool unsupported = false;
        const std::optional<std::string_view> style = inline_style(open, unsupported);
        if (!style) {
            if (Status read = read_unwrapped(walk, parts, i, name); !read) return std::move(read).error();
            // The content is read before this check, so an error inside it is returned ahead of
            // the unsupported-element error.
            if (unsupported) return walk.context.error("unsupported inline element <" + name + ">");
            hand_on_if_ready(parts);
            continue;
        }
        // A styled element is read recursively into a phrase of its style.
        parts.open(phrase(*style, {}));
        Result<std::size_t> after = read_osis_inlines(walk, parts, i, name);
        if (!after) return after;
        i = after.value();
        parts.close();
        hand_on_if_ready(parts);
    }
    // The tokens ran out before this element's end tag.
    return unterminated_error(walk.context, element);
}

// Lines of a group and of any nested group go to the same poem, each group boundary breaking the
// strophe.
Result<std::size_t> read_osis_line_group(const TokenWalk& walk, std::size_t start, Poem& poem, bool next_block) {
    Result<NestingDepth::Level> level = walk.context.enter();
    if (!level) return std::move(level).error();
    std::size_t i = start;
    while (true) {
        Result<const XmlToken*> next = next_token(walk, i);
        if (!next) return std::move(next).error();
        if (*next == nullptr) break;
        const XmlToken& token = **next;
        // Only whitespace text is allowed between lines; any other text falls through to the error
        // below.
        if (const auto* text = std::get_if<XmlText>(&token); text != nullptr && holds_only_white_space(text->text)) continue;
        if (const auto* close = std::get_if<XmlClose>(&token); close != nullptr && close->name == "lg") {
            // Ends the strophe at the group's end; the result is ignored, so an empty strophe
            // makes no difference.
            poem.break_strophe();
            return i;
        }
        const auto* open = std::get_if<XmlOpen>(&token);
        if (open != nullptr && open->name == "l") {
            // An empty l adds no line.
            if (open->self_closing) continue;
            std::string genos = "q";
            // level="2" gives "q2"; with no level the genos is "q1".
            genos += attribute_value(open->attrs, "level").value_or("1");
            // begin_line finishes the line before and opens this one as a phrase;
            // read_osis_inlines fills it up to </l>, and end_line then adds it or ends it in
            // parts.
            TrimmedItemParts& line = poem.begin_line(phrase(genos, {}), TrimmedItemParts::Edges::Trimmed, next_block);
            Result<std::size_t> after = read_osis_inlines(walk, line, i, "l");
            if (!after) return after;
            i = after.value();
            poem.end_line(next_block);
            continue;
        }
        if (open != nullptr && open->name == "lg") {
            // A group boundary, whether a nested group or a milestone-form
            // start tag, which is empty and reads on to no end tag.
            poem.break_strophe();
            // A nested group breaks the strophe before it and, through its own </lg>, after it. A
            // second break in a row changes nothing.
            if (open->self_closing) continue;
            Result<std::size_t> after = read_osis_line_group(walk, i, poem, next_block);
            if (!after) return after;
            i = after.value();
            continue;
        }
        // Any other element or end tag inside a group is an error.
        return token_error(walk.context, "unexpected ", token, " in an lg");
    }
    return unterminated_error(walk.context, "lg");
}

}  // namespace ilvex
