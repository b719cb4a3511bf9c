#!/usr/bin/env python3
"""Checks the Windows packages that the target vexilo_windows_packages made.

    check_packages.py <packages folder> <version> <objdump> <windres>

The zip: one folder vexilo-<version>-windows-x86_64/ with Vexilo.exe, the platforms/ and
styles/ plugins, Qt's Russian translation, qt.conf and README.txt; every DLL that a program
file imports is in the folder or is one of Windows' own (deploy.py's list), and nothing is
there that nothing imports. Vexilo.exe is a 64-bit GUI program (no console) carrying the icon
in every size of dist/icons/png/, the version record with the project's version, and the
manifest. The installer is a 64-bit Windows program. Prints what it checked; exit code 1 at
the first thing wrong.
"""
import os
import re
import struct
import subprocess
import sys
import tempfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from deploy import SYSTEM_DLLS  # noqa: E402

ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def fail(message):
    print(f"FAIL  {message}")
    sys.exit(1)


def ok(message):
    print(f"ok    {message}")


def pe_machine(path):
    """The machine field of a PE file's header (0x8664 for x86-64), or None."""
    with open(path, "rb") as f:
        data = f.read(4096)
    if data[:2] != b"MZ":
        return None
    offset = struct.unpack_from("<I", data, 0x3C)[0]
    if data[offset:offset + 4] != b"PE\0\0":
        return None
    return struct.unpack_from("<H", data, offset + 4)[0]


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    packages, version, objdump, windres = sys.argv[1:]
    name = f"vexilo-{version}-windows-x86_64"
    zip_path = os.path.join(packages, name + ".zip")
    setup = os.path.join(packages, name + "-setup.exe")

    with tempfile.TemporaryDirectory() as tmp:
        with zipfile.ZipFile(zip_path) as z:
            names = z.namelist()
            z.extractall(tmp)
        tops = {n.split("/")[0] for n in names}
        if tops != {name}:
            fail(f"the zip holds {sorted(tops)}, not the one folder {name}/")
        folder = os.path.join(tmp, name)
        files = sorted(os.path.relpath(os.path.join(r, f), folder).replace(os.sep, "/")
                       for r, _, fs in os.walk(folder) for f in fs)
        for needed in ("Vexilo.exe", "platforms/qwindows.dll", "styles/qwindowsvistastyle.dll",
                       "translations/qtbase_ru.qm", "qt.conf", "README.txt"):
            if needed not in files:
                fail(f"{needed} is missing from the zip ({files})")
        ok(f"the zip holds {name}/ with {len(files)} files: {', '.join(files)}")

        programs = [f for f in files if f.lower().endswith((".exe", ".dll"))]
        present = {os.path.basename(f).lower() for f in programs}
        imported = set()
        for program in programs:
            path = os.path.join(folder, program)
            if pe_machine(path) != 0x8664:
                fail(f"{program} is no 64-bit Windows program")
            out = subprocess.run([objdump, "-p", path], check=True, capture_output=True,
                                 text=True).stdout
            for dll in re.findall(r"^\s*DLL Name:\s*(\S+)", out, re.M):
                key = dll.lower()
                imported.add(key)
                if key not in present and key not in SYSTEM_DLLS and \
                        not key.startswith(("api-ms-win-", "ext-ms-")):
                    fail(f"{program} imports {dll}, which is neither in the folder nor Windows'")
            if program == "Vexilo.exe" and not re.search(r"Subsystem\s+0+2\s", out):
                fail("Vexilo.exe is not a GUI program (a console window would open)")
        plugins = {os.path.basename(f).lower() for f in programs if "/" in f}
        unused = present - imported - plugins - {"vexilo.exe"}
        if unused:
            fail(f"DLLs nothing imports: {sorted(unused)}")
        ok(f"{len(programs)} 64-bit program files; every DLL they import is there or Windows'; "
           "Vexilo.exe is a GUI program")

        rc = subprocess.run([windres, "-i", os.path.join(folder, "Vexilo.exe"), "-O", "rc"],
                            check=True, capture_output=True, text=True).stdout
        icons = len(re.findall(r"/\* RT_ICON \*/", rc))
        if icons != len(ICON_SIZES) or "RT_GROUP_ICON" not in rc:
            fail(f"Vexilo.exe carries {icons} icon images, not {len(ICON_SIZES)} in a group")
        dotted = ", ".join(version.split(".") + ["0"])
        if f"FILEVERSION {dotted}" not in rc or f'"ProductVersion", "{version}"' not in rc:
            fail(f"Vexilo.exe's version record is not {version}:\n{rc}")
        if not re.search(r"Type: 24\s+Name: 1\.", rc):
            fail("Vexilo.exe carries no manifest")
        ok(f"Vexilo.exe carries its icon ({icons} sizes), the version record {version} and "
           "its manifest")

    if pe_machine(setup) != 0x8664:
        fail(f"{os.path.basename(setup)} is no 64-bit Windows program")
    ok(f"{os.path.basename(setup)} is a 64-bit Windows program "
       f"({os.path.getsize(setup) / 1e6:.1f} MB; the zip {os.path.getsize(zip_path) / 1e6:.1f} MB)")


if __name__ == "__main__":
    main()
