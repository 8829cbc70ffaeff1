/*
 * Sets a milestone scheme between a streaming scripture importer and the sink that keeps the
 * document. The importer hands SchemeSink whole blocks or pieces of them (open, child, part,
 * close, verse parts and lines). take decides for each piece whether it is rewritten and passed on
 * at once or waits in waiting_ until a milestone of the scheme turns up or finish runs. pass_on
 * follows whether the open block is a book division, so that rewrite knows the book and chapter
 * its marks stand in, then forwards the piece through the matching call on the target.
 */
#include "endo/scripture/scheme_import.hpp"

#include <utility>

#include "dialektos/lexical.hpp"
#include "dialektos/unicode.hpp"
#include "endo/scripture/scheme_pass.hpp"
#include "endo/scripture/scripture_blocks.hpp"

namespace ilvex {
namespace {

// Takes an import and keeps nothing: an invalid scheme is reported only
// once the import has shown it has no error of its own.
class DiscardingSink final : public ImportSink {
public:
    Status declaration(std::string_view, const std::optional<std::string>&) override { return {}; }

private:
    void accept(Block&&) override {}
};

}  // namespace

Status SchemeSink::declaration(std::string_view dialektos, const std::optional<std::string>& version) {
    return target_.declaration(dialektos, version);
}

// Inside a book division the division's book and its own chapter string are used. Outside one, the
// book is empty and chapter_ is shared by every top-level block, so it runs on from one block to
// the next.
void SchemeSink::rewrite(Block& block, bool move) {
    const SchemeWalk walk{scheme_, move};
    if (in_division_) {
        apply_scheme_block(block, walk, division_book_, division_chapter_);
    } else {
        apply_scheme_block(block, walk, "", chapter_);
    }
}

void SchemeSink::pass_on(Handed handed, bool move) {
    // An Open piece is not rewritten here; it only sets the division state. A book division's
    // lemma names the book, and its chapter starts afresh.
    if (handed.piece == Piece::Open) {
        const auto* para = std::get_if<Block::Para>(&handed.block.node);
        in_division_ = para != nullptr && para->symbol == book_symbol;
        if (in_division_) {
            division_book_ = book_of(para->lemma);
            division_chapter_.clear();
        }
        target_.open(std::move(handed.block));
        return;
    }
    // After a Close, later children are walked as top-level again, with chapter_.
    if (handed.piece == Piece::Close) {
        in_division_ = false;
        target_.close();
        return;
    }
    rewrite(handed.block, move);
    // Part, ItemEnd and VerseLineEnd were wrapped in a Paragraph by their accept_ method, so items
    // is non-null for exactly the cases that use it.
    std::vector<Inline>* items = nullptr;
    if (auto* paragraph = std::get_if<Block::Paragraph>(&handed.block.node)) items = &paragraph->inlines;
    switch (handed.piece) {
        case Piece::Part:
            target_.opening_part(*items, handed.opens);
            return;
        case Piece::ItemEnd:
            // An ItemEnd wraps exactly one item, so front() is that item.
            target_.close_item(std::move(items->front()));
            return;
        case Piece::VersePart:
            // opens was stored as 1 or 0 from the bool, and != 0 gives the bool back.
            target_.verse_part(handed.block, handed.opens != 0);
            return;
        case Piece::VerseLineStart:
            target_.verse_line_start(handed.block, handed.opens != 0, handed.in_strophe);
            return;
        case Piece::VerseLineEnd:
            target_.verse_line_end(*items);
            return;
        default:
            target_.block(std::move(handed.block));
            return;
    }
}

void SchemeSink::flush_waiting(bool move) {
    for (Handed& handed : waiting_) pass_on(std::move(handed), move);
    waiting_.clear();
}

void SchemeSink::take(Handed handed) {
    if (scheme_seen_) {
        pass_on(std::move(handed), false);
        return;
    }
    // A header's lemma and hypograph are searched with it; its children
    // come one by one.
    const MilestonesFound found = handed.piece == Piece::Close ? MilestonesFound{} : find_milestones(scheme_, handed.block);
    // For example, with A plain, B holding a page milestone, C plain and D holding one of the
    // scheme: A passes at once, B and C wait, and D flushes B and C unmoved before it passes.
    if (found.of_scheme) {
        scheme_seen_ = true;
        flush_waiting(false);
        pass_on(std::move(handed), false);
    } else if (!waiting_.empty() || found.movable) {
        waiting_.push_back(std::move(handed));
    } else {
        pass_on(std::move(handed), true);  // nothing in it can move
    }
}

// When no scheme milestone was seen, the pieces still waiting go with move set, and their page and
// section milestones move into the scheme. Otherwise waiting_ was already emptied when the scheme
// was seen.
void SchemeSink::finish() { flush_waiting(!scheme_seen_); }

Status import_with_scheme(ScriptureImporter importer, std::string_view text, std::string_view scheme,
                          ImportSink& sink) {
    // The text's milestones are compared with the scheme in NFC, as every
    // text is read and written: the scheme is validated and used so too.
    const std::string composed = unicode::nfc(scheme);
    // scheme_ of SchemeSink is a view, so `composed` must outlive `rewriting`; it does, living to
    // the end of this function.
    scheme = composed;
    if (!is_valid_genos(scheme)) {
        DiscardingSink discarded;
        if (Status imported = importer(text, discarded); !imported) return imported;
        std::string message = "invalid milestone scheme `";
        message += scheme;
        message += '`';
        return Error(ErrorKind::Other, std::move(message));
    }
    SchemeSink rewriting(scheme, sink);
    if (Status imported = importer(text, rewriting); !imported) return imported;
    // finish runs only after a successful import, so pieces still waiting are dropped on an import
    // error.
    rewriting.finish();
    return {};
}

}  // namespace ilvex
