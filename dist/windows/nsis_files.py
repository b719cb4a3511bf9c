#!/usr/bin/env python3
"""Writes the installer's file lists from the staged portable folder.

    nsis_files.py <stage folder> <out.nsh>

The .nsh defines two macros for installer.nsi: VexiloInstallFiles puts every file of the
folder under $INSTDIR, VexiloUninstallFiles removes exactly those files and then the folders
they made, each only when it is empty. The uninstaller so never removes a file it did not
install: numbers that a user kept beside the program stay.
"""
import os
import sys


def main(stage, out):
    files = []
    for root, dirs, names in os.walk(stage):
        dirs.sort()
        for name in sorted(names):
            files.append(os.path.relpath(os.path.join(root, name), stage))
    folders = sorted({os.path.dirname(f) for f in files if os.path.dirname(f)},
                     key=lambda d: d.count(os.sep), reverse=True)
    win = lambda relative: relative.replace(os.sep, "\\")
    lines = ["!macro VexiloInstallFiles"]
    current = None
    for relative in files:
        folder = os.path.dirname(relative)
        if folder != current:
            target = "$INSTDIR" + ("\\" + win(folder) if folder else "")
            lines.append(f'    SetOutPath "{target}"')
            current = folder
        lines.append(f'    File "{os.path.join(stage, relative)}"')
    lines.append('    SetOutPath "$INSTDIR"')
    lines.append("!macroend")
    lines.append("")
    lines.append("!macro VexiloUninstallFiles")
    for relative in files:
        lines.append(f'    Delete "$INSTDIR\\{win(relative)}"')
    for folder in folders:
        lines.append(f'    RMDir "$INSTDIR\\{win(folder)}"')
    lines.append("!macroend")
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
