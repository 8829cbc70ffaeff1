// A long paragraph handed to the import sink in parts as the importer reads
// it: what the parts are, and that writing them as they come gives the text
// of the whole tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dendron/document.hpp"
#include "endo/bibtex/bibtex_importer.hpp"
#include "endo/docbook/docbook_importer.hpp"
#include "endo/html/html_importer.hpp"
#include "endo/import_sink.hpp"
#include "endo/jats/jats_importer.hpp"
#include "endo/light_markup/djot_importer.hpp"
#include "endo/light_markup/markdown_importer.hpp"
#include "endo/light_markup/org_importer.hpp"
#include "endo/light_markup/rst_importer.hpp"
#include "endo/scripture/osis_importer.hpp"
#include "endo/scripture/scheme_import.hpp"
#include "endo/scripture/usfm_importer.hpp"
#include "endo/scripture/usx_importer.hpp"
#include "endo/tei/tei_importer.hpp"
#include "local_dialektoi.hpp"
#include "part_recorder.hpp"
#include "repeated_text.hpp"
#include "round_trip.hpp"

namespace ilvex {
namespace {

using namespace ilvex::testing;

struct LongParagraph {
    const char* format;
    StreamingImporter importer;
    std::string text;
};

std::string osis_book(const std::string& content) {
    return "<osis><osisText><div type='book' osisID='Gen'>" + content + "</div></osisText></osis>";
}

std::vector<LongParagraph> long_paragraphs() {
    // Combining marks after markup, backslashes before it, white space at
    // both ends: what a part must be cut from as the whole paragraph is.
    const std::string mark = "\xCC\x81";
    return {
        {"rst", import_rst, repeated("*a* x\\ ``l`` " + mark, 1500) + " *b*  "},
        // Paragraphs of very many lines, joined as they are read.
        {"rst lines", import_rst, repeated("a *b* c\n", 2500)},
        {"markdown lines", import_markdown, repeated("a **b** c\n", 2500)},
        {"djot lines", import_djot, repeated(" _e_ x \n", 2500)},
        {"djot", import_djot, repeated("`a` _e_\\\\ [t](u) " + mark, 1200) + "\r"},
        {"markdown", import_markdown, repeated("[^a] *e* <http://a.b> `c`\\\\", 1000) + " \r"},
        {"markdown quote", import_markdown, "> " + repeated("**s** ", 3000)},
        // One span, link text or block that holds most of a paragraph, its
        // items handed on from inside it, however deep.
        {"markdown strong", import_markdown, "x **" + repeated("a \\\\`c` *s [t](u)* ", 1500) + "b** y"},
        {"markdown link text", import_markdown, "> [" + repeated("a `c` ", 3000) + "](u)"},
        // Headings, whose text a first item that is text or an item
        // opened begins: the opener is kept apart from a "#" in either.
        {"markdown heading", import_markdown, "# #" + repeated("a `c` ", 3000)},
        {"markdown heading span", import_markdown, "## **" + repeated("a `c` ", 3000) + "**"},
        {"djot heading", import_djot, "# #" + repeated("a _c_ ", 3000)},
        {"djot heading span", import_djot, "###### _" + repeated("#a `c` ", 3000) + "_"},
        {"org heading", import_org, "** #" + repeated("a ~c~ ", 3000)},
        {"rst title", import_rst, repeated("a *c* ", 3000) + "\n" + std::string(18000, '=')},
        {"djot emphasis", import_djot, "x _" + repeated("a \\\\`c` *s\\\\[t](u)* ", 1500) + "b_ y"},
        {"djot link text", import_djot, "[" + repeated("a `c` ", 3000) + "](u)"},
        {"djot item", import_djot, "- " + repeated("a `c` ", 3000)},
        {"djot quote", import_djot, "> > " + repeated("a _c_ ", 3000) + "\n> after"},
        {"rst strong", import_rst, "**" + repeated("a \\\\``c`` ", 3000) + "b**"},
        {"rst reference text", import_rst, "`" + repeated("a *c* ", 3000) + "<http://u>`_"},
        {"rst item", import_rst, "- " + repeated("a *c* ", 3000) + "\n\n  after"},
        {"rst field", import_rst, ":name: " + repeated("a ``c`` ", 3000)},
        {"rst definition", import_rst, "term\n   " + repeated("a *c* ", 3000)},
        {"org", import_org, repeated(" /a/ ~c~ " + mark, 3000)},
        {"org emphasis", import_org, "/" + repeated("a ~c~ *b* ", 1500) + "b/"},
        {"org item", import_org, "- " + repeated("a ~c~ ", 3000)},
        {"org description", import_org, "- t :: " + repeated("a ~c~ ", 3000)},
        {"org footnote", import_org, "[fn:n] " + repeated("a ~c~ ", 3000)},
        {"org quote", import_org, "#+BEGIN_QUOTE\n" + repeated("a ~c~ ", 3000) + "\n#+END_QUOTE\n"},
        {"html", import_html,
         "<div><p> " + repeated("<em>x</em> a\n\n\n<code>c</code>" + mark, 1500) + " </p></div><p>after</p>"},
        {"html item", import_html,
         "<ol><li>a</li><li><em> " + repeated("<a href='u'>y</a> <strong>s\n\n\n</strong><span class='k'>c</span>" + mark, 1200) +
             " </em>\n\nz</li></ol>"},
        // A heading, its sim holding the whole paragraph.
        {"html heading", import_html,
         "<h2> " + repeated("x <code>y</code>\n\n<em>e\n</em>" + mark, 1500) + " </h2><p>after</p>"},
        {"usfm", import_usfm, "\\id GEN\n\\c 1\n\\p\n" + repeated("\\v 1 x \\w y\\w*\nmore\n", 1500) + "\\p\n\\v 2 z\n"},
        // A typed paragraph: its items are the content of its one sim.
        {"usfm typed", import_usfm,
         "\\id GEN\n\\c 1\n\\m\n" + repeated("\\v 1 x \\nd y\\nd*\nmore \n", 1500) + "\\li1\n\\v 2 z\n"},
        {"usx", import_usx,
         "<usx version='3.0'><book code='GEN'/><para style='p'>" +
             repeated("<verse number='1'/>x <char style='nd'>L</char>\\<char style='w'>w</char>", 1500) +
             "</para><para style='q1'>q</para></usx>"},
        // White space around trimmed items, items holding most of a
        // paragraph or a title, verse marks right after markup.
        {"osis", import_osis,
         osis_book("<p> " +
                   repeated("a <hi type='bold'> n </hi> <verse osisID='Gen.1.2'/>x\\<note type='crossReference'>r "
                            "<reference> s</reference></note>" + mark,
                            1200) +
                   " </p><p>after</p>")},
        {"osis quotation", import_osis,
         osis_book("<p>x <q who='Jesus'> " + repeated("<hi type='italic'>i</hi><verse osisID='Gen.1.2'/>\\<lb/>", 1500) +
                   " </q> y</p>")},
        {"osis title note", import_osis,
         osis_book("<title type='main' short='S'> <note> " + repeated("a<reference>n</reference> ", 2500) +
                   "</note> </title><p>z</p>")},
        // Words kept apart by line breaks are held as one text until the
        // markup after them lets them go on: the parts stay bounded.
        {"osis line breaks", import_osis,
         osis_book("<p>" + repeated(repeated("a<lb/>", 3000) + repeated("<hi type='bold'>b</hi> ", 800), 3) + "c</p>")},
        {"usx line breaks", import_usx,
         "<usx version='3.0'><book code='GEN'/><para style='p'>" +
             repeated(repeated("a <optbreak/>", 3000) + repeated("<char style='nd'>b</char> ", 800), 3) + "c</para></usx>"},
        // One span holding most of a paragraph, a typed paragraph, a note.
        {"usx span", import_usx,
         "<usx version='3.0'><book code='GEN'/><para style='p'> <char style='add'> " +
             repeated("x <char style='nd'> y </char> <verse number='2'/>\\<char style='w'>w</char>", 1500) +
             " </char> </para></usx>"},
        {"usx typed note", import_usx,
         "<usx version='3.0'><book code='GEN'/><para style='q1'>q</para><para style='s1'>a<note style='x'> " +
             repeated("<char style='xo'> o </char> t<char style='xq'>w</char><char style='fk'>k</char>", 1500) +
             "</note></para></usx>"},
        {"usfm span", import_usfm,
         "\\id GEN\n\\c 1\n\\p \\add " + repeated("x \\nd  y \\nd* \\v 2 z\\w w|a\\w* ", 1500) + "\\add* a\n\\p b\n"},
        {"usfm typed note", import_usfm,
         "\\id GEN\n\\c 1\n\\m a \\f + \\fr 1.1 \\ft " + repeated("x \\nd  y \\nd*\\fk \\+nd  k\\+nd*\\ft ", 1500) +
             "\\f* b\n\\p c\n"},
        {"usfm heading", import_usfm, "\\id GEN\n\\c 1\n\\s1 " + repeated("x \\nd y \\nd* ", 2000) + "\n\\p c\n"},
        {"jats", import_jats,
         "<article><body><p> " + repeated("a <italic>b</italic> <xref ref-type='bibr' rid='r1'>1</xref>\\", 1500) +
             " </p><p>after</p></body></article>"},
        {"tei", import_tei,
         "<TEI><text><body><div><head>H</head><p> " +
             repeated("a<note>n <hi>x</hi></note> <pb n='1'/><milestone unit='section' n='1.2'/>\\", 1000) +
             " </p><p>b</p></div></body></text></TEI>"},
        {"jats notes", import_jats,
         "<article><body><p>" + repeated("a<fn><p>n</p></fn> <fn><p>m <italic>i</italic></p></fn>", 1000) +
             "</p></body></article>"},
        // Paragraphs nested in blocks given in pieces, and one emphasis
        // holding most of a paragraph, its content in parts too.
        {"docbook", import_docbook,
         "<article><title>T</title><section><title>S</title><blockquote><para> " +
             repeated("a <emphasis> b\\<emphasis role='bold'>c</emphasis></emphasis><code>d</code>\\" + mark, 1500) +
             " </para></blockquote></section><para>after</para></article>"},
        {"docbook emphasis", import_docbook,
         "<article><itemizedlist><listitem><para>x <emphasis> " +
             repeated(" <quote>q </quote>\\<footnote><para>n</para></footnote>" + mark, 1500) +
             " </emphasis>y</para></listitem></itemizedlist></article>"},
        // A quotation in a division without a heading, and an item whose
        // content is most of its paragraph, milestones met before ending
        // parts as spaces.
        {"tei emphasis", import_tei,
         "<TEI><text><body><div><quote><p>x <hi rend='bold'> " +
             repeated("a<emph> e<milestone unit='page' n='1'/></emph><note>n</note> <lb/><bibl>b</bibl>\\<seg> s</seg>" +
                          mark + "<milestone unit='page' n='1'/>",
                      700) +
             " </hi> y</p></quote><p>after</p></div></body></text></TEI>"},
        {"tei list", import_tei,
         "<TEI><text><body><list type='ordered'><head>h</head><item>i</item><item> " +
             repeated("<foreign xml:lang='la'>a <note>n</note></foreign> <said>s</said>", 1000) +
             " </item><item>j</item></list></body></text></TEI>"},
        {"jats nested", import_jats,
         "<article><body><sec><title>S</title><disp-quote><p>x <italic> " +
             repeated("a <bold>b</bold>\\<fn><p>n</p></fn>" + mark, 1500) +
             " </italic> y</p></disp-quote><p>after</p></sec></body></article>"},
    };
}

TEST(ParagraphParts, LongParagraphsComeInBoundedPartsEndingInMarkup) {
    for (const LongParagraph& paragraph : long_paragraphs()) {
        PartRecorder sink;
        ASSERT_TRUE(paragraph.importer(paragraph.text, sink).ok()) << paragraph.format;
        EXPECT_GE(sink.part_sizes.size(), 2u) << paragraph.format;
        EXPECT_LE(*std::max_element(sink.part_sizes.begin(), sink.part_sizes.end()), 2 * ImportSink::part_items)
            << paragraph.format;
        EXPECT_TRUE(sink.parts_end_in_markup) << paragraph.format;
        EXPECT_EQ(sink.blocks_after_parts, 1u) << paragraph.format;
    }
}

// Written as the parts come, a paragraph is the text of its whole tree,
// which a collector gathers from the same parts; the text reads back.
TEST(ParagraphParts, WrittenAsTheyComeTheyGiveTheWholeParagraphsText) {
    for (const LongParagraph& paragraph : long_paragraphs()) {
        const std::string failure = check_streamed_import(paragraph.importer, paragraph.text, local_dialektoi().path());
        EXPECT_TRUE(failure.empty()) << paragraph.format << "\n" << failure.substr(0, 2000);
    }
}

// A collector given parts holds the paragraph they make, the rest after
// them, inside an open block too.
TEST(ParagraphParts, CollectorJoinsThePartsToTheRest) {
    const auto text = [](std::string s) { return Inline(Inline::Text{std::move(s)}); };
    const Inline anchor = Inline::OnymAnchor{"a"};
    std::vector<Inline> first = {text("x"), anchor};
    std::vector<Inline> second = {anchor};
    DocumentCollector collector;
    collector.open(Block::Para{true, ">", {}, {}, {}, {}, Taxis::absent()});
    collector.paragraph_part(first);
    collector.paragraph_part(second);
    collector.block(Block::Paragraph{{text("y")}});
    collector.close();
    collector.block(Block::Paragraph{{text("z")}});
    const std::vector<Block> blocks = std::move(collector).document().blocks;
    ASSERT_EQ(blocks.size(), 2u);
    const auto& quote = std::get<Block::Para>(blocks[0].node);
    ASSERT_EQ(quote.children.size(), 1u);
    EXPECT_EQ(quote.children[0], Block(Block::Paragraph{{text("x"), anchor, anchor, text("y")}}));
    EXPECT_EQ(blocks[1], Block(Block::Paragraph{{text("z")}}));
    EXPECT_TRUE(first.empty());
}

// A term holding most of a document goes as its Para's lemma in parts, the
// Para then opened with the rest, inside a quote or an item open too, and
// from inside a span holding most of it; written as they come, the parts
// give the whole text.
TEST(ParagraphParts, LongTermsGoAsLemmaPartsBeforeTheirPara) {
    const std::vector<LongParagraph> terms = {
        {"org term", import_org, "- " + repeated(" a \\ ~c~ [fn:x]", 3000) + "  :: d\n- t :: e\n"},
        {"org quoted term", import_org, "#+BEGIN_QUOTE\n- /" + repeated("a ~c~ ", 3000) + "b/ :: d\n#+END_QUOTE\n"},
        {"rst term", import_rst, repeated("a\\ *c* ", 3000) + "\n   def\n\nt\n   e\n"},
        {"rst nested term", import_rst, "- x\n\n  **" + repeated("a ``c`` ", 3000) + "**\n     def\n"},
    };
    for (const LongParagraph& term : terms) {
        PartRecorder sink;
        ASSERT_TRUE(term.importer(term.text, sink).ok()) << term.format;
        EXPECT_EQ(sink.lemma_starts, 1u) << term.format;
        EXPECT_EQ(sink.opened_after_lemma, 1u) << term.format;
        EXPECT_GE(sink.part_sizes.size(), 2u) << term.format;
        EXPECT_LE(*std::max_element(sink.part_sizes.begin(), sink.part_sizes.end()), 2 * ImportSink::part_items)
            << term.format;
        const std::string failure = check_streamed_import(term.importer, term.text, local_dialektoi().path());
        EXPECT_TRUE(failure.empty()) << term.format << "\n" << failure.substr(0, 2000);
    }
}

// A collector given a lemma's parts holds the Para they begin, the rest of
// the lemma at its open, its body after; the paragraph of its body is no
// rest of the parts.
TEST(ParagraphParts, CollectorJoinsALemmasPartsAtItsOpen) {
    const auto text = [](std::string s) { return Inline(Inline::Text{std::move(s)}); };
    const Inline anchor = Inline::OnymAnchor{"a"};
    const Block::Para head{true, "::", {}, {}, {}, {}, Taxis::absent()};
    std::vector<Inline> first = {text("x"), anchor};
    DocumentCollector collector;
    collector.lemma_start(Block(head));
    collector.paragraph_part(first);
    Block::Para rest = head;
    rest.lemma = {text("y")};
    collector.open(std::move(rest));
    EXPECT_FALSE(collector.in_paragraph_parts());
    collector.block(Block::Paragraph{{text("z")}});
    collector.close();
    const std::vector<Block> blocks = std::move(collector).document().blocks;
    ASSERT_EQ(blocks.size(), 1u);
    const auto& item = std::get<Block::Para>(blocks[0].node);
    EXPECT_EQ(item.lemma, (std::vector<Inline>{text("x"), anchor, text("y")}));
    EXPECT_EQ(item.children, (std::vector<Block>{Block::Paragraph{{text("z")}}}));
}

// A long poem (or another line block read a line at a time) goes in parts
// of a bounded number of lines, its strophes going on across parts;
// written as they come, they give the whole text.
TEST(ParagraphParts, LongPoemsComeInBoundedVerseParts) {
    const std::string usx_strophes =
        repeated("<para style='q1'>x <char style='nd'>L</char></para><para style='b'/><para style='q2'>y</para>", 700);
    const std::vector<LongParagraph> poems = {
        {"usfm verses", import_usfm, "\\id GEN\n\\c 1\n\\q1\n" + repeated("\\v 1 x \\nd y\\nd*\nz\n", 2000) + "\\p a\n"},
        {"usfm strophes", import_usfm,
         "\\id GEN\n\\c 1\n" + repeated("\\q1 x\n\\q2 \\v 2 y\n\\b\n\\b\n", 700) + "\\q1\n\\c 2\n\\q1 w\n"},
        {"usx", import_usx, "<usx version='3.0'><book code='GEN'/>" + usx_strophes + "<para style='p'>z</para></usx>"},
        {"osis", import_osis,
         osis_book("<lg>" + repeated("<l>x <hi type='bold'>L</hi></l><lg><l level='2'>y</l></lg>", 700) + "</lg><p>z</p>")},
        // Org verses, in a quote too, and tables, read a line at a time.
        {"org verse", import_org, "#+BEGIN_VERSE\n" + repeated(" a ~c~\n b\n\n\n", 700) + "#+END_VERSE\nz\n"},
        {"org quoted verse", import_org,
         "#+BEGIN_QUOTE\nq\n#+BEGIN_VERSE\n" + repeated("a /c/\n", 1500) + "#+END_VERSE\n#+END_QUOTE\n"},
        {"org table", import_org, "x\n" + repeated("| a | ~b~ |\n|---+---|\n", 700) + "z\n"},
        // Lines standing in a quotation, their notes after the block, a
        // milestone met before a space in each line.
        {"tei lines", import_tei,
         "<TEI><text><body><quote><l>a</l> " +
             repeated("<l> x <hi>y</hi><note>n<milestone unit='page' n='1'/></note><milestone unit='page' n='2'/></l>\n", 700) +
             "</quote><p>z</p></body></text></TEI>"},
    };
    for (const LongParagraph& poem : poems) {
        PartRecorder sink;
        ASSERT_TRUE(poem.importer(poem.text, sink).ok()) << poem.format;
        const std::vector<std::size_t>& lines = sink.verse_part_lines;
        EXPECT_GE(lines.size(), 3u) << poem.format;
        EXPECT_LE(*std::max_element(lines.begin(), lines.end()), 512u) << poem.format;
        const std::string failure = check_streamed_import(poem.importer, poem.text, local_dialektoi().path());
        EXPECT_TRUE(failure.empty()) << poem.format << "\n" << failure.substr(0, 2000);
    }
}

// One long verse line goes in bounded parts between the lines around it,
// a strophe break before or after it or none; written as they come, they
// give the whole text, with a milestone scheme too.
TEST(ParagraphParts, LongVerseLinesComeInParts) {
    struct LongLine {
        const char* format;
        StreamingImporter importer;
        StreamingImporter with_scheme;
        std::string text;
    };
    const std::string usx = "<usx version='3.0'><book code='GEN'/>";
    const std::vector<LongLine> lines = {
        {"usfm", import_usfm,
         [](std::string_view text, ImportSink& sink) { return import_with_scheme(import_usfm, text, "kjv", sink); },
         "\\id GEN\n\\c 1\n\\q1 a\n\\q1 " + repeated("x \\v 3 \\nd y\\nd* ", 1000) + "\n" +
             repeated("\\q2 z\n", 600) + "\\b\n\\q1 w\n"},
        {"usfm style and text after", import_usfm,
         [](std::string_view text, ImportSink& sink) { return import_with_scheme(import_usfm, text, "kjv", sink); },
         "\\id GEN\n\\c 1\n\\q1 a\n\\b\n\\q1 \\add " + repeated(" x \\+nd y\\+nd* ", 2000) +
             "\\add*\nmore \\nd m\\nd*\n\\v 2 b\n\\b\n\\b\n\\p e\n"},
        // A line that grows by the text lines after it.
        {"usfm text lines", import_usfm,
         [](std::string_view text, ImportSink& sink) { return import_with_scheme(import_usfm, text, "kjv", sink); },
         "\\id GEN\n\\c 1\n\\q1 a\n\\q1\n" + repeated("x \\v 3 \\nd y\\nd*\n", 1000) + "\\q2 z\n"},
        {"usx", import_usx,
         [](std::string_view text, ImportSink& sink) { return import_with_scheme(import_usx, text, "kjv", sink); },
         usx + "<para style='q1'>a</para><para style='b'/><para style='q2'> " +
             repeated("x <char style='nd'>y</char> <verse number='2'/>", 1000) +
             " </para><para style='q1'>z</para></usx>"},
        {"osis", import_osis,
         [](std::string_view text, ImportSink& sink) { return import_with_scheme(import_osis, text, "kjv", sink); },
         osis_book("<lg><l>a</l><l level='2'> " + repeated("x <hi type='bold'> y </hi> ", 2000) +
                   "</l></lg><lg><l>z</l></lg><p>e</p>")},
        // A verse filling a poetry marker's line, or beginning a line.
        {"usfm verse", import_usfm,
         [](std::string_view text, ImportSink& sink) { return import_with_scheme(import_usfm, text, "kjv", sink); },
         "\\id GEN\n\\c 1\n\\q1 a\n\\q2\n\\v 1 " + repeated("x \\nd y\\nd* ", 1500) + "\nz\n\\v 2 b\n"},
        {"usfm verse after a line", import_usfm,
         [](std::string_view text, ImportSink& sink) { return import_with_scheme(import_usfm, text, "kjv", sink); },
         "\\id GEN\n\\c 1\n\\q1 a\n\\v 1 " + repeated("x \\f + \\ft n\\f* ", 1500) + "\n\\b\n\\q1 z\n"},
        {"org verse", import_org, import_org,
         "#+BEGIN_VERSE\na\n\n  " + repeated("x ~c~ *y* \\", 1500) + "\nb\n\n\nz\n#+END_VERSE\n"},
    };
    for (const LongLine& line : lines) {
        PartRecorder sink;
        ASSERT_TRUE(line.importer(line.text, sink).ok()) << line.format;
        EXPECT_EQ(sink.verse_lines_in_parts, 1u) << line.format;
        EXPECT_GE(sink.part_sizes.size(), 2u) << line.format;
        EXPECT_LE(*std::max_element(sink.part_sizes.begin(), sink.part_sizes.end()), 2 * ImportSink::part_items)
            << line.format;
        for (const StreamingImporter importer : {line.importer, line.with_scheme}) {
            const std::string failure = check_streamed_import(importer, line.text, local_dialektoi().path());
            EXPECT_TRUE(failure.empty()) << line.format << "\n" << failure.substr(0, 2000);
        }
    }
}

// A collector given a verse line in parts puts it into the strophe it goes
// on with, or a new one, and the lines after it into its strophe.
TEST(ParagraphParts, CollectorPutsAVerseLineInPartsIntoItsStrophe) {
    const auto line = [](std::string s) { return std::vector<Inline>{Inline::Text{std::move(s)}}; };
    const Inline anchor = Inline::OnymAnchor{"a"};
    const auto verse = [](std::vector<Strophe> strophes) {
        return Block(Block::Stichoi{true, "~", {}, std::move(strophes), {}, {}, Taxis::absent()});
    };
    const std::vector<Inline> long_line = {Inline::Text{"x"}, anchor, Inline::Text{"y"}};
    for (const bool in_strophe : {true, false}) {
        DocumentCollector collector;
        Block first = verse({{line("a"), line("b")}});
        collector.verse_line_start(first, false, in_strophe);
        std::vector<Inline> part = {Inline::Text{"x"}, anchor};
        collector.paragraph_part(part);
        std::vector<Inline> rest = line("y");
        collector.verse_line_end(rest);
        Block next = verse({{line("c")}});
        collector.verse_part(next, true);
        collector.block(verse({}));
        const std::vector<Block> blocks = std::move(collector).document().blocks;
        ASSERT_EQ(blocks.size(), 1u);
        const std::vector<Strophe> expected =
            in_strophe ? std::vector<Strophe>{{line("a"), line("b"), long_line, line("c")}}
                       : std::vector<Strophe>{{line("a"), line("b")}, {long_line, line("c")}};
        EXPECT_EQ(std::get<Block::Stichoi>(blocks[0].node).strophes, expected) << in_strophe;
    }
}

// The strophes of a poem that went in parts are those of the poem read
// whole: the lines handed on and those held after them stay in one
// strophe up to its break, however many blank lines make it.
TEST(ParagraphParts, VersePartsKeepTheirStrophes) {
    const std::string long_line = repeated("w *y* ", 1100);
    const std::vector<std::pair<std::string, std::vector<std::size_t>>> verses = {
        {repeated("a\n", 300) + "\n\nz\n", {300, 1}},
        {"a\n" + long_line + "\nb\n\n\n\nz\n", {3, 1}},
        {long_line + "\n\n\n" + long_line + "\nb\n", {1, 2}},
    };
    for (const auto& [body, sizes] : verses) {
        DocumentCollector collector;
        ASSERT_TRUE(import_org("#+BEGIN_VERSE\n" + body + "#+END_VERSE\n", collector).ok());
        const std::vector<Block> blocks = std::move(collector).document().blocks;
        ASSERT_EQ(blocks.size(), 1u);
        std::vector<std::size_t> lines;
        for (const Strophe& strophe : std::get<Block::Stichoi>(blocks[0].node).strophes) lines.push_back(strophe.size());
        EXPECT_EQ(lines, sizes) << body.substr(0, 40);
    }
}

// A BibTeX entry of very many fields goes in pieces, one field at a time.
TEST(ParagraphParts, BibtexEntryGoesFieldByField) {
    const std::string entry = "@article{key,\n" + repeated("f = {x \\emph{y}},\n", 3000) + "}\n";
    EXPECT_EQ(check_streamed_import(import_bibtex, entry, local_dialektoi().path()), "");
}

}  // namespace
}  // namespace ilvex
