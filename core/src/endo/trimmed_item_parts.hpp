// The items of one paragraph read through ItemParts for an importer that
// trims the content of every item at its edges, keeping the words beside
// the item apart with separators (push_separated), and isolates the
// backslashes that end a text before markup in every list. Each list is
// treated so as it goes to the sink and its rest at its close, which makes
// the tree that treating each list once whole makes.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "dendron/document.hpp"
#include "endo/import_sink.hpp"
#include "endo/item_parts.hpp"
#include "endo/whitespace.hpp"

namespace ilvex {

class TrimmedItemParts {
public:
    // What becomes of the edges of an item's content, or of the
    // paragraph's own list: trimmed, with a separator beside the item on
    // each side that held white space (Separated, for items only); trimmed
    // alone (Trimmed); or kept as read (Kept). Every list is settled and
    // has its backslashes isolated all the same.
    enum class Edges { Separated, Trimmed, Kept };
    // What a trimmed edge loses: its first text's white space, that text
    // dropped when nothing is left (trim_run_edges), or every blank text
    // there and then the white space of the next text (trim_inlines).
    enum class Trim { FirstText, BlankTexts };

    // What an importer does to its lists beyond trimming them.
    struct Treatment {
        // Whether the backslashes that end a text before markup are
        // isolated in every list.
        bool isolate_backslashes = true;
        // Called with each part once treated, just before it goes to the
        // sink (see ItemParts::EachPart).
        ItemParts::EachPart each_part;
        // Called with the rest of an item's content, after its parts, once
        // trimmed at its close.
        std::function<void(std::vector<Inline>& rest)> each_rest;
    };

    // With a null sink the whole paragraph is kept, as ItemParts keeps it.
    // `before_parts`, when given, is called just before the first part goes
    // to the sink: for a list that is not a paragraph of its own, whose
    // block the sink must be told of first.
    explicit TrimmedItemParts(ImportSink* sink, Trim trim = Trim::FirstText, Edges paragraph = Edges::Trimmed,
                              std::function<void()> before_parts = {});
    // The first texts trimmed, the paragraph's list trimmed alone, and the
    // lists treated as `treatment` says.
    TrimmedItemParts(ImportSink* sink, Treatment treatment);

    // The list the items read next go to (see ItemParts::items).
    std::vector<Inline>& items() { return parts_.items(); }
    // How many items are open.
    std::size_t depth() const { return parts_.depth(); }
    // Call after adding an item (see ItemParts::hand_on_if_ready). Not
    // before the first item of an item's content: the start of a list is
    // trimmed as it first goes on, and an empty one has none to trim yet
    // (the writer also spells an opener by how its content begins).
    void hand_on_if_ready() {
        if (!parts_.nothing_read()) parts_.hand_on_if_ready();
    }
    bool in_parts() const { return parts_.in_parts(); }
    bool items_handed() const { return parts_.items_handed(); }
    bool innermost_in_sink() const { return parts_.innermost_in_sink(); }
    // Whether nothing was read into items() since the innermost item open
    // was opened (or the paragraph began), counting what went on in parts.
    bool nothing_read() const { return parts_.nothing_read(); }

    // Opens `item`, whose symbol is final, with no content yet; its edges
    // are treated as `edges` says.
    void open(Inline&& item, Edges edges = Edges::Separated);
    // Ends the innermost item open, its content treated at its edges.
    void close();

    // The paragraph's items, or the rest after its parts, treated as an
    // item's content is; after parts its start was trimmed with the first.
    TrimmedInlines take();

private:
    // Settles and trims the lists of a part (see ItemParts::EachPart).
    void treat_part(std::vector<Inline>& part, std::size_t opens);
    bool trim_start(std::vector<Inline>& list) const;
    bool trim_end(std::vector<Inline>& list) const;
    // The edges of a list whole (not handed on), or of the rest of one.
    TrimmedEdges treat_whole(std::vector<Inline>& list, Edges edges) const;
    bool treat_rest(std::vector<Inline>& list, Edges edges) const;
    void isolate_backslashes(std::vector<Inline>& list) const;

    Treatment treatment_;
    ItemParts parts_;
    Trim trim_;
    std::vector<Edges> edges_;  // of the paragraph's list, then of each item open
};

}  // namespace ilvex
