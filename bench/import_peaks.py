#!/usr/bin/env python3
"""Peak memory and time of endo on inputs where one block holds very much.

    PYTHONPATH=build/dev/python python3 bench/import_peaks.py [--mb 4 16] [--only NAME...]

Each case is a pattern repeated up to the size asked: one paragraph, entry or
line run that grows with the input, the kind of input a conversion service
may be fed by someone who did not write it for it. Every case runs once per
size in a process of its own, which builds its input, takes its peak RSS
after importing the module (the baseline), makes the call once and takes the
peak again. The table shows the difference as a multiple of the input's
size (the input string itself counts 1x), the seconds of the call, whether
it succeeded, and the time's growth from the smallest size to the largest
against the growth of the input.
"""

import argparse
import json
import subprocess
import sys

# name: (format, head, repeated unit, tail)
CASES = {
    "usfm verses": ("usfm", "\\id GEN\n\\c 1\n\\p\n", "\\v 1 x\n", ""),
    "rst *a": ("rst", "", "*a ", ""),
    "tei notes": ("tei", "<TEI><text><body><p>", "a<note>n</note>", "</p></body></text></TEI>"),
    "markdown [^a]": ("markdown", "", "[^a] ", ""),
    "djot `a`": ("djot", "", "`a` ", ""),
    "tei hi": ("tei", "<TEI><text><body><p>", "a<hi>n</hi>", "</p></body></text></TEI>"),
    "jats italic": ("jats", "<article><body><p>", "a<italic>n</italic>", "</p></body></article>"),
    "jats fn": ("jats", "<article><body><p>", "a<fn><p>n</p></fn>", "</p></body></article>"),
    "html em": ("html", "<p>", "<em>x</em>", "</p>"),
    "bibtex fields": ("bibtex", "@article{key,\n", "f = {x},\n", "}\n"),
    "usx char": ("usx", "<usx version='3.0'><book code='GEN'/><para style='p'>",
                 "<char style='w'>x</char>", "</para></usx>"),
    "usx nd": ("usx", "<usx version='3.0'><book code='GEN'/><para style='p'>",
               "<char style='nd'>x</char>", "</para></usx>"),
    "html a < b (fails)": ("html", "<p>", "a < b ", ""),
    "bibtex open (fails)": ("bibtex", "@article{key,\n", "f = {x},\n", ""),
    "markdown CR": ("markdown", "", "a\r", ""),
    "djot CR": ("djot", "", "a\r", ""),
    "markdown LF lines": ("markdown", "", "a\n", ""),
    "djot LF lines": ("djot", "", "a\n", ""),
    # One span, heading, item or quote that holds the paragraph.
    "markdown *span*": ("markdown", "*", "a `c` ", "b*\n"),
    "markdown heading": ("markdown", "# ", "a `c` ", "\n"),
    "djot _span_": ("djot", "_", "a `c` ", "b_\n"),
    "djot item": ("djot", "- ", "a `c` ", "\n"),
    "djot quote": ("djot", "> ", "a `c` ", "\n"),
    "rst **span**": ("rst", "**", "a ``c`` ", "b**\n"),
    "rst item": ("rst", "- ", "a ``c`` ", "\n"),
    "org /span/": ("org", "/", "a ~c~ ", "b/\n"),
    "org item": ("org", "- ", "a ~c~ ", "\n"),
    "org quote": ("org", "#+BEGIN_QUOTE\n", "a ~c~ ", "\n#+END_QUOTE\n"),
    "org heading": ("org", "* ", "a ~c~ ", "\n"),
    # One quote, code block or verse of very many short lines.
    "markdown quote lines": ("markdown", "> x\n", ">\n", "> y\n"),
    "markdown fence lines": ("markdown", "```\n", "\n", "```\n"),
    "org quote lines": ("org", "#+BEGIN_QUOTE\nx\n", "\n", "y\n#+END_QUOTE\n"),
    "org verse lines": ("org", "#+BEGIN_VERSE\nx\n", "\n", "y\n#+END_VERSE\n"),
}

CHILD = r"""
import json, resource, sys, time
import ilvex
fmt, head, unit, tail, size = json.loads(sys.argv[1])
base = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
text = head + unit * ((size - len(head) - len(tail)) // len(unit)) + tail
start = time.perf_counter()
try:
    ilvex.endo(fmt, text)
    ok = True
except ilvex.IlvexError:
    ok = False
seconds = time.perf_counter() - start
peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
print(json.dumps({"kib": peak - base, "seconds": seconds, "ok": ok, "size": len(text.encode())}))
"""


def run(case, size):
    fmt, head, unit, tail = CASES[case]
    out = subprocess.run([sys.executable, "-c", CHILD, json.dumps([fmt, head, unit, tail, size])],
                         capture_output=True, text=True, check=True)
    return json.loads(out.stdout)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mb", type=float, nargs="+", default=[4, 16])
    parser.add_argument("--only", nargs="+", default=list(CASES))
    args = parser.parse_args()
    sizes = [int(mb * 1024 * 1024) for mb in args.mb]
    header = "".join(f"{f'{mb:g} MB peak':>13}{'s':>8}" for mb in args.mb)
    print(f"{'case':<22}{header}{'time growth':>13}  result")
    for case in args.only:
        figures = [run(case, size) for size in sizes]
        cells = "".join(f"{f['kib'] * 1024 / f['size']:>12.1f}x{f['seconds']:>8.2f}" for f in figures)
        growth = figures[-1]["seconds"] / max(figures[0]["seconds"], 1e-6)
        print(f"{case:<22}{cells}{growth:>12.1f}x  {'ok' if figures[0]['ok'] else 'refused'}", flush=True)


if __name__ == "__main__":
    main()
