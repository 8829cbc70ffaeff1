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
    explicit TrimmedItemParts(ImportSink* sink);
    TrimmedItemParts(ImportSink* sink, Treatment treatment);

    // The list the items read next go to (see ItemParts::items).
    std::vector<Inline>& items() { return parts_.items(); }
    // Call after adding an item (see ItemParts::hand_on_if_ready). Not
    // before the first item of an item's content: the start of a list is
    // trimmed as it first goes on, and an empty one has none to trim yet.
    void hand_on_if_ready() {
        if (!parts_.nothing_read()) parts_.hand_on_if_ready();
    }
    bool in_parts() const { return parts_.in_parts(); }

    bool innermost_in_sink() const { return parts_.innermost_in_sink(); }
    // Whether nothing was read into items() since the innermost item open
    // was opened (or the paragraph began), counting what went on in parts.
    bool nothing_read() const { return parts_.nothing_read(); }

    // Opens `item`, whose symbol is final, with no content yet.
    void open(Inline&& item) { parts_.open(std::move(item)); }
    // Ends the innermost item open, its content trimmed, with a separator
    // on each side whose edge held white space.
    void close();

    // The paragraph's items, or the rest after its parts, trimmed as an
    // item's content is; after parts its start was trimmed with the first.
    TrimmedInlines take();

private:
    // Settles and trims the lists of a part (see ItemParts::EachPart).
    void treat_part(std::vector<Inline>& part, std::size_t opens);
    void isolate_backslashes(std::vector<Inline>& list) const;

    Treatment treatment_;
    ItemParts parts_;
};

}  // namespace ilvex
