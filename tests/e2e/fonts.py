"""fontconfig configurations for tests: the system's matching rules with only
the font folders a test names, and a cache of their own."""

import os

DEJAVU = "/usr/share/fonts/truetype/dejavu"


def fontconfig_file(folder, font_dirs):
    """Writes folder/fonts.conf knowing only font_dirs; returns its path, for
    FONTCONFIG_FILE."""
    path = os.path.join(folder, "fonts.conf")
    dirs = "".join(f"  <dir>{d}</dir>\n" for d in font_dirs)
    with open(path, "w") as f:
        f.write('<?xml version="1.0"?>\n'
                '<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">\n'
                "<fontconfig>\n"
                f"{dirs}"
                f"  <cachedir>{os.path.join(folder, 'fontcache')}</cachedir>\n"
                '  <include ignore_missing="yes">/etc/fonts/conf.d</include>\n'
                "</fontconfig>\n")
    return path
