// A top-level block handed to an import sink in pieces: a collector gathers
// it into one block, the writer writes it as it comes, the same text as the
// whole block.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dendron/document.hpp"
#include "endo/import_sink.hpp"
#include "endo/import_writer.hpp"

namespace ilvex {
namespace {

Block paragraph(std::string text) { return Block::Paragraph{{Inline::Text{std::move(text)}}}; }

Block entry(std::string key) {
    return Block::Para{true, "&", {Inline::Text{std::move(key)}}, {paragraph("x")}, {}, Suffix{{}, {"misc"}},
                       Taxis::absent()};
}

// "e\u0301" goes to NFC piece by piece as a whole block would.
void hand_over(ImportSink& sink) {
    ASSERT_TRUE(sink.declaration("litogramma", std::nullopt).ok());
    sink.block(paragraph("before"));
    sink.open(Block::Englossis{"bibliogramma", {}, {}});
    sink.block(entry("a"));
    sink.block(entry("e\xCC\x81"));
    sink.close();
    sink.block(paragraph("after"));
}

TEST(ImportSinkPieces, CollectedAsOneBlockAndWrittenAlike) {
    const Document expected{"litogramma",
                            std::nullopt,
                            {paragraph("before"), Block::Englossis{"bibliogramma", {entry("a"), entry("\xC3\xA9")}, {}},
                             paragraph("after")}};
    DocumentCollector collector;
    hand_over(collector);
    EXPECT_EQ(std::move(collector).document(), expected);

    ImportWriter pieces(0);
    hand_over(pieces);
    ImportWriter whole(0);
    ASSERT_TRUE(whole.declaration("litogramma", std::nullopt).ok());
    for (Block block : expected.blocks) whole.block(std::move(block));
    EXPECT_EQ(std::move(pieces).finish(), std::move(whole).finish());
}

// Texts side by side are written as one text, so a sink composes them as
// one: a mark that reorders with the text before it can reorder with the
// texts before that one too.
TEST(ImportSinkPieces, TextsSideBySideComposeAsOne) {
    const std::string acute = "\xCC\x81", below = "\xCC\x96", e_acute = "\xC3\xA9";
    const struct {
        std::vector<std::string> texts;
        std::string composed;
    } cases[] = {
        {{acute, acute, below}, below + acute + acute},
        {{"e", acute, below}, e_acute + below},
        {{"x", acute, acute, acute, below}, "x" + below + acute + acute + acute},
        {{"e", acute, "x", acute}, e_acute + "x" + acute},
        {{acute, acute}, acute + acute},
        // An ill-formed sequence ended by the next text is a mark once written.
        {{acute + "\xCC", "\x98"}, "\xCC\x98" + acute},
    };
    for (const auto& c : cases) {
        Block::Paragraph para;
        para.inlines.push_back(Inline::Monosim{"-", {}, {}});
        for (const std::string& text : c.texts) para.inlines.push_back(Inline::Text{text});
        DocumentCollector collector;
        ASSERT_TRUE(collector.declaration("koine", std::nullopt).ok());
        collector.block(std::move(para));
        const Document document = std::move(collector).document();
        const auto& inlines = std::get<Block::Paragraph>(document.blocks.at(0).node).inlines;
        std::string written;
        for (std::size_t i = 1; i < inlines.size(); ++i) written += std::get<Inline::Text>(inlines[i].node).text;
        EXPECT_EQ(written, c.composed);
    }
}

}  // namespace
}  // namespace ilvex
