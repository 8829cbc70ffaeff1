// The items of one paragraph (or lemma, line, entry) read down to any depth
// and handed to an ImportSink in parts as they are read, so that an import
// holds a bounded number of items however they nest: a paragraph of very
// many items, or one emphasis holding most of it. The importer reads its
// items into items(), opens each item with content before reading that
// content and closes it after; whenever the items read make a part, they go
// to the sink, any items still open with them (ImportSink::opening_part),
// and an item closed after that ends there (ImportSink::close_item).
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <vector>

#include "dendron/document.hpp"
#include "endo/import_sink.hpp"

namespace ilvex {

// The lists of a part as ItemParts::EachPart is given it: the part itself,
// then the content of each item it leaves open, `opens` levels down.
std::vector<std::vector<Inline>*> part_lists(std::vector<Inline>& part, std::size_t opens);

class ItemParts {
public:
    // Called with a list just before its first items go to the sink: the
    // paragraph's own at depth 0, an item's content at its depth (1 for an
    // item of the paragraph's list). An importer that trims the start of a
    // list once it is whole trims it here, since its start is never seen
    // again.
    using FirstPart = std::function<void(std::vector<Inline>& list, std::size_t depth)>;
    // Called with each part just before it goes to the sink, the items it
    // leaves open in it (the last item of the part holds the content of the
    // first, whose last item holds that of the second, `opens` levels down):
    // an importer that settles or rewrites each list once it is whole does
    // it here to the lists as they go, whose ends it sees before the sink.
    using EachPart = std::function<void(std::vector<Inline>& part, std::size_t opens)>;

    // With a null sink nothing is handed on: take() gives the whole list.
    explicit ItemParts(ImportSink* sink, FirstPart first_part = {}, EachPart each_part = {});
    ItemParts(const ItemParts&) = delete;
    ItemParts& operator=(const ItemParts&) = delete;

    // The list the items read next go to: the paragraph's own, or the
    // content of the innermost item open. It stays in place until that item
    // is closed; a part may empty it.
    std::vector<Inline>& items() { return levels_.back().content; }
    // How many items are open.
    std::size_t depth() const { return levels_.size() - 1; }

    // Opens `item`, an endo-simmere, a diaphane or an endo-axioma with no
    // content yet, as the next item of items(); its content is read into
    // items() until close(). Its symbol (an endo-axioma: that it is one)
    // must be what it will be: once handed on, its opener is written.
    void open(Inline&& item);
    // Ends the innermost item open. `finish(item, handed)` is given it with
    // its content (all of it, or with `handed` the rest after the parts
    // that went to the sink) and sets what follows its closer (its suffix,
    // an endo-axioma's onym); it may change the content. The item is then
    // added to the list it was opened in, or ended in the sink.
    void close(const std::function<void(Inline& item, bool handed)>& finish);

    // Hands the items read so far to the sink as a part when they make one:
    // part_items or more read since the last part, at any depth, and the
    // last item of the innermost list one that may end a part (or none).
    // Call it after adding an item.
    void hand_on_if_ready();

    // Whether items of this paragraph went to the sink.
    bool in_parts() const { return in_parts_; }
    // Whether items of the list read into (items()) went to the sink, the
    // last of them ending a part: what comes next follows markup, even
    // where items() is empty.
    bool items_handed() const { return in_parts_ && depth() == sink_open_; }
    // Whether the sink has the innermost item open, so that its opener is
    // written and its next part may begin anew with anything (always so for
    // the paragraph's own list).
    bool innermost_in_sink() const { return depth() <= sink_open_; }
    // Whether nothing was read into items() since the innermost item open
    // was opened (or the paragraph began), counting what went to the sink:
    // for an importer whose next step asks whether its list is empty.
    bool nothing_read() const { return levels_.back().content.empty() && !levels_.back().handed; }

    // The paragraph's items once every item opened is closed: all of them,
    // or the rest after the parts, which the importer gives to the sink as
    // the paragraph's block (see ImportSink::paragraph_part). The object is
    // then ready for the next paragraph.
    std::vector<Inline> take();

private:
    struct Level {
        Inline item;  // as opened, without content (unused at depth 0)
        std::vector<Inline> content;
        bool handed = false;  // whether some of its content went to the sink
        std::size_t settled = 0;  // how far settle_inner_texts has gone in it
    };

    void hand_on();

    ImportSink* sink_;
    FirstPart first_part_;
    EachPart each_part_;
    std::deque<Level> levels_;  // the paragraph first; a deque keeps each in place
    std::size_t sink_open_ = 0;  // how many of the items open the sink has open
    std::size_t nested_ = 0;     // items inside the items closed since the last part
    bool in_parts_ = false;
};

}  // namespace ilvex
