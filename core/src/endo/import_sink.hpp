// Where an importer puts the document it reads, as it reads it: first the
// declaration, then each top-level block in order, handed over as soon as
// it is complete. A sink that writes or checks the blocks as they come
// holds one top-level block at a time, never the whole tree.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dendron/document.hpp"
#include "dialektos/result.hpp"
#include "dendron/flat_inlines.hpp"

namespace ilvex {

// The children of a block with a body of blocks; null for any other block.
std::vector<Block>* block_body(Block& block);

class ImportSink {
public:
    // The dialektos the imported document declares, and its version; given
    // once, before any block. A sink that cannot take the declaration fails
    // here, and the importer stops with its error.
    virtual Status declaration(std::string_view dialektos,
                               const std::optional<std::string>& version) = 0;

    // The next top-level block. Its strings are put in NFC first, as the
    // parser reads a document: written otherwise, the tree would read back
    // changed. Doing it here, a block at a time, spares every importer a
    // pass of its own over a whole tree.
    void block(Block&& block);

    // A block with a body of blocks (a Para, say) given in pieces, for an
    // importer whose top-level block may hold most of a document: `open`
    // with the block before its children, then each child through block()
    // or in pieces itself, then `close`. A sink that does not take pieces
    // gets the whole block at its close.
    void open(Block&& block);
    void close();

    // A paragraph whose inlines the importer read as a flat list, taken as
    // it stands by a sink that writes such paragraphs as lines: false when
    // the sink did not take it, and the importer gives the paragraph's tree
    // to block() instead. Only strings already in NFC are taken so, and
    // never after a part of the paragraph.
    bool flat_paragraph(const FlatInlines& inlines) {
        return ascii_strings_ && !in_parts_ && (open_.empty() || takes_pieces()) && accept_flat(inlines);
    }

    // The first items of a Paragraph, for an importer whose paragraph may
    // hold most of a document: in as many parts as it likes, the last item
    // of each not a text (so that no text is split, and each part is
    // complete as it stands), then the rest of the paragraph through
    // block(), as a Paragraph of its remaining items (perhaps none). The
    // importer hands a part once it holds part_items items or more, and
    // clears and reuses the list: the sink has moved from it or written it.
    // A sink that writes as it goes writes each part at once; any other
    // gathers the parts and gets the whole paragraph at its block().
    void paragraph_part(std::vector<Inline>& part);
    static constexpr std::size_t part_items = 1024;
    // Whether `item` may end a part: markup, but no separator between words
    // (see push_separated), whose space is settled by what follows it.
    static bool ends_part(const Inline& item);
    // Whether a paragraph's items read so far make a part: part_items or
    // more, the last of them one that ends a part.
    static bool part_ready(const std::vector<Inline>& items) {
        return items.size() >= part_items && ends_part(items.back());
    }
    // How many first items of `items` make a part while its last item stays
    // (and a text right before it, so that the part ends in markup), for an
    // importer whose next step looks at the last item; 0 when none do.
    static std::size_t part_before_last(const std::vector<Inline>& items);
    // The first `count` items of `items` through paragraph_part when they
    // make a part (see part_ready), the items after them kept: for an
    // importer that knows where the markup it last added stands.
    void paragraph_part_of_first(std::vector<Inline>& items, std::size_t count);
    // Whether the paragraph being read has had a part, so that what the
    // importer would do to its whole list (trim its start) is done already.
    bool in_paragraph_parts() const { return in_parts_; }

    // A part, as paragraph_part takes it, whose last item opens an item with
    // content (an endo-simmere, a diaphane or an endo-axioma) that is not
    // over: it holds the content read so far, whose last item again opens
    // one when `opens` is 2 or more, and so on `opens` levels down. From
    // then on the parts are the next items of the innermost item open, and
    // close_item ends that one, given with the rest of its content and what
    // follows its closer (its suffix, or an endo-axioma's onym). So one item
    // that holds most of a paragraph need not be held whole either. The
    // separators of every list of the part are settled, none ending one.
    void opening_part(std::vector<Inline>& part, std::size_t opens);
    void close_item(Inline&& item);
    // How many items opened by opening_part are not closed yet.
    std::size_t open_items() const { return open_items_; }

    // A Para whose lemma may hold most of a document, its lemma in parts:
    // `lemma_start` with the Para as it opens (its lemma empty), then the
    // lemma's first items as a paragraph's, through paragraph_part,
    // opening_part and close_item, then open() with the Para holding the
    // rest of its lemma (perhaps none), its body and close() as for any
    // block opened. A sink that writes as it goes writes the Para's opener
    // and each part at once; any other gathers the parts and gets the
    // whole lemma at open().
    void lemma_start(Block&& head);

    // The lines of a line block (a Stichoi) in parts, for an importer whose
    // poem may hold most of a document: each part the Stichoi as it opens
    // (its symbol and taxis) holding the next lines only, its first strophe
    // going on from the last strophe of the part before when `continues`;
    // then the block itself through block(), holding no strophes, ends it
    // with its suffix and hypograph. A sink that writes as it goes writes
    // each part at once; any other gathers the strophes and gets the whole
    // block at its block().
    void verse_part(Block& part, bool continues);
    // One line of a line block in parts too, for an importer whose line may
    // hold most of a document: `verse_line_start` with the block as
    // verse_part takes it, holding the lines read before the long one
    // (perhaps none); the long line then begins a strophe, or goes on with
    // the last strophe given when `in_strophe`. Its items come as a
    // paragraph's (paragraph_part, opening_part, close_item), and
    // `verse_line_end` brings the rest of them, which the sink moves from.
    // The lines after it go on with its strophe.
    void verse_line_start(Block& part, bool continues, bool in_strophe);
    void verse_line_end(std::vector<Inline>& rest);

    // Told by an importer whose every string is a piece of an ASCII source
    // or an ASCII constant of its own (or one in NFC that composes with no
    // character, such as an ellipsis): such strings are in NFC already, and
    // the blocks are taken as they come, without a pass over their strings.
    void take_ascii_strings() { ascii_strings_ = true; }

protected:
    ~ImportSink() = default;

private:
    virtual void accept(Block&& block) = 0;

    // A sink that takes pieces: a block opened, and closed (given again,
    // its children not read). Its open blocks are then kept only for close.
    virtual bool takes_pieces() const { return false; }
    virtual void accept_open(const Block&) {}
    virtual void accept_close(const Block&) {}
    virtual bool accept_flat(const FlatInlines&) { return false; }
    // A sink that takes pieces takes a paragraph's parts too, and its items
    // in parts.
    virtual void accept_part(const std::vector<Inline>&) {}
    virtual void accept_opening_part(const std::vector<Inline>&, std::size_t) {}
    virtual void accept_item_end(const Inline&) {}
    virtual void accept_verse_part(const Block&, bool) {}
    virtual void accept_lemma_start(const Block&) {}
    virtual void accept_verse_line_start(const Block&, bool, bool) {}
    virtual void accept_verse_line_end(const std::vector<Inline>&) {}

    // Settles and composes the lists of a part, down its `opens` open items.
    void prepare_part(std::vector<Inline>& part, std::size_t opens);
    // The list the next part goes to in a sink that takes no pieces.
    std::vector<Inline>& gathered_list();
    // Ends the parts of a paragraph or lemma whose rest is `rest`: in a
    // sink that takes no pieces, the parts gathered go before it.
    void end_parts(std::vector<Inline>& rest);

    std::vector<Block> open_;  // the blocks opened and not yet closed, innermost last
    // The parts of the paragraph being read, for a sink that takes none,
    // and the items they opened that are not closed yet, innermost last,
    // each holding the content gathered so far.
    std::vector<Inline> parts_;
    std::vector<Inline> gathered_open_;
    std::size_t open_items_ = 0;
    bool in_parts_ = false;
    bool in_lemma_ = false;  // the parts are a lemma's, which open() ends
    // The strophes of the line block being read in parts, for a sink that
    // takes none.
    std::optional<std::vector<Strophe>> verse_parts_;
    bool line_in_strophe_ = false;  // the line in parts goes on with the last strophe gathered
    bool ascii_strings_ = false;
};

// Keeps what an importer gives as one Document, for callers that want the
// whole tree. Takes any declaration.
class DocumentCollector final : public ImportSink {
public:
    Status declaration(std::string_view dialektos, const std::optional<std::string>& version) override;

    Document document() && { return std::move(document_); }

private:
    void accept(Block&& block) override;

    Document document_;
};

}  // namespace ilvex
