// Blocks kept as bytes come back as they were pushed, in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dendron/document.hpp"
#include "endo/compact_blocks.hpp"

namespace ilvex {
namespace {

TEST(CompactBlocks, EveryKindOfNodeComesBackAsPushed) {
    const Suffix suffix{"o\xC3\xA9", {"g1", "g2"}};
    const std::string long_text(300, 'x');  // a length of more than one byte
    const std::vector<Inline> inlines = {
        Inline::Text{long_text},
        Inline::EndoSimmere{"*", {Inline::Text{"a"}, Inline::EndoSimmere{"/", {}, {}, false}}, suffix, true},
        Inline::Enlexis{"e\n", suffix},
        Inline::Diaphane{{Inline::Text{""}}, {}},
        Inline::Monosim{"m", "p", suffix},
        Inline::OnymAnchor{"anchor"},
        Inline::Milestone{"v", "3", {}},
        Inline::Deixis{"^", "n1", suffix},
        Inline::EndoAxioma{"ax", {Inline::AxiomaReference{"r", true}}},
        Inline::AxiomaReference{"r2", false},
    };
    const std::vector<Block> blocks = {
        Block::Paragraph{inlines},
        Block::Para{false, ">", inlines, {Block::Paragraph{{}}}, inlines, suffix, Taxis::of(1ull << 40)},
        Block::Stichoi{true, std::nullopt, {}, {{inlines, {}}, {}}, {}, {}, Taxis::empty()},
        Block::Stichoi{true, "|", inlines, {}, {}, suffix, Taxis::absent()},
        Block::Diaphane{{Block::MonadEnlexis{"t\n", suffix}}, suffix},
        Block::Englossis{"koine", {Block::Enmedia{"a.png"}}, {}},
        Block::EnmediaDigest{"d"},
        Block::Anaphor{"a"},
        Block::AnaphorEnlexis{"b"},
        Block::ParaAxioma{"ax", {Block::AxiomaReference{true, "r"}}},
        Block::AxiomaReference{false, "r"},
    };
    CompactBlocks compact;
    for (const Block& block : blocks) compact.push(Block(block));
    CompactBlocks more;
    more.push(Block(blocks.front()));
    compact.append(std::move(more));
    EXPECT_TRUE(more.empty());
    std::vector<Block> back;
    compact.release([&](Block block) { back.push_back(std::move(block)); });
    std::vector<Block> expected = blocks;
    expected.push_back(blocks.front());
    EXPECT_EQ(back, expected);
    EXPECT_TRUE(compact.empty());
}

}  // namespace
}  // namespace ilvex
