"""endo reads line ends as XML and HTML readers do, in every format: a CR LF
or a CR alone ends a line as LF does, so a file saved with either imports
exactly as its LF form, or fails with the same message."""

import unittest

import ilvex
from support import IlvexTestCase

# Texts of every format with their lines in the places where a format reads
# them: code and literal blocks, verse, continued items and notes, line
# blocks of running text, and a text that fails.
DOCUMENTS = {
    "markdown": [
        "# Title\n\nSome *text*\nmore.  \n\n```py\ncode\n\n  indented\n```\n\n- item\n  continued\n\n> q\n> r\n",
        "```\rcode\r```",
        "[^1]: a note\n    continued\n\npara[^1]\n",
    ],
    "djot": [
        "# Title\n\n``` Python\nx = 1\n\n```\n\n> quoted\n> more\n\n- item\n",
        "```\nnever closed\n",
    ],
    "org": [
        "* Head\ntext\nmore\n\n#+BEGIN_SRC python\nx\n\n#+END_SRC\n#+BEGIN_VERSE\na\n\nb\n#+END_VERSE\n- item\n  more\n",
        "#+BEGIN_QUOTE\nquoted\n",
    ],
    "rst": [
        "Title\n=====\n\nPara\nmore.\n\n::\n\n   literal\n\n   block\n\n- item\n\n.. note::\n\n   body\n",
        ".. unknown:: x\n",
    ],
    "html": [
        "<h1>T</h1>\n<p>a\nb\n\nc</p>\n<pre>\nx\n  y\n</pre>\n<p><code>a\nb</code></p>\n",
        '<div class="verse"><p class="strophe">one<br/>\ntwo<br/>\n\n</p></div>\n',
        "<p>x</p>\nbare\ntext\n",
    ],
    "docbook": [
        "<article>\n<title>T</title>\n<programlisting>\nx\n  y\n</programlisting>\n<para>a\nb</para>\n</article>\n",
    ],
    "jats": [
        "<article>\n<front><article-meta><title-group><article-title>T</article-title></title-group>"
        "</article-meta></front>\n<body>\n<p>a\nb</p>\n</body>\n</article>\n",
    ],
    "tei": [
        "<TEI><teiHeader><fileDesc><titleStmt><title>T</title></titleStmt></fileDesc></teiHeader>\n"
        "<text><body>\n<p>a\nb</p>\n<lg><l>one</l>\n<l>two</l></lg>\n</body></text></TEI>\n",
    ],
    "usfm": [
        "\\id GEN Genesis\n\\c 1\n\\p\n\\v 1 In the beginning.\n\\v 2 More\ntext \\f + \\ft a\nnote\\f*\n"
        "\\q1 poem\n\\b\n\\q2 line\n",
        "\\id GEN\r\\c 1\r\\p\r\\v 1 In the beginning.\r",
        "\\id GEN\n\\c 1\nstray\n",
    ],
    "usx": [
        '<usx>\n<book code="GEN"/>\n<chapter number="1"/>\n<para style="p">\n<verse number="1"/>In the\n'
        "beginning.</para>\n</usx>\n",
    ],
    "osis": [
        '<osis><osisText>\n<div type="book" osisID="Gen">\n<chapter osisID="Gen.1">\n<p>'
        '<verse osisID="Gen.1.1"/>In the\nbeginning.</p>\n</chapter>\n</div>\n</osisText></osis>\n',
    ],
    "bibtex": [
        "@book{key,\n  title = {A\nTitle},\n  note = \"two\nlines\",\n  year = 2020\n}\n",
    ],
}

SCRIPTURE = {"usfm", "usx", "osis"}


def answer(format_name, text, scheme=None):
    """What endo gives: its text, or the message it fails with."""
    try:
        return ilvex.endo(format_name, text, scheme=scheme)
    except ilvex.IlvexError as error:
        return ("IlvexError", error.args)


class LineEndsTest(IlvexTestCase):
    def test_crlf_and_cr_import_as_lf(self):
        for format_name, texts in DOCUMENTS.items():
            for text in texts:
                # The LF form of a text written with CRs is the text itself
                # with each CR LF and lone CR made LF.
                lf = text.replace("\r\n", "\n").replace("\r", "\n")
                for scheme in (None, "vers") if format_name in SCRIPTURE else (None,):
                    expected = answer(format_name, lf, scheme)
                    if isinstance(expected, str):
                        self.assert_canonical(expected)
                    for ends in ("\r\n", "\r"):
                        with self.subTest(format=format_name, text=lf[:40], ends=ends, scheme=scheme):
                            self.assertEqual(answer(format_name, lf.replace("\n", ends), scheme), expected)

    def test_every_format_is_covered_and_most_texts_import(self):
        self.assertEqual(sorted(DOCUMENTS),
                         sorted(["markdown", "djot", "org", "rst", "html", "docbook", "jats", "tei", "usfm", "usx",
                                 "osis", "bibtex"]))
        for format_name, texts in DOCUMENTS.items():
            with self.subTest(format=format_name):
                self.assertIsInstance(answer(format_name, texts[0].replace("\r", "\n")), str)

    def test_a_cr_only_file_keeps_its_lines(self):
        self.assertEqual(ilvex.endo("usfm", "\\id GEN\r\\c 1\r\\p\r\\v 1 In the beginning.\r"),
                         "@@@!il-usfm\n\n@# gen\n@##(1)\n\n@|(1) In the beginning.\n#@\n")
        self.assertEqual(ilvex.endo("markdown", "```\rcode\r```"), ilvex.endo("markdown", "```\ncode\n```"))
        self.assertIn("code", ilvex.endo("markdown", "```\rcode\r```"))
        # A CR LF file's lines end without CR; a programlisting that starts
        # with its line end gains no empty line.
        self.assertEqual(ilvex.endo("html", "<p>a\r\nb</p>\r\n"), "@@@!il-html\n\na\nb\n")
        self.assertEqual(ilvex.endo("docbook", "<article><programlisting>\r\nx\r\n</programlisting></article>"),
                         ilvex.endo("docbook", "<article><programlisting>\nx\n</programlisting></article>"))


if __name__ == "__main__":
    unittest.main()
