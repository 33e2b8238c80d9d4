#!/usr/bin/env python3
"""Makes the index.html that dist/ serves: the page's own scripts (each <script src="NAME.js">
without async) and its font (each url("NAME.woff2")) written into it, so that before the first
key the browser asks for the page, the runtime and the program, and nothing else.

  inline_page.py SOURCE_DIR FONT OUTPUT
"""

import base64
import os
import re
import sys


def inline_script(source_dir, match):
    with open(os.path.join(source_dir, match.group(1)), encoding="utf-8") as f:
        text = f.read()
    # The HTML parser ends a script at the first "</script", wherever it stands.
    if "</script" in text.lower():
        sys.exit(f"inline_page: {match.group(1)} holds </script and cannot be put into the page")
    return f"<script>\n{text}</script>"


def main():
    source_dir, font, output = sys.argv[1:4]
    with open(os.path.join(source_dir, "index.html"), encoding="utf-8") as f:
        page = f.read()
    page = re.sub(r'<script src="([\w-]+\.js)"></script>',
                  lambda match: inline_script(source_dir, match), page)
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
