#!/usr/bin/env python3
"""Makes the index.html that dist/ serves: the page's scripts (each <script src="NAME.js">, found
in the first folder that has it) and its font (each url("NAME.woff2")) written into it, so that
before the first key the browser asks for the page and the program, and nothing else.

  inline_page.py PAGE FONT OUTPUT SCRIPT_FOLDER...
"""

import base64
import os
import re
import sys


def inline_script(folders, match):
    name = match.group(1)
    found = [path for path in (os.path.join(folder, name) for folder in folders)
             if os.path.isfile(path)]
    if not found:
        sys.exit(f"inline_page: no {name} in {', '.join(folders)}")
    with open(found[0], encoding="utf-8") as f:
        text = f.read()
    # The HTML parser ends a script at the first "</script", wherever it stands.
    if "</script" in text.lower():
        sys.exit(f"inline_page: {name} holds </script and cannot be put into the page")
    return f"<script>\n{text}</script>"


def main():
    source, font, output, *folders = sys.argv[1:]
    with open(source, encoding="utf-8") as f:
        page = f.read()
    page = re.sub(r'<script src="([\w-]+\.js)"></script>',
                  lambda match: inline_script(folders, match), page)
    with open(font, "rb") as f:
        data = base64.b64encode(f.read()).decode("ascii")
    page, fonts = re.subn(r'url\("[\w-]+\.woff2"\)', f'url("data:font/woff2;base64,{data}")',
                          page)
    if fonts != 1:
        sys.exit(f"inline_page: index.html names {fonts} fonts, not one")
    with open(output, "w", encoding="utf-8") as f:
        f.write(page)


if __name__ == "__main__":
    main()
