// The lemma of a Para (a definition's term) read in parts, so that a term
// holding most of a document is not held whole: the importer reads the
// lemma into items(), and takes the Para holding the rest of it to open
// in the sink (see ImportSink::lemma_start).
#pragma once

#include <vector>

#include "dendron/document.hpp"
#include "endo/import_sink.hpp"
#include "endo/item_parts.hpp"

namespace ilvex {

class LemmaParts {
public:
    // `head` is the Para as it opens, its lemma empty. `trimmed`: the lemma
    // is trimmed of white space at both ends, as trim_inlines trims it.
    LemmaParts(ImportSink& sink, Block::Para head, bool trimmed);
    LemmaParts(const LemmaParts&) = delete;
    LemmaParts& operator=(const LemmaParts&) = delete;

    ItemParts& items() { return items_; }

    // The Para holding the lemma read (or the rest of it after its parts),
    // which the importer opens in the sink next.
    Block::Para take();

private:
    // Before the lemma's first part: the sink is given the Para it opens.
    void first_part(std::vector<Inline>& list, std::size_t depth);

    ImportSink& sink_;
    Block::Para head_;
    bool trimmed_;
    ItemParts items_;
};

}  // namespace ilvex
