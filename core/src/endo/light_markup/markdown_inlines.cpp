#include "endo/light_markup/markdown_inlines.hpp"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "dendron/writer_forms.hpp"
#include "dialektos/lexical.hpp"
#include "endo/light_markup/inline_converter.hpp"
#include "endo/light_markup/light_blocks.hpp"
#include "endo/light_markup/next_occurrence.hpp"
#include "endo/writable.hpp"
#include "endo/tree_builders.hpp"

namespace ilvex {
namespace {

using Kind = FlatInline::Kind;

// Reads ranges of a text into a flat list: the shared constructs, "*" and
// "**" spans and footnote references. Since a span holds no closer of its
// kind and a link text no "]", the ranges read nest only a few deep.
// A paragraph's list, once it holds a part's items, goes as a tree to the
// ItemParts that hand it on, spans still open included, and is read on
// from empty.
class MarkdownInlineReader final : public LightInlineScanner {
public:
    // With `parts`, the text is a paragraph's (a heading's of
    // `heading_level`), handed on in parts.
    MarkdownInlineReader(std::string_view text, FlatInlines& out, ImportSink* parts, std::size_t heading_level)
        : LightInlineScanner(text, starts), out_(out), sink_(parts), heading_level_(heading_level) {}

    // Appends the items of [begin, end) to the list.
    void read(std::size_t begin, std::size_t end) const;

    // Once the text is read: the paragraph's items as a tree, the rest
    // after its parts, when some went to the ItemParts; else nothing, and
    // the list holds them all.
    std::optional<std::vector<Inline>> tree_rest() const;

private:
    static constexpr Starts starts{"`*<[", true};

    // The construct that the byte at `i` begins in [begin, end): its items
    // appended, and the index after it; or nothing, the list left as it
    // was: the byte is text.
    std::optional<std::size_t> construct_at(std::size_t i, std::size_t begin, std::size_t end) const;
    std::optional<std::size_t> star_span(std::size_t i, std::size_t end) const;
    std::optional<std::size_t> footnote_reference(std::size_t i, std::size_t end) const;
    std::optional<std::size_t> code_span(std::size_t i, std::size_t end) const;
    std::optional<std::size_t> autolink(std::size_t i, std::size_t end) const;
    std::optional<std::size_t> link(std::size_t i, std::size_t begin, std::size_t end) const;

    void push(Kind kind, std::string_view text, std::string_view target = {}) const {
        out_.items.push_back({kind, false, true, text, target, nullptr});
    }
    // The link sim holding `target` as its one text.
    void push_link(std::string_view target) const {
        push(Kind::Open, link_symbol);
        push(Kind::Text, target);
        push(Kind::Close, {});
    }

    // The items read so far to the ItemParts, which hands them on when
    // they make a part.
    void hand_on_part() const;

    NextOccurrence stars_{text_, "*"};
    NextOccurrence star_pairs_{text_, "**"};  // the first star of a "**", overlapping ones included
    FlatInlines& out_;
    ImportSink* const sink_;  // the sink of a paragraph's parts, or null
    const std::size_t heading_level_;
    // The paragraph's items gone as trees, made when the first go: most
    // paragraphs have too few.
    mutable std::unique_ptr<ItemParts> parts_;
};

// The runs of text between two constructs make one text of the tree: a run
// right after the one before it in the text extends it, any other (an
// escaped character) joins it.
void MarkdownInlineReader::read(std::size_t begin, std::size_t end) const {
    std::vector<FlatInline>& items = out_.items;
    std::size_t texts_from = items.size();  // the items from here on are texts of the current run
    const auto text = [&](std::size_t from, std::size_t to) {
        const std::string_view piece = text_.substr(from, to - from);
        if (items.size() == texts_from) {
            push(Kind::Text, piece);
            return;
        }
        FlatInline& last = items.back();
        if (last.text.data() + last.text.size() == piece.data()) {
            last.text = std::string_view(last.text.data(), last.text.size() + piece.size());
        } else {
            items.push_back({Kind::Text, true, true, piece, {}, nullptr});
        }
    };
    const auto construct = [&](std::size_t i) {
        const std::optional<std::size_t> after = construct_at(i, begin, end);
        if (after) texts_from = items.size();
        // A construct read ends in markup, so that no text is split.
        if (after && sink_ != nullptr && items.size() >= ImportSink::part_items && items.back().kind != Kind::Text) {
            hand_on_part();
            texts_from = 0;
        }
        return after;
    };
    scan(begin, end, text, construct);
}

void MarkdownInlineReader::hand_on_part() const {
    if (!parts_) parts_.reset(new ItemParts(paragraph_parts(sink_, heading_level_)));
    append_flat_items(out_, *parts_);
    parts_->hand_on_if_ready();
    out_.clear();
}

std::optional<std::vector<Inline>> MarkdownInlineReader::tree_rest() const {
    if (!parts_) return std::nullopt;
    append_flat_items(out_, *parts_);
    out_.clear();
    std::vector<Inline> rest = parts_->take();
    isolate_trailing_backslashes(rest);
    return rest;
}

std::optional<std::size_t> MarkdownInlineReader::construct_at(std::size_t i, std::size_t begin,
                                                              std::size_t end) const {
    switch (text_[i]) {
        case '`': return code_span(i, end);
        case '*': return star_span(i, end);
        case '<': return autolink(i, end);
        case '[':
            if (auto reference = footnote_reference(i, end)) return reference;
            return link(i, begin, end);
        default: return std::nullopt;
    }
}

// "**" when a second star follows, else "*"; the closer is the next
// occurrence of the same delimiter, with no flanking rules.
std::optional<std::size_t> MarkdownInlineReader::star_span(std::size_t i, std::size_t end) const {
    const bool strong = i + 1 < end && text_[i + 1] == '*';
    const std::size_t width = strong ? 2 : 1;
    std::optional<std::size_t> close;
    if (!strong) {
        close = stars_.first(i + 1, end);
    } else if (i + 4 <= end) {
        close = star_pairs_.first(i + 2, end - 1);  // both stars before the end
    }
    if (!close) return std::nullopt;
    push(Kind::Open, strong ? "**" : "*");
    read(i + width, *close);
    push(Kind::Close, {});
    return *close + width;
}

// "[^label]": a label that is not a valid onym (empty, or holding white
// space) could not be written as a deixis target, and the bracket is read
// as any other.
std::optional<std::size_t> MarkdownInlineReader::footnote_reference(std::size_t i, std::size_t end) const {
    if (i + 1 >= end || text_[i + 1] != '^') return std::nullopt;
    // The first "]" after the "[" is after the "^": asked from the "[", as
    // the link reader asks next, the question does not go back.
    const auto close = close_bracket(i + 1, end);
    if (!close) return std::nullopt;
    const std::string_view label = text_.substr(i + 2, *close - i - 2);
    if (!is_valid_onym(label)) return std::nullopt;
    push(Kind::Deixis, "^", label);
    return *close + 1;
}

std::optional<std::size_t> MarkdownInlineReader::code_span(std::size_t i, std::size_t end) const {
    const auto close = code_span_close(i, end);
    if (!close) return std::nullopt;
    push(Kind::Enlexis, text_.substr(i + 1, *close - i - 1));
    return *close + 1;
}

std::optional<std::size_t> MarkdownInlineReader::autolink(std::size_t i, std::size_t end) const {
    const auto found = find_autolink(i, end);
    if (!found) return std::nullopt;
    push_link(found->in_text ? found->target : std::string_view(out_.made.emplace_back(found->target)));
    return found->end;
}

std::optional<std::size_t> MarkdownInlineReader::link(std::size_t i, std::size_t begin, std::size_t end) const {
    const auto found = find_link(i, begin, end);
    if (!found) return std::nullopt;
    if (found->form != Link::Form::Target) read(i + 1, found->text_end);
    if (found->form == Link::Form::Text) return found->end;
    if (found->form == Link::Form::TextAndTarget) push(Kind::Text, " (");
    push_link(found->url);
    if (found->form == Link::Form::TextAndTarget) push(Kind::Text, ")");
    return found->end;
}

// Appends the inlines of `text` to `out`, or gives them as a tree (see
// MarkdownInlineReader::tree_rest); a heading's (`heading_level` 1 to 6)
// inside the endo-simmere of its symbol. Every text they hold is a piece
// of `text`, a constant without bytes written otherwise or an autolink's
// target, decoded from the text's own characters: one search of `text`
// answers for them all.
std::optional<std::vector<Inline>> append_inlines(std::string_view text, FlatInlines& out, ImportSink* parts,
                                                  std::size_t heading_level = 0) {
    static constexpr std::string_view hashes = "######";
    const MarkdownInlineReader reader(text, out, parts, heading_level);
    if (heading_level != 0) out.items.push_back({Kind::Open, false, true, hashes.substr(0, heading_level), {}, nullptr});
    reader.read(0, text.size());
    if (heading_level != 0) out.items.push_back({Kind::Close, false, true, {}, {}, nullptr});
    if (auto rest = reader.tree_rest()) return rest;
    out.texts_as_they_stand = writing::written_otherwise.find_in(text) == text.size();
    return std::nullopt;
}

}  // namespace

std::optional<std::vector<Inline>> read_markdown_inlines(std::string_view text, FlatInlines& out,
                                                         ImportSink* parts) {
    out.clear();
    return append_inlines(text, out, parts);
}

std::optional<std::vector<Inline>> read_markdown_heading(std::size_t level, std::string_view text,
                                                         FlatInlines& out, ImportSink* parts) {
    out.clear();
    if (auto rest = append_inlines(text, out, parts, level)) return rest;
    std::vector<FlatInline>& items = out.items;
    const bool empty = items.size() == 2;  // the Open and the Close
    const bool text_first = !empty && items[1].kind == Kind::Text;
    if (heading_needs_space(level, empty, text_first ? items[1].text : std::string_view())) {
        // The first text goes on after the space as one text.
        if (text_first) items[1].joins = true;
        items.insert(items.begin() + 1, {Kind::Text, false, true, " ", {}, nullptr});
    }
    return std::nullopt;
}

}  // namespace ilvex
