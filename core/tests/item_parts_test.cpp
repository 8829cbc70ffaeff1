// A paragraph read through ItemParts: however deep its items nest, it goes
// to the sink in parts of bounded size, which a collector joins into the
// paragraph's whole tree and the writer writes as that tree's text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "dendron/document.hpp"
#include "endo/import_sink.hpp"
#include "endo/import_writer.hpp"
#include "endo/item_parts.hpp"
#include "endo/writable.hpp"
#include "part_recorder.hpp"

namespace ilvex {
namespace {

using testing::item_count;
using testing::PartRecorder;

Inline text(std::string s) { return Inline::Text{std::move(s)}; }
Inline strong() { return Inline::EndoSimmere{"*", {}, {}, true}; }
Inline emphasis() { return Inline::EndoSimmere{"/", {}, {}, true}; }

// The paragraph: "x" then a strong holding `count` emphases of "e" and an
// emphasis that holds `count` more with a deixis after each, the strong's
// suffix given at its close, then "y".
template <class Step>
void read_paragraph(ItemParts& parts, std::size_t count, Step&& after_item) {
    parts.items().push_back(text("x"));
    parts.open(strong());
    for (std::size_t i = 0; i < count; ++i) {
        parts.open(emphasis());
        parts.items().push_back(text("e"));
        parts.close([](Inline&, bool) {});
        after_item();
    }
    parts.open(emphasis());
    for (std::size_t i = 0; i < count; ++i) {
        parts.items().push_back(text("d"));
        parts.items().push_back(Inline::Deixis{"^", "n", {}});
        after_item();
    }
    parts.close([](Inline&, bool) {});
    parts.close([](Inline& item, bool) { std::get<Inline::EndoSimmere>(item.node).suffix.genoses = {"g"}; });
    parts.items().push_back(text("y"));
}

Block whole_paragraph(std::size_t count) {
    ItemParts parts(nullptr);
    read_paragraph(parts, count, [] {});
    return Block::Paragraph{parts.take()};
}

void import_paragraph(ImportSink& sink, std::size_t count) {
    ASSERT_TRUE(sink.declaration("koine", std::nullopt).ok());
    ItemParts parts(&sink);
    read_paragraph(parts, count, [&] { parts.hand_on_if_ready(); });
    sink.block(Block::Paragraph{parts.take()});
    sink.block(Block::Paragraph{{text("after")}});
}

TEST(ItemParts, DeepItemsGoInBoundedPartsAndMakeTheWholeParagraph) {
    for (const std::size_t count : {std::size_t{3}, std::size_t{5000}}) {
        SCOPED_TRACE(count);
        DocumentCollector collector;
        import_paragraph(collector, count);
        const Document collected = std::move(collector).document();
        ASSERT_EQ(collected.blocks.size(), 2u);
        EXPECT_TRUE(collected.blocks[0] == whole_paragraph(count));

        ImportWriter written(0);
        import_paragraph(written, count);
        ImportWriter whole(0);
        ASSERT_TRUE(whole.declaration("koine", std::nullopt).ok());
        whole.block(whole_paragraph(count));
        whole.block(Block::Paragraph{{text("after")}});
        EXPECT_EQ(std::move(written).finish(), std::move(whole).finish());

        PartRecorder sizes;
        import_paragraph(sizes, count);
        EXPECT_EQ(sizes.part_sizes.empty(), count < ImportSink::part_items);
        if (!sizes.part_sizes.empty()) {
            EXPECT_LE(*std::max_element(sizes.part_sizes.begin(), sizes.part_sizes.end()), 2 * ImportSink::part_items + 8);
        }
    }
}

// The start of each list is seen once, before its first items go on.
TEST(ItemParts, FirstPartOfEachListIsAnnounced) {
    PartRecorder sink;
    std::vector<std::size_t> depths;
    ItemParts parts(&sink, [&](std::vector<Inline>& list, std::size_t depth) {
        depths.push_back(depth);
        EXPECT_FALSE(list.empty());
    });
    read_paragraph(parts, 3000, [&] { parts.hand_on_if_ready(); });
    parts.take();
    // The paragraph's and the strong's with the first part, the inner
    // emphasis's once its items make one.
    EXPECT_EQ(depths, (std::vector<std::size_t>{0, 1, 2}));
}

// Each part is shown before it goes on, its open items' contents in it.
TEST(ItemParts, EachPartIsShownBeforeTheSinkTakesIt) {
    PartRecorder sink;
    std::vector<std::size_t> shown;
    ItemParts parts(&sink, {}, [&](std::vector<Inline>& part, std::size_t opens) {
        EXPECT_NE(part_lists(part, opens).back(), nullptr);
        shown.push_back(item_count(part));
    });
    read_paragraph(parts, 3000, [&] { parts.hand_on_if_ready(); });
    parts.take();
    EXPECT_EQ(shown, sink.part_sizes);
}

// Whether the list read into has items in the sink: the paragraph's and an
// item's content once a part took them, not an item opened after the part.
TEST(ItemParts, TellsWhetherTheListReadIntoWentOn) {
    PartRecorder sink;
    ItemParts parts(&sink);
    std::vector<bool> handed;
    parts.open(strong());
    handed.push_back(parts.items_handed());
    for (std::size_t i = 0; i < ImportSink::part_items; ++i) parts.items().push_back(Inline::Deixis{"^", "n", {}});
    parts.hand_on_if_ready();
    handed.push_back(parts.items_handed());
    parts.open(emphasis());
    handed.push_back(parts.items_handed());
    parts.close([](Inline&, bool) {});
    handed.push_back(parts.items_handed());
    parts.close([](Inline&, bool) {});
    handed.push_back(parts.items_handed());
    parts.take();
    handed.push_back(parts.items_handed());
    EXPECT_EQ(handed, (std::vector<bool>{false, true, false, true, true, false}));
}

// Texts ending in a backslash before markup, the backslashes isolated in
// each list as an importer settles it: a strong holding `count` of them
// before deixeis, then an emphasis holding as many before emphases.
void read_backslashes(ItemParts& parts, std::size_t count, ImportSink* sink) {
    const auto settle = [](Inline& item, bool) { isolate_trailing_backslashes(*enclosed_items(item)); };
    parts.open(strong());
    for (std::size_t i = 0; i < count; ++i) {
        parts.items().push_back(text("a\\"));
        parts.items().push_back(Inline::Deixis{"^", "n", {}});
        parts.hand_on_if_ready();
    }
    parts.close(settle);
    parts.open(emphasis());
    for (std::size_t i = 0; i < count; ++i) {
        parts.items().push_back(text("b\\"));
        parts.open(emphasis());
        parts.items().push_back(text("c\\"));
        parts.close(settle);
        parts.hand_on_if_ready();
    }
    parts.close(settle);
    std::vector<Inline> rest = parts.take();
    isolate_trailing_backslashes(rest);
    if (sink != nullptr) sink->block(Block::Paragraph{std::move(rest)});
}

// Each list of a part is settled as the whole list would be: the text
// before the item open at its end too.
TEST(ItemParts, PartListsAreSettledAsTheWholeLists) {
    constexpr std::size_t count = 3000;
    const auto imported = [&](ItemParts::EachPart each_part) {
        DocumentCollector collector;
        EXPECT_TRUE(collector.declaration("koine", std::nullopt).ok());
        ImportSink* const sink = each_part ? &collector : nullptr;
        ItemParts parts(sink, {}, std::move(each_part));
        read_backslashes(parts, count, &collector);
        return std::move(collector).document();
    };
    std::size_t lists = 0;
    const Document streamed = imported([&](std::vector<Inline>& part, std::size_t opens) {
        for (std::vector<Inline>* list : part_lists(part, opens)) {
            ++lists;
            isolate_trailing_backslashes(*list);
        }
    });
    EXPECT_GE(lists, 4u);
    EXPECT_TRUE(streamed == imported({}));
}

// What an importer asks of the list it reads into: whether anything was
// read there, the items gone on in parts counted, and whether the sink has
// its item open, before an item's first part, after it, and after its close.
TEST(ItemParts, TellsWhetherTheInnermostListWasReadAndIsOpenInTheSink) {
    struct State {
        const char* when;
        bool nothing_read;
        bool in_sink;
    };
    PartRecorder sink;
    ItemParts parts(&sink);
    std::vector<State> seen;
    const auto look = [&](const char* when) { seen.push_back({when, parts.nothing_read(), parts.innermost_in_sink()}); };
    look("paragraph begun");
    for (std::size_t i = 0; i < ImportSink::part_items; ++i) parts.items().push_back(strong());
    parts.open(emphasis());
    look("item opened");
    parts.items().push_back(strong());
    parts.hand_on_if_ready();
    look("item in a part");
    parts.close([](Inline&, bool) {});
    look("item closed");
    const std::vector<std::tuple<std::string, bool, bool>> expected = {
        {"paragraph begun", true, true},
        {"item opened", true, false},
        {"item in a part", false, true},
        {"item closed", false, true},
    };
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t k = 0; k < seen.size(); ++k) {
        EXPECT_EQ(std::make_tuple(std::string(seen[k].when), seen[k].nothing_read, seen[k].in_sink), expected[k]);
    }
}

}  // namespace
}  // namespace ilvex
