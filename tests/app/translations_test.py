"""The translation files against the code: lupdate run over the sources into a
copy of each .ts must find every text translated, none left over, and each
translation keeping the placeholders of its source.

Usage: translations_test.py LUPDATE SOURCE_DIR TS_FILE...
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

# The folders and options of scripts/update-translations.sh.
FOLDERS = ["app", "render", "res"]
OPTIONS = ["-silent", "-locations", "none", "-extensions", "cpp,h", "-source-language", "de"]
# %1..%99 of QString::arg, and the printf conversions of the error dialog's formats.
PLACEHOLDER = re.compile(r"%(?:\d+|l?[ds])")


def messages(path):
    for context in ET.parse(path).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            yield name, message


def problems(lupdate, source_dir, ts_file):
    found = []
    with tempfile.TemporaryDirectory() as work:
        copy = os.path.join(work, os.path.basename(ts_file))
        shutil.copyfile(ts_file, copy)
        # Without -no-obsolete: a text gone from the code stays, marked vanished or obsolete.
        subprocess.run([lupdate, *OPTIONS, "-I", ".", *FOLDERS, "-ts", copy],
                       cwd=source_dir, check=True, stdout=subprocess.DEVNULL)
        for context, message in messages(copy):
            source = message.findtext("source")
            translation = message.find("translation")
            kind = translation.get("type")
            where = f"{context}: {source!r}"
            if kind in ("unfinished", "vanished", "obsolete"):
                found.append(f"{kind}: {where}")
            elif not (translation.text or "").strip():
                found.append(f"empty translation: {where}")
            elif sorted(PLACEHOLDER.findall(source)) != sorted(PLACEHOLDER.findall(translation.text)):
                found.append(f"placeholders differ: {where} -> {translation.text!r}")
    return found


def main():
    lupdate, source_dir, ts_files = sys.argv[1], sys.argv[2], sys.argv[3:]
    failed = False
    for ts_file in ts_files:
        found = problems(lupdate, source_dir, ts_file)
        for line in found:
            print(f"{os.path.basename(ts_file)}: {line}")
        failed = failed or bool(found)
    if failed:
        print("Run scripts/update-translations.sh, translate the unfinished entries and build.")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
