// Where the blocks of one level of an XML document go as they are read,
// for an importer that gives a block with a body of blocks (a section, a
// list, a quotation) to the sink in pieces: such a level is never held
// whole, and a long paragraph in it may go in parts.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "dendron/document.hpp"
#include "endo/import_sink.hpp"
#include "endo/placeholder_marks.hpp"

namespace ilvex {

class StreamedLevel {
public:
    // The blocks read so far, each complete; the level takes them.
    virtual void flush(MarkedBlocks& blocks) = 0;
    // Before a block that may go to the sink in pieces: flushes the blocks
    // before it and gives that sink, or null where the level holds its
    // blocks after all.
    virtual ImportSink* stream(MarkedBlocks& blocks) = 0;

protected:
    ~StreamedLevel() = default;
};

// The blocks of a level as the document holds them, marks dropped (and
// whatever else an importer drops then).
using ReleasedBlocks = std::function<std::vector<Block>(MarkedBlocks&&)>;

// A level each of whose blocks goes to the sink as soon as it is read: the
// body of a block the sink has open.
class SinkLevel final : public StreamedLevel {
public:
    SinkLevel(ImportSink& sink, ReleasedBlocks release) : sink_(sink), release_(std::move(release)) {}

    void flush(MarkedBlocks& blocks) override;
    ImportSink* stream(MarkedBlocks& blocks) override;

private:
    ImportSink& sink_;
    ReleasedBlocks release_;
};

// The level of a section whose lemma is its title, its first block: the
// section is opened in the sink once that block is read, and its blocks go
// there after it. A section whose first block is no title, or gives an
// empty lemma, cannot be written: its blocks are read and let go of, and
// the importer fails once it is read (see opened), as it would once whole.
class TitledLevel final : public StreamedLevel {
public:
    // Takes the first block of `blocks` as a lemma when it is a title.
    using TakeLemma = std::function<std::optional<std::vector<Inline>>(MarkedBlocks&)>;

    // `section` as it will be opened, its lemma still empty.
    TitledLevel(ImportSink& sink, Block::Para section, TakeLemma take_lemma, ReleasedBlocks release)
        : section_(std::move(section)), take_lemma_(std::move(take_lemma)), body_(sink, std::move(release)),
          sink_(sink) {}

    void flush(MarkedBlocks& blocks) override;
    ImportSink* stream(MarkedBlocks& blocks) override;
    // Whether the section was opened, and so is to be closed.
    bool opened() const { return opened_; }

private:
    Block::Para section_;
    TakeLemma take_lemma_;
    SinkLevel body_;
    ImportSink& sink_;
    bool opened_ = false;
    bool failed_ = false;
};

}  // namespace ilvex
