#!/usr/bin/env python3
"""Peak memory and time where one block or one item holds very much.

    PYTHONPATH=build/release/python python3 bench/block_peaks.py [--mb 4 16] [--only NAME...]

Each case is a pattern repeated up to the size asked: one paragraph, entry,
line, line block or inline item that grows with the input, the kind of
input a conversion service may be fed by someone who did not write it for
it, given to endo or to a document function. Every case runs once per size
in a process of its own, which builds its input, takes its peak RSS after
importing the module (the baseline), makes the call once and takes the peak
again. The table shows the difference as a multiple of the input's size (the
input string itself counts 1x), the seconds of the call, whether it
succeeded, and the time's growth from the smallest size to the largest
against the growth of the input.
"""

import argparse
import json
import subprocess
import sys

KOINE = "@@@!koine\n\n"
ITEMS = "a@/b/@ "  # running text with markup, for the document functions
TEI = ("<TEI><text><body>", "</body></text></TEI>")
USX = "<usx version='3.0'><book code='GEN'/>"
OSIS = ("<osis><osisText><div type='book' osisID='Gen'>", "</div></osisText></osis>")

# name: (function, endo format or None, head, repeated unit, tail)
CASES = {
    # One paragraph of very many items.
    "usfm verses": ("endo", "usfm", "\\id GEN\n\\c 1\n\\p\n", "\\v 1 x\n", ""),
    "usfm q1 verses": ("endo", "usfm", "\\id GEN\n\\c 1\n\\q1\n", "\\v 1 x\n", ""),
    "rst *a": ("endo", "rst", "", "*a ", ""),
    "markdown [^a]": ("endo", "markdown", "", "[^a] ", ""),
    "djot `a`": ("endo", "djot", "", "`a` ", ""),
    "org /a/": ("endo", "org", "", "/a/ ", ""),
    "html em": ("endo", "html", "<p>", "<em>x</em>", "</p>"),
    "docbook emphasis": ("endo", "docbook", "<article><para>", "a<emphasis>n</emphasis>", "</para></article>"),
    "jats fn": ("endo", "jats", "<article><body><p>", "a<fn><p>n</p></fn>", "</p></body></article>"),
    "tei notes": ("endo", "tei", TEI[0] + "<p>", "a<note>n</note>", "</p>" + TEI[1]),
    "usx char": ("endo", "usx", USX + "<para style='p'>", "<char style='w'>x</char>", "</para></usx>"),
    "osis hi": ("endo", "osis", OSIS[0] + "<p>", "a<hi type='bold'>n</hi>", "</p>" + OSIS[1]),
    "bibtex fields": ("endo", "bibtex", "@article{key,\n", "f = {x},\n", "}\n"),
    # One inline item holding the paragraph.
    "markdown *...*": ("endo", "markdown", "*", "a `c` ", "b*\n"),
    "djot _..._": ("endo", "djot", "_", "a `c` ", "b_\n"),
    "rst **...**": ("endo", "rst", "**", "a ``c`` ", "b**\n"),
    "org /.../": ("endo", "org", "/", "a ~c~ ", "b/\n"),
    "html <em>...": ("endo", "html", "<p><em>", "x <code>y</code> ", "</em></p>"),
    "docbook <emphasis>...": ("endo", "docbook", "<article><para><emphasis>", "a<code>n</code>",
                              "</emphasis></para></article>"),
    "jats <italic>...": ("endo", "jats", "<article><body><p><italic>", "a<bold>n</bold>",
                         "</italic></p></body></article>"),
    "tei <hi>...": ("endo", "tei", TEI[0] + "<p><hi>", "a<emph>n</emph>", "</hi></p>" + TEI[1]),
    "usfm \\add...": ("endo", "usfm", "\\id GEN\n\\c 1\n\\p \\add ", "x \\nd y\\nd* ", "\\add*\n"),
    "usfm \\m \\add...": ("endo", "usfm", "\\id GEN\n\\c 1\n\\m \\add ", "x \\nd y\\nd* ", "\\add*\n"),
    "usfm \\s1 ...": ("endo", "usfm", "\\id GEN\n\\c 1\n\\s1 ", "x \\nd y\\nd* ", "\n\\p a\n"),
    "usfm \\f ...": ("endo", "usfm", "\\id GEN\n\\c 1\n\\p a \\f + \\ft ", "x \\nd y\\nd* ", "\\f* b\n"),
    "usx <char>...": ("endo", "usx", USX + "<para style='p'><char style='add'>", "x<char style='nd'>y</char>",
                      "</char></para></usx>"),
    "osis <hi>...": ("endo", "osis", OSIS[0] + "<p><hi type='bold'>", "a<hi type='italic'>n</hi>",
                     "</hi></p>" + OSIS[1]),
    # One verse line holding the poem, or growing by the text lines after it.
    "usfm \\q1 ...": ("endo", "usfm", "\\id GEN\n\\c 1\n\\q1 ", "x \\nd y\\nd* ", "\n"),
    "usfm \\q1 \\add...": ("endo", "usfm", "\\id GEN\n\\c 1\n\\q1 \\add ", "x \\nd y\\nd* ", "\\add*\n"),
    "usfm \\q1 text lines": ("endo", "usfm", "\\id GEN\n\\c 1\n\\q1\n", "word \\nd y\\nd*\n", ""),
    "usx q1 para": ("endo", "usx", USX + "<para style='q1'>", "x<char style='nd'>y</char>", "</para></usx>"),
    "osis <l>": ("endo", "osis", OSIS[0] + "<lg><l>", "a<hi type='bold'>n</hi>", "</l></lg>" + OSIS[1]),
    "usfm \\q1 \\v 1 ...": ("endo", "usfm", "\\id GEN\n\\c 1\n\\q1\n\\v 1 ", "word \\nd y\\nd* ", ""),
    "org verse one line": ("endo", "org", "#+BEGIN_VERSE\n", "a ~c~ ", "\n#+END_VERSE\n"),
    # Words kept apart by line breaks, held as one text.
    "osis lb": ("endo", "osis", OSIS[0] + "<p>", "a<lb/>", "</p>" + OSIS[1]),
    "usx optbreak": ("endo", "usx", USX + "<para style='p'>", "a<optbreak/>", "</para></usx>"),
    # A long paragraph nested in a block.
    "djot list item": ("endo", "djot", "- ", "a `c` ", "b\n"),
    "rst list item": ("endo", "rst", "- ", "a ``c`` ", "b\n"),
    "org quote": ("endo", "org", "#+BEGIN_QUOTE\n", "a ~c~ ", "b\n#+END_QUOTE\n"),
    "html list item": ("endo", "html", "<ul><li>", "x <a href='u'>y</a> ", "</li></ul>"),
    "docbook blockquote": ("endo", "docbook", "<article><blockquote><para>", "a<emphasis>n</emphasis>",
                           "</para></blockquote></article>"),
    "jats disp-quote": ("endo", "jats", "<article><body><disp-quote><p>", "a<bold>n</bold>",
                        "</p></disp-quote></body></article>"),
    "tei div notes": ("endo", "tei", TEI[0] + "<div><p>", "a<note>n</note>", "</p></div>" + TEI[1]),
    "tei lg": ("endo", "tei", TEI[0] + "<lg>", "<l>a<hi>n</hi></l>", "</lg>" + TEI[1]),
    "tei l run": ("endo", "tei", TEI[0] + "<div>", "<l>a<hi>n</hi></l>", "</div>" + TEI[1]),
    "markdown heading": ("endo", "markdown", "# ", "a `c` ", "\n"),
    "org heading": ("endo", "org", "* ", "a ~c~ ", "\n"),
    "html heading": ("endo", "html", "<h1>", "x <code>y</code> ", "</h1>"),
    # One quote, code block or verse of very many short lines.
    "markdown quote lines": ("endo", "markdown", "> x\n", ">\n", "> y\n"),
    "markdown fence lines": ("endo", "markdown", "```\n", "\n", "```\n"),
    "org verse lines": ("endo", "org", "#+BEGIN_VERSE\nx\n", "\n", "y\n#+END_VERSE\n"),
    "org verse marked lines": ("endo", "org", "#+BEGIN_VERSE\n", "a ~c~\n", "#+END_VERSE\n"),
    "org table rows": ("endo", "org", "", "| a | b |\n", ""),
    # One definition term.
    "rst term": ("endo", "rst", "", "a ``c`` ", "\n   def\n"),
    "org term": ("endo", "org", "- ", "a ~c~ ", " :: def\n"),
    # Imports that fail at the end of such a block, and other line ends.
    "html a < b (fails)": ("endo", "html", "<p>", "a < b ", ""),
    "bibtex open (fails)": ("endo", "bibtex", "@article{key,\n", "f = {x},\n", ""),
    "markdown CR": ("endo", "markdown", "", "a\r", ""),
    "djot CR": ("endo", "djot", "", "a\r", ""),
    # The document functions.
    "brachy strong": ("brachy", None, KOINE + "@*", ITEMS, "*@\n"),
    "plero strong": ("plero", None, KOINE + "@*", ITEMS, "*@\n"),
    "brachy endo-diaphane": ("brachy", None, KOINE + "x @@.", ITEMS, ".@@ y\n"),
    "plero endo-axioma": ("plero", None, KOINE + "@@:x ", ITEMS, ":@@(ax) z\n"),
    "plero lemma": ("plero", None, KOINE + "@# ", ITEMS, "\nbody\n#@\n"),
    "outline lemma": ("outline", None, KOINE + "@# ", ITEMS, "\nbody\n#@\n"),
    "brachy hypograph": ("brachy", None, KOINE + "@\"\nq\n\"@(q) ", ITEMS, "\n"),
    "plero line block": ("plero", None, KOINE + "@@@=\n", "v @/w/@\n", "=@@@\n"),
    "plero verse line": ("plero", None, KOINE + "@@@=\n", ITEMS, "\n=@@@\n"),
    "brachy short lines": ("brachy", None, KOINE, "a\n", "\n"),
    "check comment lines": ("check", None, KOINE + "@@@/\n", "a\n", "/@@@\n"),
}

CHILD = r"""
import json, resource, sys, time
import ilvex
function, fmt, head, unit, tail, size = json.loads(sys.argv[1])
base = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
text = head + unit * ((size - len(head) - len(tail)) // len(unit)) + tail
call = getattr(ilvex, function)
start = time.perf_counter()
try:
    call(fmt, text) if fmt else call(text)
    ok = True
except ilvex.IlvexError:
    ok = False
seconds = time.perf_counter() - start
peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
print(json.dumps({"kib": peak - base, "seconds": seconds, "ok": ok, "size": len(text.encode())}))
"""


def run(case, size):
    out = subprocess.run([sys.executable, "-c", CHILD, json.dumps([*CASES[case], size])],
                         capture_output=True, text=True, check=True)
    return json.loads(out.stdout)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mb", type=float, nargs="+", default=[4, 16])
    parser.add_argument("--only", nargs="+", default=list(CASES))
    args = parser.parse_args()
    sizes = [int(mb * 1024 * 1024) for mb in args.mb]
    header = "".join(f"{f'{mb:g} MB peak':>13}{'s':>8}" for mb in args.mb)
    print(f"{'case':<24}{header}{'time growth':>13}  result")
    for case in args.only:
        figures = [run(case, size) for size in sizes]
        cells = "".join(f"{f['kib'] * 1024 / f['size']:>12.1f}x{f['seconds']:>8.2f}" for f in figures)
        growth = figures[-1]["seconds"] / max(figures[0]["seconds"], 1e-6)
        print(f"{case:<24}{cells}{growth:>12.1f}x  {'ok' if figures[0]['ok'] else 'refused'}", flush=True)


if __name__ == "__main__":
    main()
