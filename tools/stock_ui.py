#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes a window description with every promoted control turned back into
the stock Qt class it extends, for a program that shows the same window in
stock Qt (the start-up benchmark's floor).

Usage: stock_ui.py <input.ui> <output.ui>

Each class named under <customwidgets> becomes its <extends> class, and the
list goes. The controls' own properties (published with capitalised names,
where Qt's begin in lower case) have no setter on the stock class: they are
dropped, except "Caption", a button's text, which becomes the stock "text".
"""
import sys
import xml.etree.ElementTree as ET


def stock_ui(source, target):
    tree = ET.parse(source)
    root = tree.getroot()
    stock_class = {}
    custom = root.find("customwidgets")
    if custom is not None:
        for widget in custom.findall("customwidget"):
            stock_class[widget.findtext("class")] = widget.findtext("extends")
        root.remove(custom)
    for widget in root.iter("widget"):
        base = stock_class.get(widget.get("class"))
        if base is None:
            continue
        widget.set("class", base)
        for prop in widget.findall("property"):
            name = prop.get("name", "")
            if name == "Caption":
                prop.set("name", "text")
                prop.attrib.pop("stdset", None)
            elif name[:1].isupper():
                widget.remove(prop)
    tree.write(target, encoding="UTF-8", xml_declaration=True)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: stock_ui.py <input.ui> <output.ui>")
    stock_ui(sys.argv[1], sys.argv[2])
