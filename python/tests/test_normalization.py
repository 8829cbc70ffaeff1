"""Every function reads its text in NFC: what the module writes must read
back unchanged once normalized, whatever combining marks it holds."""

import unicodedata
import unittest

import ilvex
from support import IlvexTestCase

NOT = "\u0338"  # COMBINING LONG SOLIDUS OVERLAY: "=" and it compose to U+2260

# Imports whose text begins with a combining mark right after markup: a
# link target, a title, a text after a genos. Each output is shown by the
# part of it that keeps the mark apart.
IMPORTS = [
    ("markdown", f"[t]({NOT}x)\n", f"(@><@@@//@@@{NOT}x><@)"),
    ("djot", f"[t]({NOT}x)\n", f"(@><@@@//@@@{NOT}x><@)"),
    ("org", f"[[{NOT}x][d]]\n", f"(@><@@@//@@@{NOT}x><@)"),
    ("rst", f"`t <{NOT}x>`_\n", f"(@><@@@//@@@{NOT}x><@)"),
    ("html", f'<p><a href="{NOT}u">t</a></p>', f"@><@@@//@@@{NOT}u><@"),
    ("docbook", f'<article><para><link xlink:href="{NOT}x">t</link></para></article>',
     f"(@><@@@//@@@{NOT}x><@)"),
    ("docbook", f"<article><title>{NOT}T</title></article>", f"@=@@@//@@@{NOT}T=@"),
    ("jats", f"<article><front><article-meta><title-group><article-title>{NOT}T</article-title>"
     "</title-group></article-meta></front></article>", f"@=@@@//@@@{NOT}T=@"),
    ("tei", f"<TEI><teiHeader><fileDesc><titleStmt><title>{NOT}T</title></titleStmt></fileDesc>"
     "</teiHeader><text><body><p>x</p></body></text></TEI>", f"@=@@@//@@@{NOT}T=@"),
    ("jats", f'<article><body><p><ext-link xlink:href="{NOT}x">t</ext-link></p></body></article>',
     f"(@><@@@//@@@{NOT}x><@)"),
    ("tei", f'<TEI><text><body><p><ref target="{NOT}x">t</ref></p></body></text></TEI>',
     f"(@><@@@//@@@{NOT}x><@)"),
    ("html", '<p><span class="e">so</span>\u0301 x</p>', "@,so,@.e|\u0301 x"),
    ("usfm", "\\id GEN\n\\c 1\n\\p\n\\v 1 a \\add so\\add*\u0307 b\n", "@,so,@.add|\u0307 b"),
    ("usx", '<usx><book code="GEN"/><chapter number="1"/><para style="p"><verse number="1"/>'
     'a <char style="add">so</char>\u0307 b</para></usx>', "@,so,@.add|\u0307 b"),
    ("osis", '<osis><osisText><div type="book" osisID="Gen"><p><hi type="bold">so</hi>\u0307 b</p>'
     "</div></osisText></osis>", "@,so,@.bd|\u0307 b"),
    ("tei", '<TEI><text><body><p><foreign xml:lang="la">so</foreign>\u0307 b</p></body></text></TEI>',
     "@/so/@.foreign.la|\u0307 b"),
]


class WrittenTextInNfcTest(IlvexTestCase):
    def assert_reads_back(self, output):
        self.assertEqual(unicodedata.normalize("NFC", output), output)
        self.assert_canonical(output)

    def test_imports_keep_a_leading_mark_apart_from_markup(self):
        for format_name, text, part in IMPORTS:
            with self.subTest(format=format_name, text=text):
                output = ilvex.endo(format_name, text)
                self.assertIn(part, output)
                self.assert_reads_back(output)

    def test_documents_with_marks_next_to_markup(self):
        # The mark stays where it was, apart from the markup before it; one
        # after a comment composes with the text before the comment.
        cases = {
            f"@= @*{NOT}b*@ x\n=@\n": f"@= @*{NOT}b*@ x\n=@\n",
            f"@*so*@.em|\u0301 x\n": f"@*so*@.em|\u0301 x\n",
            "e@@@//@@@\u0301 x\n": "\u00e9 x\n",
            f"@*x*@{NOT} @*x*@.em \u1161\n": f"@*x*@{NOT} @*x*@.em \u1161\n",
            "@*\uac00*@\u11a8\n": "@*\uac00*@\u11a8\n",
        }
        for body, expected in cases.items():
            with self.subTest(body=body):
                self.assert_reads_back(ilvex.brachy("@@@!koine\n\n" + body))
                plero = ilvex.plero("@@@!koine\n\n" + body)
                self.assertEqual(unicodedata.normalize("NFC", plero), plero)
                self.assertEqual(ilvex.plero(plero), plero)
                self.assertEqual(ilvex.brachy("@@@!koine\n\n" + body), "@@@!koine\n\n" + expected)

    def test_serialized_closer_of_reversed_marks_parses(self):
        # The closer of a symbol of marks is their reversal, put in NFC.
        text = ilvex.dialektos("a", sources={"a.dia": "@@@!ilvex\n@@::koine::/ \u031f\u0311"})
        self.assertIn("@\u031f\u0311 grammata \u031f\u0311@", text)
        self.assertEqual(unicodedata.normalize("NFC", text), text)
        self.assertEqual(ilvex.check(text), "dialektos")

    def test_scheme_is_read_in_nfc(self):
        text = "\\id GEN\n\\c 1\n\\p\n\\v 1 a\n"
        self.assertEqual(ilvex.endo("usfm", text, scheme="ve\u0301rs"), ilvex.endo("usfm", text, scheme="v\u00e9rs"))
        self.assertIn('@("v\u00e9rs:gen.1.1")', ilvex.endo("usfm", text, scheme="ve\u0301rs"))


if __name__ == "__main__":
    unittest.main()
