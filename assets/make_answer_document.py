#!/usr/bin/env python3
r"""Writes answer_document.rtf, the document of question 12, beside this script.

The file stays 7-bit: every Cyrillic letter is the \'hh escape of its code page 1251 byte.
Lines end in CR LF, as RTF writers do; readers ignore them.
"""

from pathlib import Path

HEADER = r"{\rtf1\ansi\ansicpg1251\deff0\deflang1049{\fonttbl{\f0\fswiss\fcharset204{\*\fname Arial;}Arial CYR;}}"
BODY_START = r"\viewkind4\uc1\pard\f0\fs20 "  # the space only delimits \fs20

ITEM_1 = '  1. Стеклянный баллон с подвешенным по середине кольцом (анодом) и нанесеным на внутреннюю   поверхность ( за исключением окошечка для входа света) светочувствительным слоем (катодом)   В баллоне вакуум или инертный газ.'
ITEM_2 = '  2. Стеклянный баллон с подвешенным по середине кольцом (катодом) и нанесеным на внутреннюю   поверхность ( за исключением окошечка для входа света) светочувствительным слоем (атодом)    В баллоне вакуум или инертный газ. '


def escape(text):
    out = []
    for ch in text:
        if ch in "\\{}":
            raise ValueError(f"RTF syntax character {ch!r} in an item text")
        if ch.isascii():
            out.append(ch)
        else:
            out.append("\\'%02x" % ch.encode("cp1251")[0])
    return "".join(out)


def main():
    lines = [HEADER, BODY_START + escape(ITEM_1) + r"\par", r"\par", escape(ITEM_2) + r"\par", "}"]
    data = "".join(line + "\r\n" for line in lines).encode("ascii")
    Path(__file__).with_name("answer_document.rtf").write_bytes(data)


if __name__ == "__main__":
    main()
