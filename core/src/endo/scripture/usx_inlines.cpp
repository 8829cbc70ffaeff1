#include "endo/scripture/usx_inlines.hpp"

#include <array>
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "endo/scripture/scripture_blocks.hpp"
#include "endo/xml/xml_walk.hpp"

namespace ilvex {
namespace {

using Inlines = std::vector<Inline>;

// Character styles that mark words (glossary words, Hebrew and Greek words,
// ruby glosses): their content stands as plain text.
constexpr std::array<std::string_view, 5> word_styles = {"w", "wh", "wg", "wa", "rb"};

// Note character styles whose content stands as plain text of the note.
constexpr std::array<std::string_view, 9> plain_note_styles = {"w", "wh", "ft", "fk", "fq", "fqa", "fl", "xt", "xq"};

template <std::size_t N>
bool listed(const std::array<std::string_view, N>& table, std::string_view name) {
    return std::find(table.begin(), table.end(), name) != table.end();
}

// A text that begins `more` joins the text `out` ends with: they are
// written as one, and a run of words (each a span of its own) would
// otherwise be an item per word.
void append(Inlines& out, Inlines&& more) {
    auto* last = out.empty() ? nullptr : std::get_if<Inline::Text>(&out.back().node);
    const auto* first = more.empty() ? nullptr : std::get_if<Inline::Text>(&more.front().node);
    const std::size_t joined = last != nullptr && first != nullptr ? 1 : 0;
    if (joined == 1) last->text += first->text;
    out.insert(out.end(), std::make_move_iterator(more.begin() + joined), std::make_move_iterator(more.end()));
}

std::string_view note_kind(std::string_view style) {
    if (style == "fe") return "fe";
    if (style == "x" || style == "ex") return "x";
    return "f";
}

using Edges = TrimmedItemParts::Edges;

// The content of an element that stands as plain text or without a sim,
// appended as read, its first text joining the one before it.
Result<std::size_t> read_joined(const TokenWalk& walk, TrimmedItemParts& parts, std::size_t start,
                                std::string_view element) {
    Result<Inlines> content = read_whole(read_usx_inlines, walk, start, element);
    if (!content) return std::move(content).error();
    append(parts.items(), std::move(content).value());
    return start;
}

// The content of an element opened as `item` in `parts`, closed after it.
Result<std::size_t> read_item(const TokenWalk& walk, TrimmedItemParts& parts, std::size_t start,
                              std::string_view element, Inline item, Edges edges) {
    parts.open(std::move(item), edges);
    Result<std::size_t> next = read_usx_inlines(walk, parts, start, element);
    if (!next) return next;
    parts.close();
    hand_on_if_ready(parts);
    return next;
}

// The content of a note, read into the note item opened for it.
Result<std::size_t> read_note(const TokenWalk& walk, TrimmedItemParts& parts, std::size_t start) {
    Result<NestingDepth::Level> level = walk.context.enter();
    if (!level) return std::move(level).error();
    std::size_t i = start;
    while (true) {
        Result<const XmlToken*> next = next_token(walk, i);
        if (!next) return std::move(next).error();
        if (*next == nullptr) break;
        const XmlToken& token = **next;
        if (const auto* text = std::get_if<XmlText>(&token)) {
            std::string read = content_text(*text);
            drop_separators_before(parts, read);
            parts.items().emplace_back(Inline::Text{std::move(read)});
            continue;
        }
        if (const auto* close = std::get_if<XmlClose>(&token)) {
            if (close->name == "note") return i;
            return token_error(walk.context, "unexpected ", token, " in a note");
        }
        const auto& open = std::get<XmlOpen>(token);
        if (open.name != "ref" && open.name != "char") {
            return token_error(walk.context, "unexpected ", token, " in a note");
        }
        if (open.self_closing) continue;
        const std::string name(open.name);
        const std::string style(name == "char" ? attribute_value(open.attrs, "style").value_or("") : "");
        Result<std::size_t> after = i;
        if (name == "ref" || listed(plain_note_styles, style)) {
            after = read_joined(walk, parts, i, name);
        } else {
            const Edges edges = style == "fr" || style == "xo" ? Edges::Separated : Edges::Kept;
            after = read_item(walk, parts, i, name, phrase(style, {}), edges);
        }
        if (!after) return after;
        i = after.value();
    }
    return unterminated_error(walk.context, "note");
}

}  // namespace

Result<std::size_t> read_usx_inlines(const TokenWalk& walk, TrimmedItemParts& parts, std::size_t start,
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
            if (close->name == element) return i;
            if (close->name != "ref") return token_error(walk.context, "unexpected ", token, " in inline content");
            continue;
        }
        // What the start tag says is taken before its token is let go of.
        const auto& open = std::get<XmlOpen>(token);
        const std::string name(open.name);
        Result<std::size_t> after = i;
        if (name == "verse") {
            if (const auto number = attribute_value(open.attrs, "number")) push_mark(parts, std::string(*number));
            continue;
        }
        if (name == "char") {
            const auto found = attribute_value(open.attrs, "style");
            if (!found) return walk.context.error("<char> without a style");
            if (open.self_closing) continue;
            space_after_mark(out);
            const std::string style(*found);
            if (listed(word_styles, style)) {
                after = read_joined(walk, parts, i, name);
            } else {
                after = read_item(walk, parts, i, name, phrase(style, {}), Edges::Separated);
            }
        } else if (name == "note") {
            if (open.self_closing) continue;
            Inline item = note(note_kind(attribute_value(open.attrs, "style").value_or("f")), {});
            parts.open(std::move(item), Edges::Kept);
            after = read_note(walk, parts, i);
            if (!after) return after;
            parts.close();
            hand_on_if_ready(parts);
        } else if (name == "ref" || name == "optbreak") {
            if (name == "optbreak") out.emplace_back(Inline::Text{" "});
            if (open.self_closing) continue;
            after = read_joined(walk, parts, i, name);
        } else {
            return token_error(walk.context, "unexpected ", token, " in inline content");
        }
        if (!after) return after;
        i = after.value();
    }
    return unterminated_error(walk.context, element);
}

}  // namespace ilvex
