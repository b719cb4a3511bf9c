#!/usr/bin/env python3
"""Lays out the portable Windows folder: Vexilo.exe with every DLL it needs.

    deploy.py --out DIR --exe Vexilo.exe --objdump OBJDUMP --strip STRIP
              --search DIR... --plugin CATEGORY/NAME.dll... --translation FILE.qm...
              --file SRC[=NAME]...

The folder is made afresh. Beside the program go the Qt plugins named (in their category's
folder: platforms/, styles/), Qt's translations (translations/), the extra files, and every
DLL that the program and the plugins import, directly or through another DLL, found in the
--search folders (Qt's bin/, the MinGW runtime's folders). A DLL found in none of them must
be one of Windows' own; any other is an error, so that a folder that would not start on a
clean Windows is never made. Every program file is stripped of its symbols.

Prints the folder's files, one a line, relative to it.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys

# Windows' own DLLs that the program, Qt and the MinGW runtime import (and the API sets).
SYSTEM_DLLS = {
    "advapi32.dll", "authz.dll", "bcrypt.dll", "comctl32.dll", "comdlg32.dll", "crypt32.dll",
    "d3d11.dll", "d3d12.dll", "d3d9.dll", "dnsapi.dll", "dwmapi.dll", "dwrite.dll",
    "dxgi.dll", "gdi32.dll", "imm32.dll", "iphlpapi.dll", "kernel32.dll", "mpr.dll",
    "msvcrt.dll", "netapi32.dll", "ncrypt.dll", "ntdll.dll", "ole32.dll", "oleaut32.dll",
    "secur32.dll", "setupapi.dll", "shcore.dll", "shell32.dll", "shlwapi.dll", "user32.dll",
    "userenv.dll", "uxtheme.dll", "version.dll", "winmm.dll", "winspool.drv", "ws2_32.dll",
    "wtsapi32.dll", "uiautomationcore.dll", "dbghelp.dll", "oleacc.dll", "opengl32.dll",
    "cfgmgr32.dll", "propsys.dll", "runtimeobject.dll", "wininet.dll", "normaliz.dll",
    "winhttp.dll", "d2d1.dll", "wsock32.dll", "mswsock.dll", "usp10.dll", "msimg32.dll",
}


def imports(objdump, path):
    out = subprocess.run([objdump, "-p", path], check=True, capture_output=True,
                         text=True).stdout
    return [m.group(1) for m in re.finditer(r"^\s*DLL Name:\s*(\S+)", out, re.M)]


def find(name, search):
    for folder in search:
        for entry in os.listdir(folder):
            if entry.lower() == name.lower():
                return os.path.join(folder, entry)
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    parser.add_argument("--exe", required=True)
    parser.add_argument("--objdump", required=True)
    parser.add_argument("--strip", required=True)
    parser.add_argument("--search", action="append", default=[])
    parser.add_argument("--plugin", action="append", default=[])
    parser.add_argument("--plugin-dir", required=True, help="Qt's plugins folder")
    parser.add_argument("--translation", action="append", default=[])
    parser.add_argument("--file", action="append", default=[])
    args = parser.parse_args()

    if os.path.exists(args.out):
        shutil.rmtree(args.out)
    os.makedirs(args.out)
    placed = []  # (source, relative destination) of every program file

    def place(source, relative):
        destination = os.path.join(args.out, relative)
        os.makedirs(os.path.dirname(destination), exist_ok=True)
        shutil.copyfile(source, destination)
        placed.append(relative)
        return destination

    binaries = [place(args.exe, os.path.basename(args.exe))]
    for plugin in args.plugin:
        source = os.path.join(args.plugin_dir, plugin)
        if not os.path.isfile(source):
            sys.exit(f"deploy.py: the plugin {source} is missing")
        binaries.append(place(source, plugin))

    seen = set()
    pending = list(binaries)
    missing = []
    while pending:
        for name in imports(args.objdump, pending.pop()):
            key = name.lower()
            if key in seen:
                continue
            seen.add(key)
            source = find(name, args.search)
            if source:
                pending.append(place(source, os.path.basename(source)))
            elif key not in SYSTEM_DLLS and not key.startswith(("api-ms-win-", "ext-ms-")):
                missing.append(name)
    if missing:
        sys.exit("deploy.py: found nowhere, and not a Windows DLL: " + ", ".join(sorted(missing)))

    for relative in placed:
        subprocess.run([args.strip, "--strip-unneeded", os.path.join(args.out, relative)],
                       check=True)
    for translation in args.translation:
        if not os.path.isfile(translation):
            sys.exit(f"deploy.py: the translation {translation} is missing")
        place(translation, os.path.join("translations", os.path.basename(translation)))
    for entry in args.file:
        source, _, name = entry.partition("=")
        place(source, name or os.path.basename(source))

    for relative in sorted(placed, key=str.lower):
        print(relative.replace(os.sep, "/"))


if __name__ == "__main__":
    main()
