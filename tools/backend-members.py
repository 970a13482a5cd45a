#!/usr/bin/env python3
"""How much of the toolkit each backend defines for itself.

Lists the members `T...::Member(` defined out of class in both toolkit/qt/*.cpp and
toolkit/win32/*.cpp, and for each whether its definitions (parameters, a constructor's
initialisers, the body) name the system (a Qt or Win32 identifier) and whether the two are the
same text; then the lines of the two folders.

  tools/backend-members.py [--list] [REPOSITORY]
"""

import pathlib
import re
import sys

DEFINITION = re.compile(r"^(?:[A-Za-z_][\w:<>*&, ]*?[\s*&])?(T\w+)::(~?\w+)\s*\(", re.M)
QT_NAME = re.compile(r"\bQ[A-Z]\w*|\bQt::|\bqApp\b|\bq[A-Z_]\w*\s*\(|\bqobject_cast\b")
# Win32 types, constants and macros are written in capitals (HWND, WM_SIZE, TRUE); its functions
# are the ones the system's headers declare WINAPI.
WIN32_CAPITALS = re.compile(r"\b[A-Z][A-Z0-9]*_[A-Z0-9_]+\b|\b(?:HWND|HDC|RECT|POINT|SIZE|LPARAM|"
                            r"WPARAM|LRESULT|UINT|DWORD|BOOL|TRUE|FALSE|HFONT|HBRUSH|HICON|"
                            r"COLORREF|MSG|HMENU|HMONITOR|HINSTANCE|LONG_PTR|UINT_PTR|WORD|"
                            r"BYTE|HANDLE|LPCWSTR|WCHAR)\b")
MINGW_HEADERS = pathlib.Path("/usr/share/mingw-w64/include")
# The headers of the APIs a desktop program calls (the rest declare COM methods with common names
# such as Left or Click).
WIN32_HEADERS = ("winuser.h", "wingdi.h", "winbase.h", "commctrl.h", "commdlg.h", "uxtheme.h",
                 "dwmapi.h", "shellapi.h", "mmsystem.h", "timeapi.h", "winnls.h", "winreg.h",
                 "processthreadsapi.h", "synchapi.h", "fileapi.h", "libloaderapi.h",
                 "errhandlingapi.h", "handleapi.h", "sysinfoapi.h", "stringapiset.h",
                 "memoryapi.h", "shlobj.h", "shlwapi.h", "winver.h", "winnt.h", "windef.h")


def win32_functions():
    names = set()
    for header in (MINGW_HEADERS / name for name in WIN32_HEADERS):
        if not header.exists():
            continue
        text = header.read_text(errors="replace")
        names.update(re.findall(r"\bWINAPI\s+(\w+)\s*\(", text))
    return names


def strip_comments(text):
    return re.sub(r"//[^\n]*|/\*.*?\*/", "", text, flags=re.S)


def definition_at(text, start, after_name):
    """The definition from its name to the brace that closes its body: the head, the constructor's
    initialisers and the body."""
    opening = text.index("{", after_name)
    depth = 0
    for index in range(opening, len(text)):
        if text[index] == "{":
            depth += 1
        elif text[index] == "}":
            depth -= 1
            if depth == 0:
                return text[start:index + 1]
    raise ValueError("unbalanced braces")


def definitions(folder):
    found = {}
    for source in sorted(folder.glob("*.cpp")):
        text = strip_comments(source.read_text())
        for match in DEFINITION.finditer(text):
            head_end = text.find("{", match.end())
            if head_end < 0 or ";" in text[match.end():head_end]:
                continue  # a declaration or a call, not a definition
            name = f"{match.group(1)}::{match.group(2)}"
            found.setdefault(name, []).append(
                (source.name, definition_at(text, match.start(1), match.end())))
    return found


def names_system(body, functions):
    if QT_NAME.search(body) or WIN32_CAPITALS.search(body):
        return True
    return any(name in functions for name in re.findall(r"\b(\w+)\s*\(", body))


def normalised(body):
    return re.sub(r"\s+", " ", body).strip()


def main(arguments):
    listing = "--list" in arguments
    rest = [a for a in arguments if a != "--list"]
    root = pathlib.Path(rest[0] if rest else ".")
    qt_folder, win32_folder = root / "toolkit/qt", root / "toolkit/win32"
    functions = win32_functions()
    qt, win32 = definitions(qt_folder), definitions(win32_folder)
    both = sorted(set(qt) & set(win32))
    plain = same = 0
    for name in both:
        qt_bodies = [body for _, body in qt[name]]
        win32_bodies = [body for _, body in win32[name]]
        system = any(names_system(b, functions) for b in qt_bodies + win32_bodies)
        identical = {normalised(b) for b in qt_bodies} == {normalised(b) for b in win32_bodies}
        plain += not system
        same += identical
        if listing:
            marks = ("system" if system else "plain") + (", same body" if identical else "")
            print(f"{name:48} {marks}")
    lines = {folder.name: sum(len(f.read_text().splitlines()) for f in folder.glob("*.*"))
             for folder in (qt_folder, win32_folder)}
    print(f"members defined in both backends: {len(both)}; naming no Qt or Win32 identifier: "
          f"{plain}; the same body in both: {same}")
    print(f"lines: toolkit/qt {lines['qt']}, toolkit/win32 {lines['win32']}")


if __name__ == "__main__":
    main(sys.argv[1:])
