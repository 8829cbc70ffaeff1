/*
 * Builds a tree of inlines from an importer's flat list, in which Open and Close items bracket the
 * content of an endo-simmere. inline_tree reads a whole list at once through the recursive
 * build_list. append_flat_items feeds each item to an ItemParts, which keeps the open items
 * between calls. Both send every other item through append_item, and both isolate trailing
 * backslashes in a simmere's children when it closes.
 */
#include "endo/flat_tree.hpp"

#include <iterator>
#include <utility>
#include <variant>

#include "dendron/writable_values.hpp"
#include "endo/writable.hpp"

namespace ilvex {
namespace {

// A missing suffix gives an empty Suffix, so every item built here has one.
Suffix copied(const Suffix* suffix) { return suffix ? *suffix : Suffix{}; }

// An item of any kind but Open and Close appended to `out`.
void append_item(const FlatInline& item, std::vector<Inline>& out) {
    switch (item.kind) {
        case FlatInline::Kind::Text:
            // A joining text is merged into a Text just before it. After an item of another kind,
            // or in an empty list, it starts a new Text.
            if (item.joins && !out.empty()) {
                if (auto* text = std::get_if<Inline::Text>(&out.back().node)) {
                    text->text += item.text;
                    return;
                }
            }
            out.emplace_back(Inline::Text{std::string(item.text)});
            break;
        case FlatInline::Kind::Enlexis:
            append_literal(item.text, out);
            // A suffix goes with the last piece, as the writer writes one.
            if (item.suffix) std::get<Inline::Enlexis>(out.back().node).suffix = *item.suffix;
            break;
        case FlatInline::Kind::Deixis:
            out.emplace_back(Inline::Deixis{std::string(item.text), std::string(item.target), copied(item.suffix)});
            break;
        case FlatInline::Kind::Monosim:
            out.emplace_back(Inline::Monosim{std::string(item.text), std::string(item.target), copied(item.suffix)});
            break;
        case FlatInline::Kind::Milestone:
            out.emplace_back(Inline::Milestone{std::string(item.text), std::string(item.target), copied(item.suffix)});
            break;
        case FlatInline::Kind::OnymAnchor:
            out.emplace_back(Inline::OnymAnchor{std::string(item.text)});
            break;
        case FlatInline::Kind::Open:
        case FlatInline::Kind::Close:
            break;
    }
}

// The items from `i` up to the Close that ends the list (or the end),
// appended to `out`; `i` is left at that Close.
void build_list(const std::vector<FlatInline>& items, std::size_t& i, std::vector<Inline>& out) {
    // The loop stops on a Close without stepping past it. The caller that opened the simmere reads
    // that Close's suffix, and its own ++i then steps past it.
    for (; i < items.size() && items[i].kind != FlatInline::Kind::Close; ++i) {
        const FlatInline& item = items[i];
        if (item.kind != FlatInline::Kind::Open) {
            append_item(item, out);
            continue;
        }
        Inline::EndoSimmere sim{std::string(item.text), {}, {}, item.mirrored};
        // Recurses with i one past the Open. For Open, Text x, Close, the inner call appends x and
        // returns with i on the Close.
        build_list(items, ++i, sim.children);
        isolate_trailing_backslashes(sim.children);
        // When the list ends before the Close, i equals items.size() and the simmere keeps its
        // empty suffix.
        if (i < items.size()) sim.suffix = copied(items[i].suffix);
        out.emplace_back(std::move(sim));
    }
}

}  // namespace

void append_literal(std::string_view text, std::vector<Inline>& out) {
    // Most literal texts hold no closer of an enlexis and are one enlexis as
    // they stand.
    if (text.find("\"@@") == std::string_view::npos) {
        out.emplace_back(Inline::Enlexis{std::string(text), {}});
        return;
    }
    std::vector<Inline> items = literal_inlines(text);
    std::move(items.begin(), items.end(), std::back_inserter(out));
}

std::vector<Inline> inline_tree(const FlatInlines& inlines) {
    std::vector<Inline> out;
    std::size_t i = 0;
    build_list(inlines.items, i, out);
    // The top-level list is isolated here because build_list does so only for the children of each
    // simmere it closes.
    isolate_trailing_backslashes(out);
    return out;
}

void append_flat_items(const FlatInlines& inlines, ItemParts& parts) {
    for (const FlatInline& item : inlines.items) {
        if (item.kind == FlatInline::Kind::Open) {
            parts.open(Inline::EndoSimmere{std::string(item.text), {}, {}, item.mirrored});
        } else if (item.kind == FlatInline::Kind::Close) {
            // The closed item is the innermost one opened, in this list or an earlier one. The
            // second argument is not used here.
            parts.close([&](Inline& closed, bool) {
                auto& sim = std::get<Inline::EndoSimmere>(closed.node);
                isolate_trailing_backslashes(sim.children);
                sim.suffix = copied(item.suffix);
            });
        } else {
            append_item(item, parts.items());
        }
    }
}

}  // namespace ilvex
